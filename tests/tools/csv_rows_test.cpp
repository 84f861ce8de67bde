// SPDX-License-Identifier: Apache-2.0
#include "tools/csv_rows.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace zelta {
namespace {

// What a stream got, read back from its start.
std::string written(std::FILE* file) {
  // Flushing first brings whatever the stream still buffers into the file. Reading on to EOF
  // leaves the position at the end, so the CsvRows under test can keep appending after a check.
  std::fflush(file);
  std::rewind(file);
  std::string text;
  for (int c; (c = std::fgetc(file)) != EOF;) text += static_cast<char>(c);
  return text;
}

// A text field as a producer writes it into the room it is given.
void add_text(CsvRows& rows, const char* text, std::size_t size = 256) {
  char* room = rows.text_room(size);
  EXPECT_EQ(room[0], '\0');
  // The terminating zero is copied only when it fits. For "unterminated" with size 5, just "unter"
  // goes into the room, with no zero after it.
  std::memcpy(room, text, std::min(size, std::strlen(text) + 1));
  rows.add_text_field(size);
}

TEST(CsvRows, TextFieldsAreQuotedAsCsvQuotesThem) {
  const struct {
    const char* text;
    std::size_t size;
    const char* field;
  } cases[] = {
      {"1.5000s", 256, "1.5000s"},
      {"", 256, ""},
      {"a,b", 256, "\"a,b\""},
      {"say \"hi\"", 256, "\"say \"\"hi\"\"\""},
      {"two\nlines", 256, "\"two\nlines\""},
      {"unterminated", 5, "unter"},  // no zero in the room: all of it
  };
  for (const auto& c : cases) {
    std::FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    {
      // One short row never reaches a batch of 65536 bytes, so it goes out only when rows is
      // destroyed at the closing brace, before written() reads the file.
      CsvRows rows(file, 1 << 16);
      rows.append("0,");
      add_text(rows, c.text, c.size);
      rows.append('\n');
      rows.end_row();
    }
    EXPECT_EQ(written(file), std::string("0,") + c.field + "\n") << c.text;
    std::fclose(file);
  }
}

TEST(CsvRows, RowsGoOutByTheBatchAndAtTheEndButNeverUnfinished) {
  std::FILE* file = std::tmpfile();
  ASSERT_NE(file, nullptr);
  {
    CsvRows rows(file, 8);
    rows.append("1,a\n");
    rows.end_row();
    EXPECT_EQ(written(file), "");  // 4 bytes: below the batch
    rows.append("2,bb\n");
    rows.end_row();
    // The 5 new bytes bring the pending total to 9, which reaches the batch of 8, so both rows go
    // out together.
    EXPECT_EQ(written(file), "1,a\n2,bb\n");
    rows.append("3,");
    add_text(rows, "dropped");
    // Discards everything since the last end_row, the text field included, so none of "dropped"
    // reaches the file.
    rows.drop_row();
    rows.append("3,c\n");
    rows.end_row();
    rows.append("4,unfinished");
  }
  EXPECT_EQ(written(file), "1,a\n2,bb\n3,c\n");
  std::fclose(file);
}

TEST(CsvRows, GrowsPastAnyRowLength) {
  std::FILE* file = std::tmpfile();
  ASSERT_NE(file, nullptr);
  std::string expected;
  {
    // A batch of 0 and a single end_row after 300 fields: the whole 2700-byte row is built in
    // memory before anything is written.
    CsvRows rows(file, 0);
    for (int i = 0; i < 300; ++i) {
      add_text(rows, "12345678");
      rows.append(',');
      expected += "12345678,";
    }
    rows.end_row();
  }
  EXPECT_EQ(written(file), expected);
  std::fclose(file);
}

}  // namespace
}  // namespace zelta
