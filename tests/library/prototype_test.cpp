// SPDX-License-Identifier: Apache-2.0
// The block type files of the standard function blocks, as the build writes
// them into the library folder beside the programs.
#include "library/prototype.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <set>

#include "core/scheme.h"
#include "tests/core/run_program.h"
#include "tests/core/temp_dir.h"

namespace zelta::library {

// Found by argument lookup: parameters print as their type name.
void PrintTo(const StandardBlock& block, std::ostream* os) { *os << block.type_name; }

namespace {

using testing_support::bin_dir;
using testing_support::run_program;
using testing_support::TempDir;

// The folder the build writes, beside the built programs.
std::string library_dir() { return bin_dir() + "/library"; }

// Saving sorts pins by position, top to bottom, then left to right: the
// order survives when every pin stands strictly after the one before.
template <typename Rec>
bool in_position_order(const std::vector<Rec>& records) {
  // Two pins in the same row must have strictly increasing x, and a lower pin must have a greater
  // y. For example (5,0) then (0,20) passes, while two pins at the same point fail.
  for (std::size_t i = 1; i < records.size(); ++i) {
    const Rec& a = records[i - 1];
    const Rec& b = records[i];
    if (a.y > b.y || (a.y == b.y && a.x >= b.x)) return false;
  }
  return true;
}

// Runs once for every standard block.
class PrototypeFile : public ::testing::TestWithParam<StandardBlock> {};

TEST_P(PrototypeFile, LoadsInTheCoreWithThePinsOfItsBlock) {
  const StandardBlock& block = GetParam();
  // construct reads the file with the core's own loader, not the editor's.
  const Scheme s = construct(library_dir() + "/" + prototype_file_name(block));
  ASSERT_TRUE(s.ok()) << "status " << s.status;
  // Name 0 is the scheme's own name, which must be the block's type name.
  EXPECT_EQ(s.name(0), block.type_name);
  ASSERT_EQ(s.inputs.size(), block.inputs.size());
  for (std::size_t i = 0; i < block.inputs.size(); ++i) {
    EXPECT_EQ(s.name(s.inputs[i].name), block.inputs[i].name) << "input " << i;
    EXPECT_EQ(s.name(s.inputs[i].type), block.inputs[i].type) << "input " << i;
  }
  ASSERT_EQ(s.outputs.size(), block.outputs.size());
  for (std::size_t i = 0; i < block.outputs.size(); ++i) {
    EXPECT_EQ(s.name(s.outputs[i].name), block.outputs[i].name) << "output " << i;
    EXPECT_EQ(s.name(s.outputs[i].type), block.outputs[i].type) << "output " << i;
    // Every output reads kSourceInput with index 255, an index no listed input has, which the
    // message calls driven by nothing.
    EXPECT_EQ(s.outputs[i].source.kind, kSourceInput) << "output " << i << " is driven by nothing";
    EXPECT_EQ(s.outputs[i].source.index, 255) << "output " << i;
  }
  // Saving sorts pins by position, so only pins already in position order keep the block's listed
  // order.
  EXPECT_TRUE(in_position_order(s.inputs));
  EXPECT_TRUE(in_position_order(s.outputs));
  // A type file holds pins only.
  EXPECT_TRUE(s.blocks.empty());
  EXPECT_TRUE(s.constants.empty());
  EXPECT_TRUE(s.temps.empty());
}

// Each instance is named after its block type, so a failure names the block it concerns.
INSTANTIATE_TEST_SUITE_P(EveryBlock, PrototypeFile,
                         ::testing::ValuesIn(standard_blocks().begin(), standard_blocks().end()),
                         [](const auto& info) { return std::string(info.param.type_name); });

// Set equality catches both an extra file in the folder and a block without a file.
TEST(Library, TheFolderHoldsOneFilePerBlockAndNothingElse) {
  std::set<std::string> files, expected;
  for (const auto& entry : std::filesystem::directory_iterator(library_dir()))
    files.insert(entry.path().filename().string());
  for (const StandardBlock& block : standard_blocks()) expected.insert(prototype_file_name(block));
  EXPECT_EQ(files, expected);
}

TEST(Library, TypeNamesAreFoundExactly) {
  // The indices pin down the table's order: CTUD is entry 7 and R_TRIG entry 9.
  EXPECT_EQ(find_standard_block("CTUD"), &standard_blocks()[7]);
  EXPECT_EQ(find_standard_block("R_TRIG"), &standard_blocks()[9]);
  // Only an exact match counts: a change of case, an added suffix or an empty name each find
  // nothing.
  EXPECT_EQ(find_standard_block("ton"), nullptr);  // type names are case-sensitive
  EXPECT_EQ(find_standard_block("TON2"), nullptr);
  EXPECT_EQ(find_standard_block(""), nullptr);
}

// "lib" already exists, while "absent/folder" is missing together with its parent, and both must
// end up holding the library.
TEST(MakeLibrary, WritesIntoTheFolderItIsGivenMakingItFirst) {
  TempDir dir;
  std::filesystem::create_directory("lib");
  // Quoted so that a bin folder with blanks in its path still runs.
  const std::string program = "'" + bin_dir() + "/make_library'";
  EXPECT_EQ(run_program(program + " lib").exit_code, 0);
  EXPECT_TRUE(construct("lib/TON.y7").ok());
  EXPECT_EQ(run_program(program + " absent/folder").exit_code, 0);
  EXPECT_TRUE(construct("absent/folder/TON.y7").ok());
}

TEST(MakeLibrary, FailsLoudly) {
  TempDir dir;
  const std::string program = "'" + bin_dir() + "/make_library'";
  // A plain file named "plain" stands where the folder's parent has to go, so making plain/lib
  // must fail, with exit code 1 and a message.
  std::ofstream("plain") << "a file where the folder belongs\n";
  const auto blocked = run_program(program + " plain/lib 2>&1");
  EXPECT_EQ(blocked.exit_code, 1);
  EXPECT_NE(blocked.out.find("make_library: cannot make the folder plain/lib: "), std::string::npos) << blocked.out;
  // Neither an option nor nothing is taken for a folder.
  for (const char* words : {"", " -x", " --helpme", " lib other"}) {
    // A missing folder argument, an unknown option and two folders are each a usage error, exit
    // code 2.
    EXPECT_EQ(run_program(program + words + " 2>&1").exit_code, 2) << words;
  }
  // An option must not be made into a folder by mistake.
  EXPECT_FALSE(std::filesystem::exists("--helpme"));
  EXPECT_FALSE(std::filesystem::exists("-x"));
}

}  // namespace
}  // namespace zelta::library
