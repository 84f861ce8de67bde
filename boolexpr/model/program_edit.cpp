// SPDX-License-Identifier: Apache-2.0
#include "boolexpr/model/program_edit.h"

#include <algorithm>

#include "boolexpr/model/display_line.h"

namespace zelta::bxe {

namespace {

// Besides name characters, "#" and "'" count, so a hex or character literal is inverted as one
// operand.
bool is_operand_char(unsigned char c) { return is_name_char(c) || c == '#' || c == '\''; }

}  // namespace

// An empty program gets one empty line. The cursor is clamped into range, and its column may equal
// the line's size, meaning after the last character. Every use of line() relies on this.
void ProgramEdit::ensure_line() {
  if (lines_.empty()) lines_.emplace_back();
  cursor_.line = std::clamp(cursor_.line, 0, static_cast<int>(lines_.size()) - 1);
  cursor_.column =
      std::clamp(cursor_.column, 0, static_cast<int>(lines_[static_cast<std::size_t>(cursor_.line)].size()));
}

DisplayLine& ProgramEdit::line() {
  ensure_line();
  return lines_[static_cast<std::size_t>(cursor_.line)];
}

void ProgramEdit::set_cursor(Cursor cursor) {
  cursor_ = cursor;
  ensure_line();
}

void ProgramEdit::type(unsigned char c) {
  DisplayLine& text = line();
  const auto at = static_cast<std::size_t>(cursor_.column);
  // The new character takes the lower of its neighbours' depths; at either end of the line the
  // missing side counts as 0. Typed between inverted A and B (both depth 1), it joins the
  // inversion. Typed at an inverted name's edge, it stays outside.
  const int left = at > 0 ? text[at - 1].depth : 0;
  const int right = at < text.size() ? text[at].depth : 0;
  text.insert(text.begin() + static_cast<std::ptrdiff_t>(at), DisplayChar{c, std::min(left, right)});
  ++cursor_.column;
}

void ProgramEdit::arrow() {
  DisplayLine& text = line();
  const auto at = static_cast<std::size_t>(cursor_.column);
  // Pressing the key right after an arrow toggles it between single and double instead of adding
  // another. A new arrow has depth 0.
  if (at > 0 && text[at - 1].c == kArrowGlyph) {
    text[at - 1].c = kDoubleArrowGlyph;
  } else if (at > 0 && text[at - 1].c == kDoubleArrowGlyph) {
    text[at - 1].c = kArrowGlyph;
  } else {
    text.insert(text.begin() + static_cast<std::ptrdiff_t>(at), DisplayChar{kArrowGlyph, 0});
    ++cursor_.column;
  }
}

bool ProgramEdit::operand_at_cursor(int& first, int& last) const {
  if (lines_.empty()) return false;
  const DisplayLine& text = lines_[static_cast<std::size_t>(cursor_.line)];
  const int size = static_cast<int>(text.size());
  const auto c = [&](int k) { return text[static_cast<std::size_t>(k)].c; };
  // Characters from comment_start on are comment; a "(" is matched only within the code part, and
  // an unmatched one gives false.
  const int code = static_cast<int>(comment_start(text));
  int at = cursor_.column;
  if (at < code && c(at) == '(') {
    int level = 0;
    for (int k = at; k < code; ++k) {
      level += c(k) == '(' ? 1 : c(k) == ')' ? -1 : 0;
      if (level == 0) {
        first = at;
        last = k + 1;
        return true;
      }
    }
    return false;
  }
  // "Y=AB+C" with the cursor on "+" falls back to "B", grows to "AB" ([2, 4)) and is accepted
  // because "=" lies before it. A line with no "=" before the operand has nothing to invert.
  if (!(at < size && is_operand_char(c(at)))) --at;  // the operand just typed
  if (at < 0 || at >= size || !is_operand_char(c(at))) return false;
  if (at >= code) return false;  // a comment's words are no operands
  first = last = at;
  while (first > 0 && is_operand_char(c(first - 1))) --first;
  while (last < size && is_operand_char(c(last))) ++last;
  // The target before "=" is never inverted.
  for (int k = 0; k < first; ++k) {
    if (c(k) == '=') return true;
  }
  return false;
}

// Walks left, skipping closed groups by counting ")", until the first unmatched "("; its depth is
// the context. It returns 0 at the top. In "Y=!(A+B)", A's context is 1.
int ProgramEdit::context_depth(int position) const {
  const DisplayLine& text = lines_[static_cast<std::size_t>(cursor_.line)];
  int level = 0;
  for (int k = position - 1; k >= 0; --k) {
    const unsigned char c = text[static_cast<std::size_t>(k)].c;
    if (c == ')') ++level;
    if (c == '(' && level-- == 0) return text[static_cast<std::size_t>(k)].depth;
  }
  return 0;
}

void ProgramEdit::invert() {
  int first = 0, last = 0;
  if (!operand_at_cursor(first, last)) return;
  // There is no upper limit on depth.
  for (int k = first; k < last; ++k) ++line()[static_cast<std::size_t>(k)].depth;
}

void ProgramEdit::uninvert() {
  int first = 0, last = 0;
  if (!operand_at_cursor(first, last)) return;
  DisplayLine& text = line();
  // An operand is never taken below the depth its enclosing group already gives, so the group's
  // own inversion stays whole.
  if (text[static_cast<std::size_t>(first)].depth <= context_depth(first)) return;
  for (int k = first; k < last; ++k) --text[static_cast<std::size_t>(k)].depth;
}

void ProgramEdit::new_line() {
  DisplayLine& text = line();
  // The characters after the cursor keep their depths on the new line below, and the cursor goes
  // to that line's start.
  DisplayLine rest(text.begin() + cursor_.column, text.end());
  text.erase(text.begin() + cursor_.column, text.end());
  lines_.insert(lines_.begin() + cursor_.line + 1, std::move(rest));
  ++cursor_.line;
  cursor_.column = 0;
}

void ProgramEdit::backspace() {
  ensure_line();
  if (cursor_.column > 0) {
    left();
    erase();
  } else if (cursor_.line > 0) {
    DisplayLine text = std::move(line());
    lines_.erase(lines_.begin() + cursor_.line);
    --cursor_.line;
    cursor_.column = static_cast<int>(line().size());
    line().insert(line().end(), text.begin(), text.end());
  }
}

void ProgramEdit::erase() {
  DisplayLine& text = line();
  if (cursor_.column < static_cast<int>(text.size())) {
    text.erase(text.begin() + cursor_.column);
  } else if (cursor_.line + 1 < static_cast<int>(lines_.size())) {
    DisplayLine next = std::move(lines_[static_cast<std::size_t>(cursor_.line) + 1]);
    lines_.erase(lines_.begin() + cursor_.line + 1);
    line().insert(line().end(), next.begin(), next.end());
  }
}

void ProgramEdit::left() {
  ensure_line();
  if (cursor_.column > 0) {
    --cursor_.column;
  } else if (cursor_.line > 0) {
    // At a line's start, the cursor wraps to the end of the previous line.
    --cursor_.line;
    cursor_.column = static_cast<int>(line().size());
  }
}

void ProgramEdit::right() {
  ensure_line();
  if (cursor_.column < static_cast<int>(line().size())) {
    ++cursor_.column;
  } else if (cursor_.line + 1 < static_cast<int>(lines_.size())) {
    ++cursor_.line;
    cursor_.column = 0;
  }
}

void ProgramEdit::up() {
  ensure_line();
  // The column is kept and then clamped by set_cursor, so moving from column 10 onto a 4-character
  // line lands at 4, and the earlier column is not remembered.
  if (cursor_.line > 0) set_cursor({cursor_.line - 1, cursor_.column});
}

void ProgramEdit::down() {
  ensure_line();
  if (cursor_.line + 1 < static_cast<int>(lines_.size())) set_cursor({cursor_.line + 1, cursor_.column});
}

}  // namespace zelta::bxe
