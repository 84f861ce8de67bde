// SPDX-License-Identifier: Apache-2.0
// The script language's tokens: numbers, names, keywords, strings,
// one-character delimiters and line ends, read from a cursor into the text.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace zelta::basra {

// Keyword token codes, as scripts and tools have always numbered them.
enum Keyword : int {
  kNotKeyword = 0,
  kPrint = 1,
  kInput = 2,
  kIf = 3,
  kThen = 4,
  kFor = 5,
  kNext = 6,
  kTo = 7,
  kGoto = 8,
  kGosub = 11,
  kReturn = 12,
  kShell = 13,
  kMove = 14,
  kCls = 15,
  kRem = 16,
  kBeep = 17,
  kSleep = 18,
  kTime = 19,
  kDate = 20,
  kEnd = 21,
  kScheme = 31,
  kStep = 32,
  kWait = 33,
  kSin = 100,
  kCos = 101,
  kTan = 102,
  kAsin = 103,
  kAcos = 104,
  kAtan = 105,
  kExp = 106,
  kLg = 107,
  kLn = 108,
  kSqrt = 109,
  kAbs = 110,
};

// The code of a lower-case word, kNotKeyword for any other word.
Keyword keyword_of(std::string_view word);

enum class TokenKind {
  kDelimiter,  // one of "+-*^/%=;()[],><" (text holds it)
  kName,       // a word starting with a letter that is no keyword, lower-cased
  kKeyword,
  kNumber,
  kString,  // the text between the quotes
  kEndOfLine,
  kFinished,  // the end of the text
  kOther,     // any other character, one at a time
};

struct Token {
  TokenKind kind = TokenKind::kFinished;
  std::string text;
  Keyword keyword = kNotKeyword;
  double number = 0;
  std::size_t start = 0;  // where the token began, for putting it back

  bool is(char delimiter) const { return kind == TokenKind::kDelimiter && text.size() == 1 && text[0] == delimiter; }
  bool is(Keyword code) const { return kind == TokenKind::kKeyword && keyword == code; }
  bool ends_line() const { return kind == TokenKind::kEndOfLine || kind == TokenKind::kFinished; }
};

// What reading a token can run into.
enum class LexResult {
  kOk,
  kUnbalancedQuotes,  // a string not closed before the line end
  kCutOff,            // a string that the end of the text cuts off
};

// Reads the token at `pos` of `text` and moves `pos` past it.
LexResult read_token(std::string_view text, std::size_t& pos, Token& token);

// True for the characters that end a word or a number.
bool ends_word(char c);

}  // namespace zelta::basra
