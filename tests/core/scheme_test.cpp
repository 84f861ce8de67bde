// SPDX-License-Identifier: Apache-2.0
#include "core/scheme.h"

#include <gtest/gtest.h>

#include "core/builtin.h"
#include "core/scheme_builder.h"
#include "core/y7_file.h"
#include "temp_dir.h"

namespace zelta {
namespace {

using testing_support::TempDir;

// Loads the file saved just before. Index 0 holds the scheme name and index 1 holds BOOL, so "I"
// is found at 2. A loaded scheme refuses any new name, returning -99 and setting kStatusTableFull.
TEST(FindOrAddName, LoadedSchemeCannotGrowItsNames) {
  TempDir dir;
  SchemeBuilder b("S");
  b.output("O", "BOOL", 10, 0, b.input("I", "BOOL", 0, 0));
  ASSERT_EQ(b.save("s.y7"), 0);
  Scheme s = construct("s");
  ASSERT_TRUE(s.ok());
  EXPECT_EQ(find_or_add_name(s, "I"), 2);
  EXPECT_TRUE(s.ok());
  EXPECT_EQ(find_or_add_name(s, "NEW"), -99);
  EXPECT_EQ(s.status, kStatusTableFull);
}

// The MOVE prototype starts with 3 names, and 252 more fill the table to 255 of 256. Lookup of an
// existing name still works once the table is full: "n0", the first name added, is at index 3.
TEST(FindOrAddName, PrototypeGrowsUntilOneBelowCapacity) {
  Scheme s;
  build_prototype(s, "MOVE");  // 3 names of 256
  int added = 0;
  while (find_or_add_name(s, "n" + std::to_string(added)) >= 0) ++added;
  EXPECT_EQ(added, 252);
  EXPECT_EQ(s.names.size(), 255u);
  EXPECT_EQ(s.status, kStatusTableFull);
  EXPECT_EQ(find_or_add_name(s, "n0"), 3);  // an existing name is still found
}

// With capacity 1, the second call returns -1 and sets the status instead of growing the table.
TEST(AddInput, FillsUpToCapacity) {
  Scheme s;
  s.input_capacity = 1;
  EXPECT_EQ(add_input(s), 0);
  EXPECT_EQ(add_input(s), -1);
  EXPECT_EQ(s.status, kStatusTableFull);
}

// A bare prototype counts as empty. Either a block or an output wired to a source makes a scheme
// non-empty.
TEST(IsEmpty, NoBlocksAndNoConnectedOutput) {
  Scheme proto;
  build_prototype(proto, "ADD2");
  EXPECT_TRUE(is_empty(proto));

  SchemeBuilder wired("W");
  wired.output("O", "BOOL", 10, 0, wired.input("I", "BOOL", 0, 0));
  EXPECT_FALSE(is_empty(wired.scheme()));

  SchemeBuilder with_block("B");
  with_block.block("NOT", "N", 10, 0, {unconnected()});
  EXPECT_FALSE(is_empty(with_block.scheme()));
}

// With the builtin flag, the input count comes from the digits after the name: ADD3 gives 3 inputs
// and name 0 "ADD", and a ".y7" extension is ignored. ADD with no digits gives kStatusNoArity.
TEST(Construct, BuiltinFlagUsesTheNameWithoutItsExtension) {
  EXPECT_EQ(construct("ADD3.y7", true).inputs.size(), 3u);
  EXPECT_EQ(construct("ADD3", true).name(0), "ADD");
  EXPECT_EQ(construct("ADD", true).status, kStatusNoArity);
}

// Reusing an object for a failed load keeps nothing from the earlier prototype: no inputs remain
// and is_prototype is cleared.
TEST(Construct, RebuildsFromScratch) {
  Scheme s;
  construct(s, "ADD3", true);
  ASSERT_TRUE(s.ok());
  construct(s, "no-such-file-here");
  EXPECT_EQ(s.status, kStatusCannotOpen);
  EXPECT_TRUE(s.inputs.empty());
  EXPECT_FALSE(s.is_prototype);
}

}  // namespace
}  // namespace zelta
