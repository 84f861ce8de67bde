// SPDX-License-Identifier: Apache-2.0
// Program lines between the text of a file and the display form the editor
// holds: operators as glyphs, "!" turned into inversion depths.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "boolexpr/model/algorithm.h"

namespace zelta::bxe {

// A line as the reader sees it: cut at the first line end and at the first
// "%", blanks and tabs removed, letters in upper case (code page 1251).
std::string normalize_line(std::string_view raw);

// A raw line up to its line end.
std::string_view line_body(std::string_view raw);

// The comment that ends a raw line, from the blanks before its first "%" up
// to the line end; empty when it has none.
std::string line_comment(std::string_view raw);

// Where the comment of a display line begins (its size when it has none): a
// program line holds no blank or "%" before its comment.
std::size_t comment_start(const DisplayLine& line);

// Letters (Latin and Cyrillic upper case), digits and "_".
bool is_name_char(unsigned char c);

// The display form of an expression text. Nothing when the parentheses do not
// balance, an arrow stands inside parentheses or a "!" inverts nothing.
std::optional<DisplayLine> expression_display(std::string_view text);

// The display form of a whole program line "TARGET=EXPRESSION".
std::optional<DisplayLine> line_display(std::string_view text);

// The text of a display form: glyphs back to "&", "->" and "=>", and "!"
// before every character (or "(") whose depth rises; the comment as it is.
std::string display_text(const DisplayLine& line);

// The display characters as text, one byte each (glyphs included).
std::string display_chars(const DisplayLine& line);

}  // namespace zelta::bxe
