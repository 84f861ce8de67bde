// SPDX-License-Identifier: Apache-2.0
// A list of text lines with a few numeric keys per line, loaded from and saved
// to text files; shared by the console tools and the window programs. Failures
// go to an error report that each program chooses.
#pragma once

#include <cstdint>
#include <list>
#include <string>
#include <vector>

namespace zelta {

struct TextLine {
  std::string text;
  std::int32_t key1 = 0, key2 = 0, key3 = 0;
  std::int32_t key4 = 0;  // printed in hexadecimal
  std::uint32_t key5 = 0;
  double value = 0;
};

// Error codes of the report.
enum TextListError : unsigned {
  kTextOutOfMemory = 0,
  kTextIndexError = 1,
  kTextFileError = 2,
  kTextBadSortCriterion = 3,
};

// "Out of Memory", "Index Error", "File Error", else "Unknown Error".
const char* text_error_message(unsigned code);

// How a program shows a failure of its lists. A report that returns lets the
// failing operation return a failure of its own.
using TextErrorReport = void (*)(unsigned code, const char* message);

// The console tools' report: "\n\nERROR text%u: %s !!!\n\n" and a line feed on
// standard output, then exit status 1.
[[noreturn]] void console_text_error_report(unsigned code, const char* message);

// "Any" for the search criteria.
constexpr std::int32_t kAnyKey = -1;
constexpr std::int32_t kAnyKey4 = 0xFFFF;

class TextList {
 public:
  explicit TextList(TextErrorReport report = console_text_error_report) : report_(report) {}

  int count() const { return static_cast<int>(lines_.size()); }
  // Every line in order; a walk over these costs one step a line, where get()
  // walks from the front each time.
  const std::list<TextLine>& lines() const { return lines_; }

  void clear();
  TextLine& append(const std::string& text);
  // index equal to the count appends; above it is an index error (nullptr).
  TextLine* insert(int index, const std::string& text);
  bool remove(int index);
  TextLine* get(int index);
  const TextLine* get(int index) const;
  int position_of(const TextLine& line) const;

  // The first line (from the start, or after the last found) that matches every
  // given criterion: text nullptr, keys 1..3 kAnyKey and key4 kAnyKey4 mean any.
  TextLine* find_first(const char* text, std::int32_t key1 = kAnyKey, std::int32_t key2 = kAnyKey,
                       std::int32_t key3 = kAnyKey, std::int32_t key4 = kAnyKey4);
  TextLine* find_next();

  // Stable ascending sort by text (0) or by key 1..4.
  bool sort(int criterion);

  bool save(const std::string& path) const;
  // Replaces the contents by the file's lines, split into pieces of 255.
  bool load(const std::string& path);
  // One line per node on standard output.
  void print() const;

 private:
  void report(unsigned code) const { report_(code, text_error_message(code)); }
  TextLine* search_from(std::size_t start);

  TextErrorReport report_;
  std::list<TextLine> lines_;  // lines keep their address while others come and go

  struct Criteria {
    bool any_text = true;
    std::string text;
    std::int32_t key1 = kAnyKey, key2 = kAnyKey, key3 = kAnyKey, key4 = kAnyKey4;
  } criteria_;
  std::size_t found_ = 0;  // position after the line found last
};

// Word n (from 0) of a text whose words are separated by blanks or tabs; empty
// when there are fewer words.
std::string nth_word(const std::string& text, int n);

}  // namespace zelta
