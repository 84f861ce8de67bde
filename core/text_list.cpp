// SPDX-License-Identifier: Apache-2.0
#include "core/text_list.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <string_view>

#include "core/text_lines.h"
#include "platform/atomic_file.h"

namespace zelta {

namespace {

constexpr std::size_t kMaxLinePiece = 255;

}  // namespace

// Codes other than the three named ones get "Unknown Error".
const char* text_error_message(unsigned code) {
  switch (code) {
    case kTextOutOfMemory: return "Out of Memory";
    case kTextIndexError: return "Index Error";
    case kTextFileError: return "File Error";
    default: return "Unknown Error";
  }
}

void console_text_error_report(unsigned code, const char* message) {
  // This reporter prints the code and message and ends the process with status 1, so it never
  // returns to the caller.
  std::printf("\n\nERROR text%u: %s !!!\n\n\n", code, message);
  std::fflush(stdout);
  std::exit(1);
}

void TextList::clear() {
  lines_.clear();
  // found_ is where find_next resumes; resetting it makes a later find_next start from the first
  // line.
  found_ = 0;
}

TextLine& TextList::append(const std::string& text) {
  lines_.push_back(TextLine{text});
  return lines_.back();
}

TextLine* TextList::insert(int index, const std::string& text) {
  // index may equal count(), which appends; any other index out of range is reported and gives
  // null.
  if (index < 0 || index > count()) {
    report(kTextIndexError);
    return nullptr;
  }
  // std::next walks from the front of the list, so the cost grows with index.
  return &*lines_.insert(std::next(lines_.begin(), index), TextLine{text});
}

bool TextList::remove(int index) {
  if (index < 0 || index >= count()) {
    report(kTextIndexError);
    return false;
  }
  lines_.erase(std::next(lines_.begin(), index));
  found_ = 0;
  return true;
}

TextLine* TextList::get(int index) {
  if (index < 0 || index >= count()) {
    report(kTextIndexError);
    return nullptr;
  }
  return &*std::next(lines_.begin(), index);
}

// The const overload reuses the non-const lookup, with the same bounds check and report.
const TextLine* TextList::get(int index) const { return const_cast<TextList*>(this)->get(index); }

// A line that is not in this list gives count(), one past the last position.
int TextList::position_of(const TextLine& line) const {
  int position = 0;
  for (const TextLine& l : lines_) {
    if (&l == &line) return position;
    ++position;
  }
  return position;
}

TextLine* TextList::find_first(const char* text, std::int32_t key1, std::int32_t key2, std::int32_t key3,
                               std::int32_t key4) {
  // A null text matches any text; an empty string would match only empty lines.
  criteria_.any_text = text == nullptr;
  criteria_.text = text ? text : "";
  criteria_.key1 = key1;
  criteria_.key2 = key2;
  criteria_.key3 = key3;
  criteria_.key4 = key4;
  return search_from(0);
}

TextLine* TextList::find_next() { return search_from(found_); }

TextLine* TextList::search_from(std::size_t start) {
  // A start beyond the end is clamped, so a search that resumes past the last line finds nothing.
  auto it = std::next(lines_.begin(), static_cast<std::ptrdiff_t>(std::min(start, lines_.size())));
  for (std::size_t pos = start; it != lines_.end(); ++it, ++pos) {
    const TextLine& line = *it;
    if (!criteria_.any_text && line.text != criteria_.text) continue;
    if (criteria_.key1 != kAnyKey && line.key1 != criteria_.key1) continue;
    if (criteria_.key2 != kAnyKey && line.key2 != criteria_.key2) continue;
    if (criteria_.key3 != kAnyKey && line.key3 != criteria_.key3) continue;
    // key4 has its own wildcard value, kAnyKey4, instead of kAnyKey.
    if (criteria_.key4 != kAnyKey4 && line.key4 != criteria_.key4) continue;
    // found_ points just past the match, so find_next continues after it.
    found_ = pos + 1;
    return &*it;
  }
  // After a miss, found_ sits at the end, so further find_next calls return null until find_first
  // starts again.
  found_ = lines_.size();
  return nullptr;
}

bool TextList::sort(int criterion) {
  // by turns a key getter into a less-than comparison; the list's member sort is stable, so lines
  // with equal keys keep their order.
  auto by = [](auto key) { return [key](const TextLine& a, const TextLine& b) { return key(a) < key(b); }; };
  switch (criterion) {
    case 0: lines_.sort(by([](const TextLine& l) -> const std::string& { return l.text; })); break;
    case 1: lines_.sort(by([](const TextLine& l) { return l.key1; })); break;
    case 2: lines_.sort(by([](const TextLine& l) { return l.key2; })); break;
    case 3: lines_.sort(by([](const TextLine& l) { return l.key3; })); break;
    case 4: lines_.sort(by([](const TextLine& l) { return l.key4; })); break;
    default: report(kTextBadSortCriterion); return false;
  }
  found_ = 0;
  return true;
}

// Every line, the last one included, is followed by a line feed, and write_file_atomically
// replaces the whole file at once.
bool TextList::save(const std::string& path) const {
  std::string text;
  for (const TextLine& line : lines_) {
    text += line.text;
    text += '\n';
  }
  if (platform::write_file_atomically(path, text) != platform::WriteStatus::ok) {
    report(kTextFileError);
    return false;
  }
  return true;
}

bool TextList::load(const std::string& path) {
  // A folder or a device is no list of lines: it fails as a missing file does.
  std::string text;
  if (!platform::read_regular_file(path, text)) {
    report(kTextFileError);
    return false;
  }
  // Clearing happens only after a successful read, so a failed load keeps the old lines.
  clear();
  // Every piece is a line, the one after the last line feed too, also when it is empty.
  for_each_line(text, [&](std::string_view line) {
    // Long lines are cut into pieces of at most 255 characters: a line of 600 characters becomes
    // lines of 255, 255 and 90. Carriage returns stay in their lines.
    while (line.size() > kMaxLinePiece) {
      append(std::string(line.substr(0, kMaxLinePiece)));
      line.remove_prefix(kMaxLinePiece);
    }
    append(std::string(line));
  });
  return true;
}

void TextList::print() const {
  // key4 is printed in hexadecimal with at least four digits, and value with four decimals.
  for (const TextLine& l : lines_) {
    std::printf("%i\t%i\t%i\t%4.4X\t%u\t%4.4lf\t%s\n", l.key1, l.key2, l.key3, static_cast<unsigned>(l.key4), l.key5,
                l.value, l.text.c_str());
  }
}

// Words are runs of characters other than spaces and tabs, counted from 0; a missing word gives an
// empty string, so nth_word("  a\tb", 1) is "b".
std::string nth_word(const std::string& text, int n) {
  std::size_t pos = 0;
  for (int word = 0;; ++word) {
    pos = text.find_first_not_of(" \t", pos);
    if (pos == std::string::npos) return {};
    // The last word has no separator after it; min turns npos into the text's end.
    const std::size_t end = std::min(text.find_first_of(" \t", pos), text.size());
    if (word == n) return text.substr(pos, end - pos);
    pos = end;
  }
}

}  // namespace zelta
