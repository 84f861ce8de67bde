// SPDX-License-Identifier: Apache-2.0
// The scheme an algorithm becomes: blocks, temps, links and their places.
#include "boolexpr/model/translation.h"

#include <gtest/gtest.h>

#include "boolexpr/model/algorithm_reader.h"
#include "core/scheme_builder.h"
#include "core/y7_file.h"
#include "tests/core/temp_dir.h"

namespace zelta::bxe {
namespace {

// Wraps PROGRAM in the four sections the reader needs, always with output y and temp v, so every
// scheme built here has the temps tmp_Y and V. A read or translate failure is only recorded with
// EXPECT, and the translation is still returned.
Translation translate_text(const std::string& program, const std::string& inputs = "a,b,c") {
  Algorithm algorithm;
  const std::string text = "input:\n" + inputs + "\noutput:\n y\ntemp:\n v\nprogram:\n" + program + "\n";
  EXPECT_TRUE(read_algorithm(text, algorithm).ok) << text;
  // "ALG" becomes the scheme's first name, which the first test checks as scheme.name(0).
  Translation translation = translate(algorithm, "ALG");
  EXPECT_TRUE(translation.ok);
  return translation;
}

// Types are kept in block order, so a comparison also checks the order in which the blocks were
// created.
std::vector<std::string> block_types(const Scheme& scheme) {
  std::vector<std::string> types;
  for (const BlockRec& block : scheme.blocks) types.push_back(scheme.name(block.type));
  return types;
}

std::vector<std::string> temp_names(const Scheme& scheme) {
  std::vector<std::string> names;
  for (const TempVarRec& temp : scheme.temps) names.push_back(scheme.name(temp.name));
  return names;
}

std::vector<std::string> input_names(const Scheme& scheme) {
  std::vector<std::string> names;
  // Each entry reads "name:type", for example "A:BOOL" or "T1_u:TIME".
  for (const InputRec& input : scheme.inputs) names.push_back(scheme.name(input.name) + ":" + scheme.name(input.type));
  return names;
}

// Finds a temp by a linear search of its stored name, and returns -1 when there is none.
int temp_index(const Scheme& scheme, const std::string& name) {
  for (std::size_t i = 0; i < scheme.temps.size(); ++i) {
    if (scheme.name(scheme.temps[i].name) == name) return static_cast<int>(i);
  }
  return -1;
}

// Builds the reference a pin holds when it reads a temp. A missing name fails the EXPECT_GE, so
// the test reports it.
SourceRef temp_ref(const Scheme& scheme, const std::string& name, std::uint8_t mode = kLinkDirect) {
  const int index = temp_index(scheme, name);
  EXPECT_GE(index, 0) << name;
  return SourceRef{mode, kSourceTemp, static_cast<std::uint8_t>(index)};
}

// The block that drives a temp.
const BlockRec& driver(const Scheme& scheme, const std::string& temp) {
  // The temp's source.kind is used as the index into blocks, so TEMP must exist and be driven by a
  // block. The hold AND of the latch test is found the same way, through a pin's kind.
  return scheme.blocks[scheme.temps[static_cast<std::size_t>(temp_index(scheme, temp))].source.kind];
}

TEST(Translation, TwoTermsAreCombinedByAnOrIntoThePieceTemp) {
  const Scheme scheme = translate_text("y=a&b+c").scheme;
  EXPECT_EQ(scheme.name(0), "ALG");
  EXPECT_EQ(input_names(scheme), (std::vector<std::string>{"A:BOOL", "B:BOOL", "C:BOOL"}));
  // Input temps come first, MOVEs at 0 to 2. Then come AND(a,b) at 3, the first term's MOVE at 4,
  // the MOVE of c at 5, the OR at 6 and the MOVE into tmp_Y at 7.
  EXPECT_EQ(block_types(scheme),
            (std::vector<std::string>{"MOVE", "MOVE", "MOVE", "AND", "MOVE", "MOVE", "OR", "MOVE"}));
  // After the input temps come tmp_Y for the output and V for the declared temp. Then there is one
  // temp per term (d0, d1) and the piece temp that the OR of those terms drives.
  EXPECT_EQ(temp_names(scheme), (std::vector<std::string>{"tmp_A", "tmp_B", "tmp_C", "tmp_Y", "V", "tmp_e0_b0_d0",
                                                          "tmp_e0_b0_d1", "tmp_e0_b0"}));
  // Block 3 is the AND, which reads the input temps of A and B directly.
  EXPECT_EQ(scheme.blocks[3].pins, (std::vector<SourceRef>{temp_ref(scheme, "tmp_A"), temp_ref(scheme, "tmp_B")}));
  EXPECT_EQ(driver(scheme, "tmp_e0_b0").pins,
            (std::vector<SourceRef>{temp_ref(scheme, "tmp_e0_b0_d0"), temp_ref(scheme, "tmp_e0_b0_d1")}));
  // The target temp is not written by the OR itself but by a MOVE that copies the piece temp.
  EXPECT_EQ(scheme.name(driver(scheme, "tmp_Y").type), "MOVE");
  EXPECT_EQ(driver(scheme, "tmp_Y").pins, (std::vector<SourceRef>{temp_ref(scheme, "tmp_e0_b0")}));
  ASSERT_EQ(scheme.outputs.size(), 1u);
  EXPECT_EQ(scheme.name(scheme.outputs[0].name), "Y");
  EXPECT_EQ(scheme.name(scheme.outputs[0].type), "BOOL");
  // The output's own source is the target temp, read directly.
  EXPECT_EQ(scheme.outputs[0].source, temp_ref(scheme, "tmp_Y"));
  // Built-in functions carry no instance name.
  for (const BlockRec& block : scheme.blocks) EXPECT_EQ(scheme.name(block.name), "");
}

TEST(Translation, InversionsBecomeInvertedLinks) {
  const Scheme scheme = translate_text("y=!(a+!b)&c").scheme;
  // OR(tmp_A, ~tmp_B), then AND(~OR, tmp_C).
  const BlockRec& or_block = scheme.blocks[3];
  EXPECT_EQ(scheme.name(or_block.type), "OR");
  EXPECT_EQ(or_block.pins,
            (std::vector<SourceRef>{temp_ref(scheme, "tmp_A"), temp_ref(scheme, "tmp_B", kLinkInverted)}));
  const BlockRec& and_block = scheme.blocks[4];
  EXPECT_EQ(scheme.name(and_block.type), "AND");
  // The AND reads the OR's block output straight through an inverted link, with no temp in
  // between.
  EXPECT_EQ(and_block.pins, (std::vector<SourceRef>{inverted(block_output(3)), temp_ref(scheme, "tmp_C")}));
  // A term that is one inverted operand feeds its MOVE through an inverted link.
  const Scheme single = translate_text("y=!a").scheme;
  // With a one-operand term, the inversion moves onto the link into that term's MOVE.
  EXPECT_EQ(driver(single, "tmp_e0_b0_d0").pins, (std::vector<SourceRef>{temp_ref(single, "tmp_A", kLinkInverted)}));
}

TEST(Translation, StagesBuildLatchesAndOnlyDoubleArrowPiecesDriveTheTarget) {
  const Translation translation = translate_text("y=a->b=>c");
  const Scheme& scheme = translation.scheme;
  // An equation that ends in => raises no warning.
  EXPECT_TRUE(translation.messages.empty());
  for (const char* name : {"tmp_e0_b0", "tmp_e0_b1", "tmp_e0_b2", "e0_Z1", "tmp_bl_0", "e0_Z2", "tmp_bl_1"}) {
    EXPECT_GE(temp_index(scheme, name), 0) << name;
  }
  // Z1 = OR(P0, AND(P1, Z1)); R1 = AND(Z1, P1).
  const BlockRec& z1 = driver(scheme, "e0_Z1");
  EXPECT_EQ(scheme.name(z1.type), "OR");
  ASSERT_EQ(z1.pins.size(), 2u);
  EXPECT_EQ(z1.pins[0], temp_ref(scheme, "tmp_e0_b0"));
  // The OR's second pin is a block output, and its kind is the index of the hold AND.
  const BlockRec& hold = scheme.blocks[z1.pins[1].kind];
  EXPECT_EQ(hold.pins, (std::vector<SourceRef>{temp_ref(scheme, "tmp_e0_b1"), temp_ref(scheme, "e0_Z1")}));
  EXPECT_EQ(driver(scheme, "tmp_bl_0").pins,
            (std::vector<SourceRef>{temp_ref(scheme, "e0_Z1"), temp_ref(scheme, "tmp_e0_b1")}));
  // The second stage starts from R1 (tmp_bl_0), so it can only latch once the first stage holds.
  EXPECT_EQ(driver(scheme, "e0_Z2").pins[0], temp_ref(scheme, "tmp_bl_0"));
  // Only the piece after => drives the target, here R2 through one MOVE.
  EXPECT_EQ(driver(scheme, "tmp_Y").pins, (std::vector<SourceRef>{temp_ref(scheme, "tmp_bl_1")}));
  // The latch reads its own state over a feedback link.
  bool feedback = false;
  // The hold AND reads Z1, which the OR it feeds writes, so that link closes the loop. If several
  // links match, the last one wins; if none matches, the flag stays false and the check fails.
  for (const Link& link : scheme.links) {
    if (link.source_kind == kSourceTemp && link.source_index == temp_index(scheme, "e0_Z1") &&
        link.sink_kind == z1.pins[1].kind) {
      feedback = link.feedback;
    }
  }
  EXPECT_TRUE(feedback);
}

TEST(Translation, SeveralDoubleArrowPiecesAreCombinedByAnOr) {
  const Scheme scheme = translate_text("y=a=>b=>c").scheme;
  const BlockRec& result = driver(scheme, "tmp_Y");
  // With two => pieces the target's driver is an OR of both results, not a MOVE.
  EXPECT_EQ(scheme.name(result.type), "OR");
  EXPECT_EQ(result.pins, (std::vector<SourceRef>{temp_ref(scheme, "tmp_bl_0"), temp_ref(scheme, "tmp_bl_1")}));
}

TEST(Translation, AnEquationWithoutDoubleArrowLeavesItsTargetUndrivenWithOneWarning) {
  // The first equation has only ->, so its stages are built but nothing drives tmp_Y. The second
  // equation is numbered e1.
  const Translation translation = translate_text("y=a->b\n v=a");
  EXPECT_EQ(translation.scheme.temps[static_cast<std::size_t>(temp_index(translation.scheme, "tmp_Y"))].source,
            unconnected());
  EXPECT_GE(temp_index(translation.scheme, "e0_Z1"), 0);
  EXPECT_GE(temp_index(translation.scheme, "tmp_bl_0"), 0);
  ASSERT_EQ(translation.messages.size(), 1u);
  EXPECT_EQ(translation.messages[0].icon, MessageIcon::kExclamation);
  // rfind with position 0 tests that the text starts with "Y:".
  EXPECT_EQ(translation.messages[0].text.rfind("Y:", 0), 0u) << translation.messages[0].text;
  // The temp target of the second equation is driven.
  EXPECT_EQ(driver(translation.scheme, "V").pins, (std::vector<SourceRef>{temp_ref(translation.scheme, "tmp_e1_b0")}));
}

TEST(Translation, TimerInputsGetPresetsAndEachUseATimerBlock) {
  // t1 becomes a TIME preset input T1_u, at index 2, and no BOOL input of that name. Each use of
  // t1 gets a TON block of its own.
  const Scheme scheme = translate_text("y=a&t1\n v=b&!t1", "a,b,t1").scheme;
  EXPECT_EQ(input_names(scheme), (std::vector<std::string>{"A:BOOL", "B:BOOL", "T1_u:TIME"}));
  const BlockRec& first = driver(scheme, "tmp_T1");
  EXPECT_EQ(scheme.name(first.type), "TON");
  EXPECT_EQ(scheme.name(first.name), "ton_0");
  // The timer's IN is the other operand of the term, and its preset is input 2. The term's MOVE
  // reads only the timer's temp.
  EXPECT_EQ(first.pins, (std::vector<SourceRef>{temp_ref(scheme, "tmp_A"), SourceRef{kLinkDirect, kSourceInput, 2}}));
  EXPECT_EQ(driver(scheme, "tmp_e0_b0_d0").pins, (std::vector<SourceRef>{temp_ref(scheme, "tmp_T1")}));
  // The second use has a timer of its own, read directly and inverted.
  const BlockRec& move = driver(scheme, "tmp_e1_b0_d0");
  ASSERT_EQ(move.pins.size(), 1u);
  EXPECT_EQ(move.pins[0].mode, kLinkInverted);
  // The second timer is read by its block output, so the pin's kind is the TON's block index.
  const BlockRec& second = scheme.blocks[move.pins[0].kind];
  EXPECT_EQ(scheme.name(second.name), "ton_1");
  EXPECT_EQ(second.pins, (std::vector<SourceRef>{temp_ref(scheme, "tmp_B"), SourceRef{kLinkDirect, kSourceInput, 2}}));
}

TEST(Translation, AnInputWithAThresholdIsComparedByGe) {
  // An input with a threshold gives two LREAL inputs, P at 1 and P_u at 2. GE(P, P_u) drives
  // tmp_P.
  const Scheme scheme = translate_text("y=p&a", "a,p=2.5").scheme;
  EXPECT_EQ(input_names(scheme), (std::vector<std::string>{"A:BOOL", "P:LREAL", "P_u:LREAL"}));
  const BlockRec& compare = driver(scheme, "tmp_P");
  EXPECT_EQ(scheme.name(compare.type), "GE");
  EXPECT_EQ(compare.pins,
            (std::vector<SourceRef>{SourceRef{kLinkDirect, kSourceInput, 1}, SourceRef{kLinkDirect, kSourceInput, 2}}));
}

TEST(Translation, NumbersBecomeBoolConstants) {
  // 1 becomes a BOOL constant TRUE and 0 becomes FALSE, in the order they appear.
  const Scheme scheme = translate_text("y=a&1+b&0").scheme;
  ASSERT_EQ(scheme.constants.size(), 2u);
  EXPECT_EQ(scheme.name(scheme.constants[0].type), "BOOL");
  EXPECT_EQ(scheme.name(scheme.constants[0].text), "TRUE");
  EXPECT_EQ(scheme.name(scheme.constants[1].text), "FALSE");
}

TEST(Translation, BlocksStandInColumnsByTheirDepth) {
  const Scheme scheme = translate_text("y=a&b+c").scheme;
  // MOVE a, b, c at depth 0; AND and the second term's MOVE at depth 1; the
  // first term's MOVE at 2; OR at 3; the result's MOVE at 4. The link table's
  // feedback flags come from these columns; the view's places keep their
  // order (scheme_layout_test.cpp).
  std::vector<int> columns;
  for (const BlockRec& block : scheme.blocks) columns.push_back(block.x);
  // x is depth plus one. For example, the AND at depth 1 stands in column 2 and the OR at depth 3
  // in column 4.
  EXPECT_EQ(columns, (std::vector<int>{1, 1, 1, 2, 3, 2, 4, 5}));
  // The output stands to the right of the last block column, 5.
  EXPECT_GT(scheme.outputs[0].x, 5);
  // This scheme has no latch, so no link is marked as feedback.
  for (const Link& link : scheme.links) EXPECT_FALSE(link.feedback);
}

TEST(Translation, TheWrittenFileLoadsBackAsTheSameScheme) {
  testing_support::TempDir dir;
  // The algorithm holds a latch, an inverted group, a second equation that reads the output, a
  // threshold input and a timer input. The comparison covers every table listed below.
  const Translation translation = translate_text("y=a->b=>!(c+a)\n v=y&a", "a,b,c,p=3,t9");
  ASSERT_TRUE(write_scheme("alg.y7", translation.scheme));
  const Scheme loaded = construct("alg.y7");
  ASSERT_EQ(loaded.status, kLoaded);
  EXPECT_EQ(loaded.names, translation.scheme.names);
  EXPECT_EQ(loaded.blocks, translation.scheme.blocks);
  EXPECT_EQ(loaded.temps, translation.scheme.temps);
  EXPECT_EQ(loaded.inputs, translation.scheme.inputs);
  EXPECT_EQ(loaded.outputs, translation.scheme.outputs);
  EXPECT_EQ(loaded.links, translation.scheme.links);
}

TEST(Translation, NamesTheSchemeFileAfterTheAlgorithmFile) {
  // The directory is taken off at either slash, and only the last extension is dropped:
  // "pump.v2.a1" gives "pump.v2". A name with no extension is kept whole.
  EXPECT_EQ(scheme_name_of("/work/plant/Conveyor.a1"), "Conveyor");
  EXPECT_EQ(scheme_name_of("c:\\algs\\pump.v2.a1"), "pump.v2");
  EXPECT_EQ(scheme_name_of("noext"), "noext");
  // An empty directory gives a bare file name, and a trailing slash is not doubled.
  EXPECT_EQ(scheme_path_of("/work/plant/Conveyor.a1", ""), "Conveyor.y7");
  EXPECT_EQ(scheme_path_of("x/conv.a1", "out"), "out/conv.y7");
  EXPECT_EQ(scheme_path_of("x/conv.a1", "out/"), "out/conv.y7");
}

TEST(Translation, RefusesAnAlgorithmTooDeepForTheDiagram) {
  // This is a chain of 61 operands, a followed by sixty &b. translate_text is not used because it
  // expects success.
  std::string chain = "y=a";
  for (int i = 0; i < 60; ++i) chain += "&b";
  Algorithm algorithm;
  ASSERT_TRUE(read_algorithm("input:\n a,b\noutput:\n y\ntemp:\nprogram:\n" + chain + "\n", algorithm).ok);
  const Translation translation = translate(algorithm, "DEEP");
  EXPECT_FALSE(translation.ok);
  ASSERT_EQ(translation.messages.size(), 1u);
  EXPECT_EQ(translation.messages[0].icon, MessageIcon::kStop);
}

// Algorithms that would need more than a Y7 file holds: each is refused with
// one stop box instead of a scheme no reader loads.
struct TooBigCase {
  // name becomes the suffix of the test name, through the name generator of the instantiation.
  const char* name;
  std::string text;
};

// `count` items made by `item` from their numbers, joined by `separator`.
template <typename Item>
std::string joined(int count, Item item, const std::string& separator) {
  std::string text;
  for (int i = 0; i < count; ++i) text += (i > 0 ? separator : "") + item(i);
  return text;
}

// For example, numbered("p", 3, "=2") gives "p3=2".
std::string numbered(const std::string& prefix, int i, const std::string& suffix = "") {
  return prefix + std::to_string(i) + suffix;
}

std::string sections(const std::string& inputs, const std::string& outputs, const std::string& temps,
                     const std::string& program) {
  // Each section gets its content on one indented line. An empty string leaves the section empty,
  // which the reader accepts.
  return "input:\n " + inputs + "\noutput:\n " + outputs + "\ntemp:\n " + temps + "\nprogram:\n " + program + "\n";
}

class TooBig : public testing::TestWithParam<TooBigCase> {};

TEST_P(TooBig, IsRefusedWithOneStopBox) {
  Algorithm algorithm;
  // Each case must read cleanly, so the refusal comes from translate alone.
  ASSERT_TRUE(read_algorithm(GetParam().text, algorithm).ok);
  const Translation translation = translate(algorithm, "BIG");
  EXPECT_FALSE(translation.ok);
  ASSERT_EQ(translation.messages.size(), 1u);
  EXPECT_EQ(translation.messages[0].icon, MessageIcon::kStop);
  EXPECT_EQ(translation.messages[0].text, "Алгоритм не помещается в схему");
}

// A name of 32741 letters is stored twice (X and tmp_X): 65494 bytes of names
// and the header's 4 pass the 65535 a name table may end at.
const std::string kLongName(32741, 'A');

// The cases are: one long name; 200 terms of two blocks each; 129 threshold inputs, which make 258
// scheme inputs; 257 outputs; and 257 temps. The last argument names each test after its case.
INSTANTIATE_TEST_SUITE_P(
    Limits, TooBig,
    testing::Values(TooBigCase{"NameTable", sections(kLongName, "y", "", "y=" + kLongName)},
                    TooBigCase{"Blocks", sections("a", "y", "",
                                                  "y=" + joined(
                                                             200, [](int) { return std::string("a&a"); }, "+"))},
                    TooBigCase{"Inputs", sections(joined(
                                                      129, [](int i) { return numbered("p", i, "=2"); }, ","),
                                                  "", "", "")},
                    TooBigCase{"Outputs", sections("",
                                                   joined(
                                                       257, [](int i) { return numbered("y", i); }, ","),
                                                   "", "")},
                    TooBigCase{"Temps", sections("", "",
                                                 joined(
                                                     257, [](int i) { return numbered("v", i); }, ","),
                                                 "")}),
    [](const testing::TestParamInfo<TooBigCase>& info) { return info.param.name; });

TEST(Translation, AcceptsANameTableThatJustFits) {
  // 4 + "FIT" and the names BOOL, MOVE, an empty one, X and tmp_X, each with
  // its zero byte, end the table at exactly 65535.
  const std::string name(32755, 'A');
  Algorithm algorithm;
  ASSERT_TRUE(read_algorithm(sections(name, "", "", ""), algorithm).ok);
  const Translation translation = translate(algorithm, "FIT");
  ASSERT_TRUE(translation.ok);
  // This mirrors the table's layout: a 4-byte header, then each stored name followed by its zero
  // byte.
  std::size_t end = 4;
  for (const std::string& stored : translation.scheme.names) end += stored.size() + 1;
  EXPECT_EQ(end, 65535u);
  testing_support::TempDir dir;
  // A table that ends exactly at the limit must also write and load back.
  ASSERT_TRUE(write_scheme("fit.y7", translation.scheme));
  EXPECT_EQ(construct("fit.y7").status, kLoaded);
}

TEST(Translation, StopsBuildingOnceTheSchemeOutgrowsTheFile) {
  // Ten thousand terms would be twenty thousand blocks; nothing is built past
  // the first record too many.
  Algorithm algorithm;
  const std::string terms = joined(
      10000, [](int) { return std::string("a&b"); }, "+");
  ASSERT_TRUE(read_algorithm(sections("a,b", "y", "", "y=" + terms), algorithm).ok);
  const Translation translation = translate(algorithm, "LONG");
  EXPECT_FALSE(translation.ok);
  // Building stops at the first record over the limit, so each table holds at most one record too
  // many.
  EXPECT_LE(translation.scheme.blocks.size(), static_cast<std::size_t>(kMaxBlocks) + 1);
  EXPECT_LE(translation.scheme.temps.size(), static_cast<std::size_t>(kMaxRecordsPerKind) + 1);
}

}  // namespace
}  // namespace zelta::bxe
