// SPDX-License-Identifier: Apache-2.0
#include "core/scheme_dump.h"

#include <gtest/gtest.h>

#include "core/link_table.h"
#include "core/scheme_builder.h"

namespace zelta {
namespace {

// Name numbering starts at 1 (the scheme name is printed in the header), and each distinct name
// appears once in order of first use. INT serves the constant, the temp and the output, yet is
// listed once as 3. The constant's text "=5" is its name.
TEST(DumpScheme, ListsEveryTableAndOptionallyTheLinks) {
  SchemeBuilder b("Demo");
  const SourceRef in = b.input("Go", "BOOL", 0, 2);
  const SourceRef k = b.constant("INT", "=5", 0, 4);
  const int blk = b.block("SEL", "Pick", 10, 2, {in, k, inverted(k)});
  const SourceRef t = b.temp("T", "INT", block_output(blk));
  b.output("Out", "INT", 20, 2, t);
  Scheme s = b.scheme();
  build_link_table(s);
  ASSERT_TRUE(count_links(s));

  // Each block input prints as a bracketed triple followed by a space. The inverted third input
  // differs from the second only in its first field.
  const std::string tables =
      "\nBLOCK <Demo> :\n"
      "-----------------------\n"
      "1 - <BOOL>\n2 - <Go>\n3 - <INT>\n4 - <=5>\n5 - <SEL>\n6 - <Pick>\n7 - <T>\n8 - <Out>\n"
      "\nINPUTS:\n0 - <Go>:<BOOL> (0:2)\n"
      "\nOUTPUTS:\n0 - <Out>:<INT> (20:2) |0,254,0|\n"
      "\nBLOCKS:\n0 - <Pick>:<SEL> (10:2) |0,255,0| |0,253,0| |1,253,0| \n"
      "\nCONSTS:\n0 - <=5>:<INT> (0:4)\n"
      "\nTEMP VARS:\n0 - <T>:<INT> |0,0,0|\n";
  EXPECT_EQ(dump_scheme(s, false), tables);
  // Each link line shows its position, then its order in parentheses, then source and sink as
  // kind:index. An inverted source is drawn as "-o->".
  EXPECT_EQ(dump_scheme(s, true), tables +
                                      "\nLINKS:\n"
                                      "0 (0) (255:0) ---> (0:0) \n"
                                      "1 (1) (253:0) ---> (0:1) \n"
                                      "2 (2) (253:0) -o-> (0:2) \n"
                                      "3 (3) (0:0) ---> (254:0) \n"
                                      "4 (4) (254:0) ---> (255:0) \n");
}

TEST(DumpScheme, MarksFeedbackLinks) {
  SchemeBuilder b("Loop");
  const int n = b.block("NOT", "N", 10, 0, {unconnected()});
  b.connect(n, 0, block_output(n));
  b.output("O", "BOOL", 20, 0, block_output(n));
  Scheme s = b.scheme();
  build_link_table(s);
  const std::string dump = dump_scheme(s, true);
  // The self-feeding link is flagged, so its line ends in " obr".
  EXPECT_NE(dump.find("0 (0) (0:0) ---> (0:0) obr\n"), std::string::npos) << dump;
}

TEST(DumpScheme, LongNamesAreNotCut) {
  SchemeBuilder b(std::string(3000, 'L'));
  // A 3000-character name is printed whole inside the angle brackets.
  EXPECT_NE(dump_scheme(b.scheme(), false).find("<" + std::string(3000, 'L') + ">"), std::string::npos);
}

}  // namespace
}  // namespace zelta
