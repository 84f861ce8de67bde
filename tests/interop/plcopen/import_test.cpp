// SPDX-License-Identifier: Apache-2.0
// Hand-written PLCopen files: each element kind, connectors, negation, typed
// and overloaded functions, a user function block used twice, every refusal
// with its reason, files that are no PLCopen, and overlapping elements.
#include <gtest/gtest.h>

#include "editor/document/builtin_types.h"
#include "editor/document/library.h"
#include "interop/plcopen/export.h"
#include "interop/plcopen/import.h"
#include "interop/plcopen/placement.h"
#include "tests/interop/plcopen/plcopen_support.h"

namespace zelta::interop::plcopen {
namespace {

using testing::data_file;
using testing::describe;
using testing::find_pou;

editor::PrototypeTable builtins_only() {
  editor::PrototypeTable table;
  editor::add_builtin_types(table);
  return table;
}

ImportResult import_data(const std::string& name) {
  return import_project(testing::read_text(data_file(name)), builtins_only());
}

// The scheme of the one POU a file holds, told as text.
std::string imported(const std::string& file, const std::string& pou_name) {
  const ImportResult result = import_data(file);
  EXPECT_TRUE(result.readable) << result.error;
  const ImportedPou* pou = find_pou(result, pou_name);
  if (!pou) return {};
  EXPECT_TRUE(pou->ok) << pou->reason;
  return describe(pou->scheme);
}

TEST(PlcopenImport, EachElementKindBecomesItsRecord) {
  // Positions are tenths of the coordinates; the comment is left out; the
  // write of a local variable feeds its temp variable, its read is the temp.
  EXPECT_EQ(imported("elements.xml", "Elements"),
            "input A:INT @0,2\n"
            "input B:INT @0,4\n"
            "input Run:BOOL @0,10\n"
            "constant 3:INT @20,8\n"
            "block Adder:ADD @10,2 [input A] [input B]\n"
            "block MUL2:MUL @30,6 [temp Partial] [constant 0]\n"
            "output Sum:INT @40,6 [block 1.0]\n"
            "output Idle:BOOL @40,10 [not input Run]\n"
            "temp Partial:INT [block 0.0]\n");
}

TEST(PlcopenImport, ConnectorsBecomePlainLinksAndNegationsAddUp) {
  // Q reads the AND through one connector pair, NQ through two and its own
  // negation; the AND's second pin is negated at the pin.
  EXPECT_EQ(imported("connectors.xml", "Wires"),
            "input X:BOOL @0,2\n"
            "input Y:BOOL @0,4\n"
            "block Both:AND @10,20 [input X] [not input Y]\n"
            "output Q:BOOL @30,2 [block 0.0]\n"
            "output NQ:BOOL @30,6 [not block 0.0]\n");
}

TEST(PlcopenImport, TypedAndOverloadedFunctionsBecomeBuiltins) {
  // ADD with three inputs keeps three pins; ADD_INT is ADD; SEL's G, IN0,
  // IN1 and MAX's inputs given out of order land on their pins.
  EXPECT_EQ(imported("functions.xml", "Functions"),
            "input A:INT @0,2\n"
            "input B:INT @0,4\n"
            "input C:INT @0,6\n"
            "input D:INT @0,8\n"
            "input G:BOOL @0,10\n"
            "block Sum3:ADD @10,2 [input A] [input B] [input C]\n"
            "block ADD_INT2:ADD @10,8 [input C] [input D]\n"
            "block ToReal:INT_TO_REAL @10,14 [input A]\n"
            "block Pick:SEL @10,18 [input G] [input A] [input B]\n"
            "block Most:MAX @10,26 [input A] [input B] [input C] [input D]\n"
            "output Sum3:INT @30,2 [block 0.0]\n"
            "output Typed:INT @30,8 [block 1.0]\n"
            "output Real:REAL @30,14 [block 2.0]\n"
            "output Picked:INT @30,18 [block 3.0]\n"
            "output Largest:INT @30,26 [block 4.0]\n");
}

TEST(PlcopenImport, AUserFunctionBlockUsedTwiceIsOneTypeWithTwoInstances) {
  const ImportResult result = import_data("user_fb.xml");
  ASSERT_TRUE(result.readable);
  ASSERT_EQ(result.pous.size(), 2u);
  const ImportedPou* main = find_pou(result, "Main");
  const ImportedPou* type = find_pou(result, "Double");
  ASSERT_TRUE(main && type);
  ASSERT_TRUE(main->ok && type->ok) << main->reason << type->reason;
  // The instances declared as local variables are blocks, not temps.
  EXPECT_EQ(describe(main->scheme),
            "input Level:REAL @0,2\n"
            "block First:Double @10,2 [input Level]\n"
            "block Second:Double @20,2 [block 0.0]\n"
            "output Scaled:REAL @30,2 [block 1.0]\n");
  EXPECT_EQ(describe(type->scheme),
            "input In:REAL @0,2\n"
            "constant 2.0:LREAL @0,4\n"
            "block Times:MUL @10,2 [input In] [constant 0]\n"
            "output Out:REAL @20,2 [block 0.0]\n");
  EXPECT_EQ(type->scheme.name(0), "Double");
}

TEST(PlcopenImport, EachRefusalNamesItsReason) {
  const ImportResult result = import_data("refusals.xml");
  ASSERT_TRUE(result.readable);
  struct Case {
    const char* pou;
    const char* reason;
  };
  const Case cases[] = {
      {"InST", "its body is in ST, not FBD"},
      {"InLD", "its body is in LD, not FBD"},
      {"Jumps", "its body holds a jump"},
      {"Labels", "its body holds a label"},
      {"Returns", "its body holds a return"},
      {"Text", "variable Name has type STRING, which Y7 has not"},
      {"Foreign",
       "block type PID_X is neither a built-in, a standard function block, a POU of the file nor a scheme of the -L "
       "folders"},
      {"Places", "it places Text, which was skipped"},
      {"Quoted", "expression 'abc' is neither a variable of the POU nor a literal a scheme can hold"},
  };
  for (const Case& c : cases) {
    const ImportedPou* pou = find_pou(result, c.pou);
    ASSERT_TRUE(pou);
    EXPECT_FALSE(pou->ok) << c.pou;
    EXPECT_EQ(pou->reason, c.reason) << c.pou;
  }
  // SINT is widened to INT with a warning, not refused.
  const ImportedPou* small = find_pou(result, "Small");
  ASSERT_TRUE(small);
  EXPECT_TRUE(small->ok) << small->reason;
  EXPECT_EQ(small->warnings, std::vector<std::string>{"S: SINT read as INT"});
  EXPECT_EQ(describe(small->scheme), "input S:INT @0,0\noutput Y:INT @10,0 [input S]\n");
}

// A body of COUNT NOT blocks in a chain.
std::string chain_of_blocks(int count) {
  std::string body;
  for (int i = 1; i <= count; ++i) {
    body += "<block localId=\"" + std::to_string(i) + "\" typeName=\"NOT\"><position x=\"0\" y=\"" +
            std::to_string(i * 20) + "\"/><inputVariables><variable formalParameter=\"IN\"><connectionPointIn>" +
            (i > 1 ? "<connection refLocalId=\"" + std::to_string(i - 1) + "\"/>" : std::string()) +
            "</connectionPointIn></variable></inputVariables><inOutVariables/><outputVariables/></block>";
  }
  return "<project xmlns=\"http://www.plcopen.org/xml/tc6_0201\"><types><pous><pou name=\"Chain\" "
         "pouType=\"functionBlock\"><body><FBD>" +
         body + "</FBD></body></pou></pous></types></project>";
}

TEST(PlcopenImport, MoreThan253BlocksAreRefused) {
  const ImportResult fits = import_project(chain_of_blocks(253), builtins_only());
  ASSERT_EQ(fits.pous.size(), 1u);
  EXPECT_TRUE(fits.pous[0].ok) << fits.pous[0].reason;
  EXPECT_EQ(fits.pous[0].scheme.blocks.size(), 253u);
  const ImportResult over = import_project(chain_of_blocks(254), builtins_only());
  ASSERT_EQ(over.pous.size(), 1u);
  EXPECT_FALSE(over.pous[0].ok);
  EXPECT_EQ(over.pous[0].reason, "it holds more than 253 blocks");
}

TEST(PlcopenImport, FilesThatAreNoPlcopenAreRefusedWithTheirLine) {
  const ImportResult malformed = import_data("malformed.xml");
  EXPECT_FALSE(malformed.readable);
  EXPECT_EQ(malformed.error_line, 5);
  EXPECT_EQ(malformed.error, "not well-formed XML: Start-end tags mismatch");
  const ImportResult html = import_data("not_plcopen.xml");
  EXPECT_FALSE(html.readable);
  EXPECT_EQ(html.error_line, 3);
  EXPECT_TRUE(html.pous.empty());
  const ImportResult empty = import_project("", builtins_only());
  EXPECT_FALSE(empty.readable);
  EXPECT_EQ(empty.error_line, 1);
}

TEST(PlcopenImport, ElementsOnOneSpotAreMovedApart) {
  // Two inputs and a block all at the same coordinates.
  const std::string xml =
      "<project xmlns=\"http://www.plcopen.org/xml/tc6_0201\"><types><pous><pou name=\"Heap\" pouType=\"program\">"
      "<interface><inputVars><variable name=\"A\"><type><BOOL/></type></variable><variable name=\"B\"><type><BOOL/>"
      "</type></variable></inputVars></interface><body><FBD>"
      "<inVariable localId=\"1\"><position x=\"50\" "
      "y=\"50\"/><connectionPointOut/><expression>A</expression></inVariable>"
      "<inVariable localId=\"2\"><position x=\"50\" "
      "y=\"50\"/><connectionPointOut/><expression>B</expression></inVariable>"
      "<block localId=\"3\" typeName=\"AND\" instanceName=\"G\"><position x=\"50\" y=\"50\"/><inputVariables>"
      "<variable formalParameter=\"IN1\"><connectionPointIn><connection "
      "refLocalId=\"1\"/></connectionPointIn></variable>"
      "<variable formalParameter=\"IN2\"><connectionPointIn><connection "
      "refLocalId=\"2\"/></connectionPointIn></variable>"
      "</inputVariables><inOutVariables/><outputVariables/></block></FBD></body></pou></pous></types></project>";
  const ImportResult result = import_project(xml, builtins_only());
  ASSERT_EQ(result.pous.size(), 1u);
  ASSERT_TRUE(result.pous[0].ok) << result.pous[0].reason;
  EXPECT_EQ(describe(result.pous[0].scheme),
            "input A:BOOL @5,5\n"
            "input B:BOOL @5,6\n"
            "block G:AND @5,7 [input A] [input B]\n");
}

TEST(PlcopenPlacement, EachBoxGoesBelowTheBoxesItOverlaps) {
  std::vector<Box> boxes = {{0, 0, 4, 3}, {2, 1, 4, 1}, {2, 1, 1, 1}, {10, 0, 2, 2}, {0, 254, 2, 2}, {0, 254, 1, 1}};
  separate(boxes);
  EXPECT_EQ(boxes[1].y, 3);    // below the first
  EXPECT_EQ(boxes[2].y, 4);    // below the first, then the second
  EXPECT_EQ(boxes[3].y, 0);    // beside them: stays
  EXPECT_EQ(boxes[4].y, 254);  // no other box there
  EXPECT_EQ(boxes[5].y, 255);  // the last row, as far as a position goes
}

TEST(PlcopenImport, ImportThenExportKeepsTheDiagram) {
  for (const char* file : {"elements.xml", "connectors.xml", "functions.xml", "user_fb.xml"}) {
    SCOPED_TRACE(file);
    const ImportResult first = import_data(file);
    ASSERT_TRUE(first.readable);
    editor::PrototypeTable types = builtins_only();
    // The file's block types as the editor would find them beside the scheme.
    int slot = editor::kLastBuiltinSlot;
    for (const ImportedPou& pou : first.pous) types.slots[static_cast<std::size_t>(++slot)] = pou.scheme;
    types.last_filled = slot;
    for (const ImportedPou& pou : first.pous) {
      std::string xml, error;
      ASSERT_TRUE(export_project(pou.scheme, pou.name, types, xml, error)) << error;
      const ImportResult second = import_project(xml, builtins_only());
      const ImportedPou* again = find_pou(second, pou.name);
      ASSERT_TRUE(again && again->ok);
      EXPECT_EQ(describe(again->scheme), describe(pou.scheme));
    }
  }
}

}  // namespace
}  // namespace zelta::interop::plcopen
