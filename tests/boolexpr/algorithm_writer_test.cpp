// SPDX-License-Identifier: Apache-2.0
// Writing algorithm files, and reading back what was written.
#include "boolexpr/model/algorithm_writer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "boolexpr/model/algorithm_reader.h"
#include "boolexpr/model/display_line.h"
#include "platform/atomic_file.h"
#include "tests/core/temp_dir.h"

namespace zelta::bxe {
namespace {

Algorithm read(const std::string& text) {
  Algorithm algorithm;
  EXPECT_TRUE(read_algorithm(text, algorithm).ok) << text;
  return algorithm;
}

// The expected text shows how the writer normalizes: it upper-cases names, drops blanks inside
// items and equations, writes "*" as "&" and keeps "!!" and "=>". It prints the analog threshold
// with four decimals (2.5 becomes 2.5000), writes items given without a threshold bare, and puts
// each item line under a single leading space.
TEST(Writer, WritesSectionsItemsAndThresholdsOtherThanOne) {
  const Algorithm algorithm =
      read("input:\n a, p=2.5 ,t1\noutput:\n y\ntemp:\n v\nprogram:\n y = a*!(p+v) => a&!t1\n v=!!a\n");
  EXPECT_EQ(algorithm_text(algorithm),
            "input:\n A, P=2.5000, T1\noutput:\n Y\ntemp:\n V\nprogram:\n Y=A&!(P+V)=>A&!T1\n V=!!A\n");
}

class RoundTrip : public testing::TestWithParam<const char*> {};

// The declarations are fixed and include T1 and the analog P with threshold 0.125, so each
// parameter can use them. Each parameter is one or more program lines.
TEST_P(RoundTrip, WrittenAndReadBackGivesTheSameAlgorithm) {
  const std::string text =
      std::string("input:\n a,b,c,t1,p=0.125\noutput:\n y,z\ntemp:\n v\nprogram:\n") + GetParam() + "\n";
  const Algorithm first = read(text);
  // Comparing both the algorithms and their texts checks two things. The written text must read
  // back as the same Algorithm, and writing that again must give the same text.
  const Algorithm second = read(algorithm_text(first));
  EXPECT_EQ(second, first);
  EXPECT_EQ(algorithm_text(second), algorithm_text(first));
}

// The programs cover nested and doubled inversions, redundant parentheses, single and double
// arrows, T1 and P as operands, and a temp defined and then used. They also include quoted, "#"
// hex and negative literals.
INSTANTIATE_TEST_SUITE_P(Programs, RoundTrip,
                         testing::Values("y=a&b+c", "y=!a&!!b", "y=!(a+b)&c", "y=!(!a+!(b&!c))", "y=!((a))+b",
                                         "y=a->b=>c", "y=!a->!(b+c)=>!c&v", "y=a&t1", "y=a&!t1=>p",
                                         "v=a*b\n z=v+!'A'&#1F", "y=(a+b)&!(c)->a&-1"));

// What the user wrote besides the meaning survives a save: comment lines,
// line comments and the grouping of variables on lines, also after edits.
struct KeptCase {
  // Also used as the test name by the naming lambda below, so it must be a valid identifier.
  const char* name;
  std::string text;
  // Applied between reading and writing; nullptr means the algorithm is written as read.
  void (*edit)(Algorithm&);
  // The exact text expected from the writer.
  std::string written;
};

class KeepsTheUsersText : public testing::TestWithParam<KeptCase> {};

// Writing what was written must give it back unchanged, so kept comments and groupings are stable
// over repeated saves.
TEST_P(KeepsTheUsersText, WhenWritten) {
  Algorithm algorithm = read(GetParam().text);
  if (GetParam().edit) GetParam().edit(algorithm);
  const std::string written = algorithm_text(algorithm);
  EXPECT_EQ(written, GetParam().written);
  EXPECT_EQ(algorithm_text(read(written)), written);
}

// This text has a comment before any section, a blank line, a comment on a header line, a trailing
// comment on a grouped item line, and comment lines between items, before a section, before the
// first equation and at the end. Written back unedited, it comes out byte for byte.
const std::string kCommented =
    "% header comment\n"
    "\n"
    "input:   % the inputs\n"
    " A, B, P=2.5000   % grouped\n"
    "% before C\n"
    " C\n"
    "output:\n"
    " Y, Z\n"
    "temp:\n"
    " V\n"
    "% program next\n"
    "program:\n"
    "% the first equation\n"
    " Y=A&!(B+C)   % latch\n"
    " Z=!A\n"
    "% end\n";

// The expectations show several rules. Sections are always written in the order input, output,
// temp, program, and a comment line above a header moves with that section. A removed item closes
// up its line, while an appended item gets a line of its own. A moved item carries its own
// trailing and preceding comments. "\r" line ends become "\n", comment bytes are copied unchanged,
// and empty program lines are dropped.
INSTANTIATE_TEST_SUITE_P(
    Cases, KeepsTheUsersText,
    testing::Values(
        KeptCase{"WrittenAsItWasRead", kCommented, nullptr, kCommented},
        KeptCase{"NewVariableOnALineOfItsOwn", "input:\n a, b % ab\noutput:\n y\ntemp:\nprogram:\n",
                 [](Algorithm& a) {
                   // Added directly, so the name is given already upper-case; the reader is not
                   // involved.
                   a.variables.push_back({"N", VariableKind::kInput});
                 },
                 "input:\n A, B % ab\n N\noutput:\n Y\ntemp:\nprogram:\n"},
        KeptCase{"RemovedVariableLeavesItsLineTogether", "input:\n a, b, c % abc\noutput:\ntemp:\nprogram:\n",
                 [](Algorithm& a) { a.variables.erase(a.variables.begin() + 1); },
                 "input:\n A, C % abc\noutput:\ntemp:\nprogram:\n"},
        KeptCase{"RemarksOfAMovedVariableGoWithIt", "input:\n a % first\n% b next\n b, c\noutput:\ntemp:\nprogram:\n",
                 [](Algorithm& a) { std::swap(a.variables[0], a.variables[1]); },
                 "input:\n% b next\n B\n A, C % first\noutput:\ntemp:\nprogram:\n"},
        KeptCase{"SectionsInAnotherOrderKeepTheirComments",
                 "% top\ntemp:\noutput: % o\n y\ninput:\n a\nprogram: % p\n y=a % eq\n% last\n", nullptr,
                 "input:\n A\noutput: % o\n Y\n% top\ntemp:\nprogram: % p\n Y=A % eq\n% last\n"},
        KeptCase{"CommentAfterTheLastVariableLineOfTheFile", "program:\ninput:\n a\noutput:\ntemp:\n v\n% end\n",
                 nullptr, "input:\n A\noutput:\ntemp:\n V\nprogram:\n% end\n"},
        KeptCase{"LineEndsOfAnotherSystemAreDropped", "input:\r\n a % x\r\noutput:\r\ntemp:\r\nprogram:\r\n", nullptr,
                 "input:\n A % x\noutput:\ntemp:\nprogram:\n"},
        KeptCase{"CommentBytesStayAsTheyAre", "input:\n a\noutput:\n y\ntemp:\nprogram:\n y=a % \xF9\x1A\x1D&\n",
                 nullptr, "input:\n A\noutput:\n Y\ntemp:\nprogram:\n Y=A % \xF9\x1A\x1D&\n"},
        KeptCase{"EmptyProgramLinesAreLeftOut", "input:\n a\noutput:\n y\ntemp:\nprogram:\n\n  \n y=a\n\n", nullptr,
                 "input:\n A\noutput:\n Y\ntemp:\nprogram:\n Y=A\n"}),
    [](const testing::TestParamInfo<KeptCase>& info) { return info.param.name; });

// The comment of a line from its "%" on.
std::string comment_of(const std::string& line) {
  // Empty when the line has no '%'; otherwise the text from the first '%' to the end.
  const std::size_t percent = line.find('%');
  return percent == std::string::npos ? std::string() : line.substr(percent);
}

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream stream(text);
  // getline strips each "\n", and a final "\n" adds no empty last element, so the line counts of
  // the two texts compare fairly.
  for (std::string line; std::getline(stream, line);) lines.push_back(line);
  return lines;
}

// Equal line counts and equal comments line by line fail if the writer adds, drops or shifts any
// line of the shipped example.
TEST(Writer, TheConveyorExampleKeepsItsCommentsAndItsLines) {
  std::string original;
  ASSERT_TRUE(
      platform::read_regular_file(std::string(std::getenv("ZELTA_SOURCE_DIR")) + "/examples/conveyor.a1", original));
  const Algorithm algorithm = read(original);
  const std::string written = algorithm_text(algorithm);
  const std::vector<std::string> before = lines_of(original);
  const std::vector<std::string> after = lines_of(written);
  ASSERT_EQ(after.size(), before.size()) << written;
  for (std::size_t i = 0; i < before.size(); ++i) EXPECT_EQ(comment_of(after[i]), comment_of(before[i])) << after[i];
  // Zero-based indices. These lines pin exact written lines, including the spacing kept before
  // each comment.
  EXPECT_EQ(after[4], " START, STOP       % push buttons");
  EXPECT_EQ(after[8], " BELT, HORN");
  EXPECT_EQ(after[10], " RUN, READY");
  EXPECT_EQ(after[12], " RUN=(START+RUN)&!STOP    % start/stop latch");
  // The example must also survive the full round trip, both as an Algorithm and as text.
  EXPECT_EQ(read(written), algorithm);
  EXPECT_EQ(algorithm_text(read(written)), written);
}

// The relative names are expected to land in dir, since the end of the test counts the entries of
// dir.path().
TEST(Writer, WritesTheFileAtomicallyAndReplacesTheOldOne) {
  testing_support::TempDir dir;
  const Algorithm algorithm = read("input:\n a\noutput:\n y\ntemp:\nprogram:\n y=!a\n");
  // Creating the file first means the algorithm write has to replace an existing file.
  ASSERT_TRUE(platform::write_file_atomically("x.a1", "old") == platform::WriteStatus::ok);
  ASSERT_TRUE(write_algorithm_file("x.a1", algorithm));
  Algorithm again;
  ASSERT_TRUE(read_algorithm_file("x.a1", again).ok);
  EXPECT_EQ(again, algorithm);
  // The target folder does not exist, so the write must report failure.
  EXPECT_FALSE(write_algorithm_file("missing-folder/x.a1", algorithm));
  // Nothing is left behind by the failed write or by the good one.
  int files = 0;
  // One entry means only x.a1 remains, with no leftover file from either write.
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.path())) ++files;
  EXPECT_EQ(files, 1);
}

}  // namespace
}  // namespace zelta::bxe
