// SPDX-License-Identifier: Apache-2.0
#include "editor/commands/shell_quoting.h"

namespace zelta::editor {

namespace {

// Each character of TEXT, or the ones in SPECIAL written with a backslash.
std::string escaped(std::string_view text, std::string_view special) {
  std::string out;
  for (const char c : text) {
    if (special.find(c) != std::string_view::npos) out += '\\';
    out += c;
  }
  return out;
}

// Inside single quotes only a quote ends them: it is closed, written escaped
// and opened again.
std::string inside_single_quotes(std::string_view text) {
  std::string out;
  for (const char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out;
}

}  // namespace

void ShellQuoting::follow(std::string_view command_text) {
  for (const char c : command_text) {
    const bool after_dollar = dollar_;
    const bool at_word_start = word_start_;
    dollar_ = false;
    word_start_ = std::string_view(" \t\n;&|()<>").find(c) != std::string_view::npos;
    if (escaped_) {
      escaped_ = false;
      word_start_ = false;
      continue;
    }
    switch (place()) {
      case Place::comment:
        if (c == '\n') places_.pop_back();
        break;
      case Place::single:
        if (c == '\'') places_.pop_back();
        break;
      case Place::dollar_single:
        if (c == '\\') escaped_ = true;
        if (c == '\'') places_.pop_back();
        break;
      case Place::double_quoted:
        if (c == '\\') escaped_ = true;
        if (c == '"') places_.pop_back();
        if (c == '$') dollar_ = true;
        if (c == '(' && after_dollar) places_.push_back(Place::parenthesis);
        if (c == '`') places_.push_back(Place::backquote);
        break;
      case Place::plain:
      case Place::parenthesis:
      case Place::backquote:
        if (c == '#' && at_word_start) places_.push_back(Place::comment);
        if (c == '\\') escaped_ = true;
        if (c == '\'') places_.push_back(after_dollar ? Place::dollar_single : Place::single);
        if (c == '"') places_.push_back(Place::double_quoted);
        if (c == '$') dollar_ = true;
        if (c == '(') places_.push_back(Place::parenthesis);
        if (c == ')' && place() == Place::parenthesis) places_.pop_back();
        if (c == '`') {
          if (place() == Place::backquote) {
            places_.pop_back();
          } else {
            places_.push_back(Place::backquote);
          }
        }
        break;
    }
  }
}

std::string ShellQuoting::quote(std::string_view text) {
  if (!text.empty()) word_start_ = dollar_ = false;
  switch (place()) {
    case Place::comment: {
      // A line break would end the comment and start a command.
      std::string out(text);
      for (char& c : out) c = c == '\n' ? ' ' : c;
      return out;
    }
    case Place::single: return inside_single_quotes(text);
    case Place::dollar_single: return escaped(text, "\\'");
    case Place::double_quoted: return escaped(text, "\\\"$`");
    default:
      // Always quoted, so that no text is read as a keyword or an assignment.
      return "'" + inside_single_quotes(text) + "'";
  }
}

}  // namespace zelta::editor
