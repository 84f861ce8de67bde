// SPDX-License-Identifier: Apache-2.0
// Editing program lines in their display form: typing, the operator keys,
// inversions put on and taken off whole operands, and the cursor.
#pragma once

#include <vector>

#include "boolexpr/model/algorithm.h"

namespace zelta::bxe {

struct Cursor {
  int line = 0;
  int column = 0;  // before the character of that index

  bool operator==(const Cursor&) const = default;
};

class ProgramEdit {
 public:
  explicit ProgramEdit(std::vector<DisplayLine>& lines) : lines_(lines) {}

  // A character of a name or number, "(", ")", "=" and the like; letters are
  // given in upper case. It takes the inversion of what surrounds it.
  void type(unsigned char c);
  void type_or() { type('+'); }
  void type_and() { type(kAndGlyph); }
  // Puts an arrow, or changes the arrow just before the cursor.
  void arrow();
  // One more or one less inversion over the operand at the cursor: a name or
  // number, or a parenthesised group when the cursor is at its "(".
  void invert();
  void uninvert();

  void new_line();
  void backspace();
  void erase();  // the character after the cursor
  void left();
  void right();
  void up();
  void down();
  void home() { cursor_.column = 0; }
  void end() { cursor_.column = static_cast<int>(line().size()); }

  const Cursor& cursor() const { return cursor_; }
  void set_cursor(Cursor cursor);

 private:
  DisplayLine& line();
  void ensure_line();
  // The characters [first, last) of the operand at the cursor; false when
  // there is none.
  bool operand_at_cursor(int& first, int& last) const;
  int context_depth(int position) const;

  std::vector<DisplayLine>& lines_;
  Cursor cursor_;
};

}  // namespace zelta::bxe
