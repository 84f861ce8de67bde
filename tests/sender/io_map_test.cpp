// SPDX-License-Identifier: Apache-2.0
#include "sender/ctl/io_map.h"

#include <gtest/gtest.h>

#include <sstream>

#include "core/scheme_builder.h"
#include "sender/ctl/io_map_text.h"

namespace zelta::sender {
namespace {

// Every kind with every type the controller holds, and one (REAL) it does not.
Scheme plant() {
  // Item order within each kind matters, because entries keep the index of their item: Tick is
  // temp 2 and SP is input 3, as a later test checks.
  SchemeBuilder plant("plant");
  const SourceRef start = plant.input("Start", "BOOL", 0, 0);
  plant.input("Limit", "INT", 0, 2);
  plant.input("Delay", "TIME", 0, 4);
  const SourceRef sp = plant.input("SP", "LREAL", 0, 6);
  plant.input("Ratio", "REAL", 0, 8);
  plant.output("Run", "BOOL", 20, 0, start);
  plant.output("Count", "INT", 20, 2, sp);
  plant.output("Level", "LREAL", 20, 4, sp);
  plant.output("Left", "TIME", 20, 6, sp);
  plant.temp("Flag", "BOOL", start);
  plant.temp("Acc", "LREAL", sp);
  plant.temp("Tick", "INT", sp);
  return plant.scheme();
}

void quiet(unsigned, const char*) {}

// getline adds no empty line for a trailing newline and leaves a '\r' in the line, so the CR LF
// case tests the reader's own handling of it.
TextList lines_of(const std::string& text) {
  TextList lines(quiet);
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.append(line);
  return lines;
}

// The first four lines of every case; its variable lines start at line 5.
const std::string kHead = "[main]\n cycle=100\n[a_user] ; plant\n on=plant.y7\n";

// "table address name kind type" per entry in line order, or the error lines.
std::vector<std::string> outcome(const std::string& ini) {
  // The error lines come first. A refused map therefore yields only its errors, and an accepted
  // one only its entries, in entry order; the cases show that this is line order, not table order.
  const IoMapResult result = read_io_map(find_user_section(lines_of(ini)), plant());
  std::vector<std::string> rows;
  for (const IoMapError& error : result.errors) rows.push_back(io_map_error_line(error));
  if (!result.ok()) {
    EXPECT_TRUE(result.map.entries.empty()) << "a refused map keeps nothing";
    return rows;
  }
  for (const IoEntry& entry : result.map.entries) {
    std::string address = std::to_string(entry.address);
    // A pair is shown as both of its addresses: address 1 with width 2 prints "1-2".
    if (entry.width == 2) address += "-" + std::to_string(entry.address + 1);
    rows.push_back(std::string(table_name(entry.table)) + " " + address + " " + entry.name + " " +
                   kind_name(entry.kind) + " " + type_name(entry.type));
  }
  return rows;
}

// what labels a failing case in the test output; expected holds either every entry row or every
// error line.
struct Case {
  const char* what;
  std::string ini;
  std::vector<std::string> expected;
};

const Case kCases[] = {
    {"every prefix, addresses in line order from 0 in each table",
     kHead + " kdo_Run=\n kao_Count=\n kao_Level=\n kao_Left=\n kdi_Start=\n con_Limit=\n cot_Delay=\n kai_SP=\n"
             " kdt_Flag=\n kat_Acc=\n kat_Tick=\n",
     {"discrete input 0 Run output BOOL", "input register 0 Count output INT", "input register 1-2 Level output LREAL",
      "input register 3 Left output TIME", "coil 0 Start input BOOL", "holding register 0 Limit input INT",
      "holding register 1 Delay input TIME", "holding register 2-3 SP input LREAL", "discrete input 1 Flag temp BOOL",
      "input register 4-5 Acc temp LREAL", "input register 6 Tick temp INT"}},
    {"pinned addresses, and the others skip them",
     kHead + " kai_SP=hr:1\n con_Limit=\n cot_Delay=\n kdi_Start=coil:7\n kdo_Run=di:0\n kdt_Flag=\n",
     {"holding register 1-2 SP input LREAL", "holding register 0 Limit input INT",
      "holding register 3 Delay input TIME", "coil 7 Start input BOOL", "discrete input 0 Run output BOOL",
      "discrete input 1 Flag temp BOOL"}},
    {"an automatic pair never straddles a pin",
     kHead + " con_Limit=hr:1\n kai_SP=\n cot_Delay=\n",
     {"holding register 1 Limit input INT", "holding register 2-3 SP input LREAL",
      "holding register 4 Delay input TIME"}},
    {"an automatic address follows the one before it, not a gap behind it",
     kHead + " con_Limit=hr:2\n kai_SP=\n cot_Delay=\n",
     {"holding register 2 Limit input INT", "holding register 0-1 SP input LREAL",
      "holding register 3 Delay input TIME"}},
    {"blanks, a table name in capitals, a comment after the address, CR LF",
     kHead + "\tkai_SP = HR: 10 ; set point\r\n kao_Count=IR:65535\r\n; a comment\n\n",
     {"holding register 10-11 SP input LREAL", "input register 65535 Count output INT"}},
    {"the sample section before the scheme: only what is listed",
     kHead + " kdo_Run=\n",
     {"discrete input 0 Run output BOOL"}},
    {"two variables on one address",
     kHead + " con_Limit=hr:5\n cot_Delay=hr:5\n",
     {"MOX.INI line 6: hr:5 of Delay overlaps Limit of line 5"}},
    {"an LREAL pair over another variable",
     kHead + " con_Limit=hr:6\n kai_SP=hr:5\n kao_Level=ir:0\n kat_Acc=ir:1\n",
     {"MOX.INI line 6: hr:5-6 of SP overlaps Limit of line 5",
      "MOX.INI line 8: ir:1-2 of Acc overlaps Level of line 7"}},
    {"unknown prefixes and lines that are no variable lines",
     kHead + " kxx_Start=\n Start=\n kdi_Start\n KDI_Start=\n",
     {"MOX.INI line 5: unknown prefix in \"kxx_Start\"", "MOX.INI line 6: unknown prefix in \"Start\"",
      "MOX.INI line 7: \"kdi_Start\" is no variable line PREFIX_NAME=ADDRESS",
      "MOX.INI line 8: unknown prefix in \"KDI_Start\""}},
    {"a prefix of another kind than the scheme's item",
     kHead + " kdo_Start=\n kdi_Run=\n kat_Level=\n kdi_Flag=\n",
     {"MOX.INI line 5: Start is an input of the scheme, not an output",
      "MOX.INI line 6: Run is an output of the scheme, not an input",
      "MOX.INI line 7: Level is an output of the scheme, not a temp",
      "MOX.INI line 8: Flag is a temp of the scheme, not an input"}},
    {"a prefix of another type than the scheme's item",
     kHead + " con_SP=\n cot_Limit=\n kai_Ratio=\n kat_Flag=\n kdi_Limit=\n",
     {"MOX.INI line 5: the prefix con wants INT, the scheme's SP is LREAL",
      "MOX.INI line 6: the prefix cot wants TIME, the scheme's Limit is INT",
      "MOX.INI line 7: the prefix kai wants LREAL, the scheme's Ratio is REAL",
      "MOX.INI line 8: the prefix kat wants INT, LREAL or TIME, the scheme's Flag is BOOL",
      "MOX.INI line 9: the prefix kdi wants BOOL, the scheme's Limit is INT"}},
    {"names the scheme lacks, and names are matched with their case",
     kHead + " kdi_Nope=\n kdi_start=\n kdi_=\n",
     {"MOX.INI line 5: the scheme has no variable Nope", "MOX.INI line 6: the scheme has no variable start",
      "MOX.INI line 7: the scheme has no variable "}},
    {"a table that the prefix and type do not give",
     kHead + " kai_SP=coil:3\n kdi_Start=di:0\n kdo_Run=coil:0\n kao_Count=hr:0\n kdt_Flag=ir:0\n",
     {"MOX.INI line 5: SP is an input of type LREAL: it belongs in hr, not coil",
      "MOX.INI line 6: Start is an input of type BOOL: it belongs in coil, not di",
      "MOX.INI line 7: Run is an output of type BOOL: it belongs in di, not coil",
      "MOX.INI line 8: Count is an output of type INT: it belongs in ir, not hr",
      "MOX.INI line 9: Flag is a temp of type BOOL: it belongs in di, not ir"}},
    {"addresses beyond 65535",
     kHead + " con_Limit=hr:65536\n cot_Delay=hr:99999999999999999999\n kai_SP=hr:65535\n",
     {"MOX.INI line 5: address 65536 is beyond 65535", "MOX.INI line 6: address 99999999999999999999 is beyond 65535",
      "MOX.INI line 7: the pair hr:65535-65536 runs beyond 65535"}},
    {"texts that are no address",
     kHead + " con_Limit=hr\n cot_Delay=hr:-1\n kai_SP=xx:1\n kdi_Start=coil:1x\n kdo_Run=:4\n kao_Count=ir:\n",
     {"MOX.INI line 5: \"hr\" is no address coil:N, di:N, hr:N or ir:N",
      "MOX.INI line 6: \"hr:-1\" is no address coil:N, di:N, hr:N or ir:N",
      "MOX.INI line 7: \"xx:1\" is no address coil:N, di:N, hr:N or ir:N",
      "MOX.INI line 8: \"coil:1x\" is no address coil:N, di:N, hr:N or ir:N",
      "MOX.INI line 9: \":4\" is no address coil:N, di:N, hr:N or ir:N",
      "MOX.INI line 10: \"ir:\" is no address coil:N, di:N, hr:N or ir:N"}},
    {"a variable listed twice",
     kHead + " kdi_Start=\n kdi_Start=coil:4\n",
     {"MOX.INI line 6: Start is listed twice, also on line 5"}},
    {"one bad line refuses the whole map",
     kHead + " kdi_Start=\n con_Limit=\n kdi_Nope=\n",
     {"MOX.INI line 7: the scheme has no variable Nope"}},
    {"no [a_user] section", "[main]\n cycle=100\n[achan0]\n id=1\n", {"MOX.INI: no [a_user] section"}},
    {"a section without its program",
     "[a_user]\n kdi_Start=\n[main]\n",
     {"MOX.INI line 1: the [a_user] section names no program on=NAME.y7"}},
    {"programs that are no scheme file of the folder",
     "[a_user]\n on=plant.txt\n on=plant.y7\n[x]\n[a_user]\n on=../plant.y7\n",
     {"MOX.INI line 2: on=plant.txt names no scheme file NAME.y7",
      "MOX.INI line 3: a second on= line, the first is on line 2",
      "MOX.INI line 5: a second [a_user] section, the first is on line 1"}},
    {"a program name with \"=\", which would load as an inline scheme",
     "[a_user]\n on=a=b.y7\n",
     {"MOX.INI line 2: on=a=b.y7 names no scheme file NAME.y7"}},
    {"the section ends at the next header; its variables come after on=",
     "[a_user]\n on=plant.Y7\n kdi_Start=\n[other]\n kdi_Nope=\n",
     {"coil 0 Start input BOOL"}},
};

// Each case compares the whole outcome, so any extra, missing or reordered row or error fails it.
TEST(IoMap, SectionsGiveTheirMapOrTheirErrors) {
  for (const Case& c : kCases) EXPECT_EQ(outcome(c.ini), c.expected) << c.what;
}

TEST(IoMap, KeepsTheProgramAndTheSchemeItemOfEachEntry) {
  // find_user_section is given no scheme; it records the on= value and its line, which is 4 in
  // kHead.
  const UserSection section = find_user_section(lines_of(kHead + " kat_Tick=\n kai_SP=\n kdo_Level=\n"));
  EXPECT_EQ(section.program, "plant.y7");
  EXPECT_EQ(section.program_line, 4);
  // program_stem drops the ".y7" and leaves the name the scheme is built under.
  EXPECT_EQ(program_stem(section.program), "plant");
  const IoMapResult result = read_io_map(find_user_section(lines_of(kHead + " kat_Tick=\n kai_SP=\n")), plant());
  ASSERT_TRUE(result.ok());
  EXPECT_EQ(result.map.program, "plant.y7");
  ASSERT_EQ(result.map.entries.size(), 2u);
  EXPECT_EQ(result.map.entries[0].item, 2);  // the third temp
  // Entry lines count MOX.INI lines from 1, so the first line after kHead is 5.
  EXPECT_EQ(result.map.entries[0].line, 5);
  EXPECT_EQ(result.map.entries[1].item, 3);  // the fourth input
  EXPECT_EQ(result.map.entries[1].line, 6);
}

TEST(IoMapText, PrintsOneRowPerVariableByTableAndAddressInAlignedColumns) {
  // SP is pinned at hr:4 while Limit takes hr:0 automatically. The rows come out sorted by table
  // and then by address, not in the order of the lines.
  const IoMapResult result =
      read_io_map(find_user_section(lines_of(kHead + " kai_SP=hr:4\n kdo_Run=\n con_Limit=\n kdi_Start=\n")), plant());
  ASSERT_TRUE(result.ok());
  // Each column is as wide as its widest value or heading plus two spaces: "holding register" is
  // 16 characters, giving a column of 18, and "output" sets the kind column to 8.
  EXPECT_EQ(io_map_table(result.map),
            "table             address  variable  kind    type\n"
            "coil              0        Start     input   BOOL\n"
            "discrete input    0        Run       output  BOOL\n"
            "holding register  0        Limit     input   INT\n"
            "holding register  4-5      SP        input   LREAL\n");
}

TEST(IoMapText, ShowsNamesOfTheSchemeInUtf8) {
  // "Уровень" as a Y7 file stores it (code page 866).
  const std::string level = "\x93\xE0\xAE\xA2\xA5\xAD\xEC";
  // A one-input scheme whose only name is in the Y7 file's code page.
  SchemeBuilder builder("tank");
  builder.input(level, "INT", 0, 0);
  const IoMapResult result =
      read_io_map(find_user_section(lines_of("[a_user]\n on=tank.y7\n con_" + level + "=\n")), builder.scheme());
  ASSERT_TRUE(result.ok());
  // Here the kind column is 7 wide, because "input" is its widest value. The variable column is
  // counted in shown characters, not bytes: the 7-letter name is followed by 3 spaces to fill 10.
  EXPECT_EQ(io_map_table(result.map),
            "table             address  variable  kind   type\n"
            "holding register  0        Уровень   input  INT\n");
  // A name the scheme lacks is echoed in UTF-8, with the control byte 0x01 written out as the text
  // \x01.
  const IoMapResult missing =
      read_io_map(find_user_section(lines_of("[a_user]\n on=tank.y7\n kdi_" + level + "\x01=\n")), builder.scheme());
  ASSERT_EQ(missing.errors.size(), 1u);
  EXPECT_EQ(io_map_error_line(missing.errors[0]), "MOX.INI line 3: the scheme has no variable Уровень\\x01");
}

}  // namespace
}  // namespace zelta::sender
