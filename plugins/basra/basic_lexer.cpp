// SPDX-License-Identifier: Apache-2.0
#include "plugins/basra/basic_lexer.h"

#include <array>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace zelta::basra {

namespace {

// Looked up only after lower-casing, so keywords match in any letter case.
constexpr std::array<std::pair<std::string_view, Keyword>, 33> kKeywords = {{
    {"print", kPrint}, {"input", kInput},   {"if", kIf},       {"then", kThen},     {"for", kFor},     {"next", kNext},
    {"to", kTo},       {"goto", kGoto},     {"gosub", kGosub}, {"return", kReturn}, {"shell", kShell}, {"move", kMove},
    {"cls", kCls},     {"rem", kRem},       {"beep", kBeep},   {"sleep", kSleep},   {"time", kTime},   {"date", kDate},
    {"end", kEnd},     {"scheme", kScheme}, {"step", kStep},   {"wait", kWait},     {"sin", kSin},     {"cos", kCos},
    {"tan", kTan},     {"asin", kAsin},     {"acos", kAcos},   {"atan", kAtan},     {"exp", kExp},     {"lg", kLg},
    {"ln", kLn},       {"sqrt", kSqrt},     {"abs", kAbs},
}};

// strchr also finds the terminating nul, so '\0' is ruled out first.
bool is_delimiter(char c) { return c != '\0' && std::strchr("+-*^/%=;()[],><", c) != nullptr; }

// ASCII only, whatever locale the host has set.
bool is_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

bool is_digit(char c) { return c >= '0' && c <= '9'; }

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

// A linear search of the table, so a miss costs all 33 comparisons.
Keyword keyword_of(std::string_view word) {
  for (const auto& [text, code] : kKeywords) {
    if (text == word) return code;
  }
  return kNotKeyword;
}

// '.' is not in this set, so 3.14 and a.b each read as one word.
bool ends_word(char c) { return c == '\0' || c == '\t' || c == '\n' || std::strchr(" ;,+-<>/*%^=()[]", c) != nullptr; }

LexResult read_token(std::string_view text, std::size_t& pos, Token& token) {
  while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\t')) ++pos;
  // start is set after the blanks, so putting a token back skips no input twice.
  token = Token{};
  token.start = pos;
  if (pos >= text.size()) {
    // pos stays at the end, so every further read keeps returning kFinished.
    token.kind = TokenKind::kFinished;
    return LexResult::kOk;
  }
  const char c = text[pos];
  if (c == '\n') {
    token.kind = TokenKind::kEndOfLine;
    ++pos;
    return LexResult::kOk;
  }
  if (is_delimiter(c)) {
    token.kind = TokenKind::kDelimiter;
    token.text = std::string(1, c);
    ++pos;
    return LexResult::kOk;
  }
  if (c == '"') {
    const std::size_t close = text.find_first_of("\"\n", pos + 1);
    if (close == std::string_view::npos) {
      pos = text.size();
      // pos moves to the end of the text, so nothing after the open quote is read again.
      return LexResult::kCutOff;
    }
    // pos is left at the opening quote; the caller turns this into an error.
    if (text[close] == '\n') return LexResult::kUnbalancedQuotes;
    token.kind = TokenKind::kString;
    // The text between the quotes, taken as it stands with no escapes.
    token.text = std::string(text.substr(pos + 1, close - pos - 1));
    pos = close + 1;
    return LexResult::kOk;
  }
  if (is_digit(c) || is_letter(c)) {
    std::size_t end = pos;
    while (end < text.size() && !ends_word(text[end])) ++end;
    token.text = std::string(text.substr(pos, end - pos));
    pos = end;
    if (is_digit(c)) {
      token.kind = TokenKind::kNumber;
      // strtod reads the word's leading number: "12abc" gives 12.
      token.number = std::strtod(token.text.c_str(), nullptr);
      return LexResult::kOk;
    }
    for (char& letter : token.text) letter = lower(letter);
    token.keyword = keyword_of(token.text);
    token.kind = token.keyword == kNotKeyword ? TokenKind::kName : TokenKind::kKeyword;
    return LexResult::kOk;
  }
  // For example, a leading '.' is no number start: ".5" reads as '.' then 5; each byte of a
  // non-ASCII character also becomes its own token.
  token.kind = TokenKind::kOther;
  token.text = std::string(1, c);
  ++pos;
  return LexResult::kOk;
}

}  // namespace zelta::basra
