// SPDX-License-Identifier: Apache-2.0
#include "boolexpr/model/display_line.h"

#include <vector>

namespace zelta::bxe {

namespace {

// Letters outside the handled ranges, digits and operator bytes come back unchanged.
unsigned char to_upper_1251(unsigned char c) {
  if (c >= 'a' && c <= 'z') return static_cast<unsigned char>(c - 'a' + 'A');
  if (c >= 0xE0) return static_cast<unsigned char>(c - 0x20);  // а..я
  if (c == 0xB8) return 0xA8;                                  // ё
  return c;
}

// An operand that a "!" may invert: a run of name characters (names, decimal
// and "0x" numbers), "#" and hexadecimal digits, or a quoted character.
std::size_t operand_end(std::string_view text, std::size_t pos) {
  // A quoted character takes an optional backslash, one character and the closing quote if there
  // is one: "'a'" spans 3 bytes and "'\n'" spans 4.
  if (pos < text.size() && text[pos] == '\'') {
    std::size_t end = pos + 1;
    if (end < text.size() && text[end] == '\\') ++end;
    if (end < text.size()) ++end;
    if (end < text.size() && text[end] == '\'') ++end;
    return end;
  }
  std::size_t end = pos;
  // An optional '#' and then name characters, so "#1F" spans 3 bytes and "0x1F" spans 4.
  if (end < text.size() && text[end] == '#') ++end;
  while (end < text.size() && is_name_char(static_cast<unsigned char>(text[end]))) ++end;
  return end;
}

}  // namespace

std::string_view line_body(std::string_view raw) { return raw.substr(0, raw.find_first_of("\r\n")); }

std::string line_comment(std::string_view raw) {
  const std::string_view body = line_body(raw);
  std::size_t start = body.find('%');
  if (start == std::string_view::npos) return {};
  while (start > 0 && (body[start - 1] == ' ' || body[start - 1] == '\t')) --start;
  return std::string(body.substr(start));
}

// The normalized expression holds no blanks, so the first blank, tab or '%' is where an appended
// comment starts; a comment-only line gives 0.
std::size_t comment_start(const DisplayLine& line) {
  std::size_t k = 0;
  while (k < line.size() && line[k].c != ' ' && line[k].c != '\t' && line[k].c != '%') ++k;
  return k;
}

std::string normalize_line(std::string_view raw) {
  // The line is cut at '%' before blanks are removed, so "a b %c" becomes "AB".
  const std::size_t cut = raw.find_first_of("\r\n%");
  if (cut != std::string_view::npos) raw = raw.substr(0, cut);
  std::string line;
  for (const char c : raw) {
    if (c == ' ' || c == '\t') continue;
    line.push_back(static_cast<char>(to_upper_1251(static_cast<unsigned char>(c))));
  }
  return line;
}

bool is_name_char(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
         (c >= 0xC0 && c <= 0xDF) || c == 0xA8;
}

std::optional<DisplayLine> expression_display(std::string_view text) {
  DisplayLine line;
  std::vector<int> groups;  // inversions of each open parenthesis
  int depth = 0;
  for (std::size_t pos = 0; pos < text.size();) {
    const char c = text[pos];
    // No '!' is stored; it only raises depth. "!!(A)" gives '(', 'A' and ')' all at depth 2, and
    // "!A" gives 'A' at depth 1.
    if (c == '!') {
      int count = 0;
      while (pos < text.size() && text[pos] == '!') ++count, ++pos;
      if (pos < text.size() && text[pos] == '(') {
        depth += count;
        groups.push_back(count);
        line.push_back({'(', depth});
        ++pos;
        continue;
      }
      const std::size_t end = operand_end(text, pos);
      // A '!' with no operand after it, as in "!+", fails.
      if (end == pos) return std::nullopt;
      for (; pos < end; ++pos) line.push_back({static_cast<unsigned char>(text[pos]), depth + count});
      continue;
    }
    if (c == '(') {
      groups.push_back(0);
      line.push_back({'(', depth});
    } else if (c == ')') {
      if (groups.empty()) return std::nullopt;
      line.push_back({')', depth});
      // The ')' keeps the group's depth, and only then are that group's inversions taken off.
      depth -= groups.back();
      groups.pop_back();
    } else if ((c == '-' || c == '=') && pos + 1 < text.size() && text[pos + 1] == '>') {
      // Arrows may appear only outside parentheses.
      if (!groups.empty()) return std::nullopt;
      line.push_back({c == '-' ? kArrowGlyph : kDoubleArrowGlyph, depth});
      ++pos;
    } else if (c == '&' || c == '*') {
      // '&' and '*' both become the and glyph, so they are written back as '&'.
      line.push_back({kAndGlyph, depth});
    } else {
      line.push_back({static_cast<unsigned char>(c), depth});
    }
    ++pos;
  }
  if (!groups.empty()) return std::nullopt;
  return line;
}

std::optional<DisplayLine> line_display(std::string_view text) {
  const std::size_t equals = text.find('=');
  if (equals == std::string_view::npos) return std::nullopt;
  std::optional<DisplayLine> expression = expression_display(text.substr(equals + 1));
  if (!expression) return std::nullopt;
  DisplayLine line;
  // The target and '=' stay at depth 0, one display character for each byte.
  for (std::size_t i = 0; i <= equals; ++i) line.push_back({static_cast<unsigned char>(text[i]), 0});
  line.insert(line.end(), expression->begin(), expression->end());
  return line;
}

std::string display_text(const DisplayLine& line) {
  std::string text;
  int previous = 0;
  const std::size_t comment = comment_start(line);
  for (std::size_t k = 0; k < line.size(); ++k) {
    const DisplayChar& dc = line[k];
    if (k >= comment) {
      // A comment's bytes are the user's own, glyph codes among them.
      text += static_cast<char>(dc.c);
      continue;
    }
    // '!' is written only where the depth rises. Depths 1,0,1 for "A&B" give "!A&!B", and '(' at
    // depth 1 with 'A' at depth 2 gives "!(!A".
    if (dc.depth > previous) text.append(static_cast<std::size_t>(dc.depth - previous), '!');
    previous = dc.depth;
    switch (dc.c) {
      case kAndGlyph: text += '&'; break;
      case kArrowGlyph: text += "->"; break;
      case kDoubleArrowGlyph: text += "=>"; break;
      default: text += static_cast<char>(dc.c);
    }
  }
  return text;
}

// Raw bytes, glyph codes included, with depth ignored.
std::string display_chars(const DisplayLine& line) {
  std::string text;
  for (const DisplayChar& dc : line) text += static_cast<char>(dc.c);
  return text;
}

}  // namespace zelta::bxe
