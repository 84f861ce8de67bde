// SPDX-License-Identifier: Apache-2.0
// Editing program lines in the display form.
#include "boolexpr/model/program_edit.h"

#include <gtest/gtest.h>

#include "boolexpr/model/display_line.h"

namespace zelta::bxe {
namespace {

class ProgramEditTest : public testing::Test {
 protected:
  void type(const std::string& text) {
    for (const char c : text) edit.type(static_cast<unsigned char>(c));
  }
  std::string text(int line = 0) const { return display_text(lines[static_cast<std::size_t>(line)]); }

  std::vector<DisplayLine> lines;
  ProgramEdit edit{lines};
};

TEST_F(ProgramEditTest, OperatorKeysTypeGlyphsAndArrowsToggle) {
  type("Y=A");
  edit.type_and();
  type("B");
  edit.type_or();
  type("C");
  edit.arrow();
  type("D");
  edit.arrow();
  edit.arrow();  // changes the arrow just typed into a double arrow
  type("E");
  EXPECT_EQ(display_chars(lines[0]),
            "Y=A\xF9"
            "B+C\x1A"
            "D\x1D"
            "E");
  EXPECT_EQ(text(), "Y=A&B+C->D=>E");
}

TEST_F(ProgramEditTest, InversionsCoverTheNameAtTheCursorOrTheGroupAtItsParenthesis) {
  type("Y=A");
  edit.invert();  // the name just typed
  edit.type_and();
  type("(B+C)");
  edit.set_cursor({0, 4});  // at "("
  edit.invert();
  edit.set_cursor({0, 6});  // on B inside the group
  edit.invert();
  edit.invert();
  EXPECT_EQ(text(), "Y=!A&!(!!B+C)");
  edit.uninvert();
  EXPECT_EQ(text(), "Y=!A&!(!B+C)");
  edit.uninvert();
  edit.uninvert();  // no lower than its group
  EXPECT_EQ(text(), "Y=!A&!(B+C)");
  edit.set_cursor({0, 0});
  edit.invert();  // the target is never inverted
  EXPECT_EQ(text(), "Y=!A&!(B+C)");
}

TEST_F(ProgramEditTest, TypingInsideAnInvertedNameOrGroupKeepsItsInversion) {
  type("Y=(AB)");
  edit.set_cursor({0, 2});
  edit.invert();
  edit.set_cursor({0, 4});  // between A and B
  type("X");
  edit.end();
  type("+C");
  EXPECT_EQ(text(), "Y=!(AXB)+C");
}

TEST_F(ProgramEditTest, LinesSplitAndJoin) {
  type("Y=AV=B");
  edit.set_cursor({0, 3});
  edit.new_line();
  EXPECT_EQ(lines.size(), 2u);
  EXPECT_EQ(text(1), "V=B");
  edit.backspace();  // at the start of line 1: joins it to line 0
  EXPECT_EQ(lines.size(), 1u);
  EXPECT_EQ(edit.cursor(), (Cursor{0, 3}));
  edit.backspace();
  edit.erase();
  EXPECT_EQ(text(), "Y==B");
  edit.end();
  edit.erase();  // at the end of the last line: nothing
  EXPECT_EQ(text(), "Y==B");
}

TEST_F(ProgramEditTest, CursorMovesAcrossLinesAndStaysInside) {
  type("Y=A");
  edit.new_line();
  type("V=BC");
  edit.up();
  EXPECT_EQ(edit.cursor(), (Cursor{0, 3}));
  edit.right();
  EXPECT_EQ(edit.cursor(), (Cursor{1, 0}));
  edit.left();
  EXPECT_EQ(edit.cursor(), (Cursor{0, 3}));
  edit.down();
  edit.end();
  edit.down();
  EXPECT_EQ(edit.cursor(), (Cursor{1, 4}));
  edit.set_cursor({9, 99});
  EXPECT_EQ(edit.cursor(), (Cursor{1, 4}));
}

}  // namespace
}  // namespace zelta::bxe
