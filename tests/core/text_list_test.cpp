// SPDX-License-Identifier: Apache-2.0
#include "core/text_list.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include "temp_dir.h"

namespace zelta {
namespace {

using testing_support::TempDir;

// Records reports instead of ending the test program.
std::vector<unsigned> reported;
// This is handed to each TextList in place of the console report, which would end the program; the
// tests then compare the codes collected in reported.
void record_report(unsigned code, const char*) { reported.push_back(code); }

class TextListTest : public testing::Test {
 protected:
  // reported is a global that outlives each fixture, so it is cleared here so that each test sees
  // only the codes of its own calls.
  void SetUp() override { reported.clear(); }
  TextList list{record_report};

  // Reads the lines back through count and get, so a test can compare the list's order as plain
  // strings.
  std::vector<std::string> texts() const {
    std::vector<std::string> result;
    for (int i = 0; i < list.count(); ++i) result.push_back(list.get(i)->text);
    return result;
  }
  void write_file(const std::string& path, const std::string& content) {
    std::ofstream(path, std::ios::binary) << content;
  }
};

// insert accepts positions 0 up to the count, while remove and get accept 0 up to the count minus
// one. Each refused call returns null or false and reports kTextIndexError once, which gives three
// codes here.
TEST_F(TextListTest, InsertRemoveAndIndexErrors) {
  list.append("b");
  ASSERT_NE(list.insert(0, "a"), nullptr);
  ASSERT_NE(list.insert(2, "c"), nullptr);  // at the count: appends
  EXPECT_EQ(texts(), (std::vector<std::string>{"a", "b", "c"}));
  // With three lines, 4 is past the count, so the insert is refused.
  EXPECT_EQ(list.insert(4, "x"), nullptr);
  EXPECT_FALSE(list.remove(3));
  EXPECT_EQ(list.get(3), nullptr);
  EXPECT_EQ(reported, (std::vector<unsigned>{kTextIndexError, kTextIndexError, kTextIndexError}));
  EXPECT_TRUE(list.remove(1));
  EXPECT_EQ(texts(), (std::vector<std::string>{"a", "c"}));
  EXPECT_EQ(list.position_of(*list.get(1)), 1);
}

// A reference returned by append must stay valid while 101 more lines are added. position_of still
// finds that line, now at 1 behind "front".
TEST_F(TextListTest, LinesKeepTheirAddressWhileOthersAreAdded) {
  TextLine& first = list.append("first");
  for (int i = 0; i < 100; ++i) list.append("more");
  list.insert(0, "front");
  EXPECT_EQ(first.text, "first");
  EXPECT_EQ(list.position_of(first), 1);
}

// find_first stores its criteria and find_next continues from the last match with them. A null
// text and kAnyKey each match anything, and the arguments after the text are key1 to key4 in
// order.
TEST_F(TextListTest, FindWithAnyAndGivenCriteria) {
  for (const char* t : {"x", "y", "x", "z"}) list.append(t);
  list.get(2)->key1 = 7;
  list.get(3)->key4 = 0x10;

  TextLine* found = list.find_first(nullptr);
  EXPECT_EQ(found, list.get(0));
  EXPECT_EQ(list.find_next(), list.get(1));

  EXPECT_EQ(list.find_first("x"), list.get(0));
  EXPECT_EQ(list.find_next(), list.get(2));
  // No "x" follows the one at 2, so the search ends with null.
  EXPECT_EQ(list.find_next(), nullptr);

  EXPECT_EQ(list.find_first("x", 7), list.get(2));
  EXPECT_EQ(list.find_first(nullptr, kAnyKey, kAnyKey, kAnyKey, 0x10), list.get(3));
  EXPECT_EQ(list.find_first("w"), nullptr);
}

// sort(0) orders by text and sort(2) by key2. A criterion the list does not know, here 5, returns
// false and reports kTextBadSortCriterion.
TEST_F(TextListTest, SortIsStableByTextOrKey) {
  const std::vector<std::pair<const char*, int>> lines = {{"b", 2}, {"a", 1}, {"c", 1}, {"a", 0}};
  for (const auto& [text, key] : lines) list.append(text).key2 = key;
  ASSERT_TRUE(list.sort(2));
  // The key2 values are 2, 1, 1 and 0, which gives a(0), a(1), c(1), b(2); the two key-1 lines
  // keep their appended order.
  EXPECT_EQ(texts(), (std::vector<std::string>{"a", "a", "c", "b"}));
  EXPECT_EQ(list.get(1)->key2, 1);  // the "a" that came first among key 1
  ASSERT_TRUE(list.sort(0));
  // The two "a" lines tie on text and keep their order from the previous sort, so the one with
  // key2 0 stays first.
  EXPECT_EQ(texts(), (std::vector<std::string>{"a", "a", "b", "c"}));
  EXPECT_EQ(list.get(0)->key2, 0);
  EXPECT_FALSE(list.sort(5));
  EXPECT_EQ(reported, (std::vector<unsigned>{kTextBadSortCriterion}));
}

// load replaces the list's lines each time. A final line feed gives an empty last line, and text
// without one keeps its last line. Longer lines are cut into 255-character pieces: 600 characters
// give 255, 255 and 90, followed by the empty line after the feed.
TEST_F(TextListTest, LoadKeepsLastLineAndSplitsLongOnes) {
  TempDir dir;
  write_file("no-end.txt", "one\ntwo");
  ASSERT_TRUE(list.load("no-end.txt"));
  EXPECT_EQ(texts(), (std::vector<std::string>{"one", "two"}));

  write_file("end.txt", "one\ntwo\n");
  ASSERT_TRUE(list.load("end.txt"));
  EXPECT_EQ(texts(), (std::vector<std::string>{"one", "two", ""}));

  write_file("long.txt", std::string(600, 'q') + "\n");
  ASSERT_TRUE(list.load("long.txt"));
  ASSERT_EQ(list.count(), 4);
  EXPECT_EQ(list.get(0)->text.size(), 255u);
  EXPECT_EQ(list.get(1)->text.size(), 255u);
  EXPECT_EQ(list.get(2)->text.size(), 90u);
  EXPECT_EQ(list.get(3)->text, "");

  // Exactly 255 characters fill one piece; no empty piece follows them.
  write_file("exact.txt", std::string(255, 'q'));
  ASSERT_TRUE(list.load("exact.txt"));
  EXPECT_EQ(list.count(), 1);
}

// save ends every line with a line feed, so three saved lines load back as four.
TEST_F(TextListTest, SaveThenLoadGivesTheLinesBack) {
  TempDir dir;
  for (const char* t : {"alpha", "", "gamma delta"}) list.append(t);
  ASSERT_TRUE(list.save("out.txt"));
  TextList again{record_report};
  ASSERT_TRUE(again.load("out.txt"));
  ASSERT_EQ(again.count(), 4);  // the final line feed gives an empty last line
  EXPECT_EQ(again.get(2)->text, "gamma delta");
}

// Both calls fail on a missing folder; each returns false and reports kTextFileError once.
TEST_F(TextListTest, FileErrors) {
  EXPECT_FALSE(list.load("/nonexistent/file"));
  EXPECT_FALSE(list.save("/nonexistent/file"));
  EXPECT_EQ(reported, (std::vector<unsigned>{kTextFileError, kTextFileError}));
}

// Each line prints as tab-separated fields: key1, key2 and key3 in decimal, key4 as four uppercase
// hex digits, then key5, the value with four decimals, and the text.
TEST_F(TextListTest, PrintShowsKeysValueAndText) {
  TextLine& line = list.append("hello");
  line.key1 = 1;
  line.key2 = -2;
  line.key3 = 3;
  line.key4 = 0xAB;
  line.key5 = 5;
  line.value = 1.5;
  testing::internal::CaptureStdout();
  list.print();
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "1\t-2\t3\t00AB\t5\t1.5000\thello\n");
}

// Codes 0 to 2 have messages of their own; 3, past them, falls back to "Unknown Error".
TEST(TextErrorMessages, CodesAndUnknown) {
  EXPECT_STREQ(text_error_message(0), "Out of Memory");
  EXPECT_STREQ(text_error_message(1), "Index Error");
  EXPECT_STREQ(text_error_message(2), "File Error");
  EXPECT_STREQ(text_error_message(3), "Unknown Error");
}

// The report prints the message between blank lines and exits with status 1. The dup2 sends
// standard output to standard error, so the death test's pattern can match it.
TEST(TextErrorReport, ConsoleReportPrintsAndEndsTheProgram) {
  // The report writes to standard output; the death test reads standard error.
  EXPECT_EXIT(
      {
        ::dup2(2, 1);
        console_text_error_report(2, "File Error");
      },
      testing::ExitedWithCode(1), "^\n\nERROR text2: File Error !!!\n\n\n$");
}

// Words count from 0 and are split by runs of blanks and tabs, with leading and trailing ones
// ignored. A missing word or empty text gives "".
TEST(NthWord, BlanksAndTabsSeparate) {
  EXPECT_EQ(nth_word("  one\ttwo   three ", 0), "one");
  EXPECT_EQ(nth_word("  one\ttwo   three ", 2), "three");
  EXPECT_EQ(nth_word("one two", 2), "");
  EXPECT_EQ(nth_word("", 0), "");
}

}  // namespace
}  // namespace zelta
