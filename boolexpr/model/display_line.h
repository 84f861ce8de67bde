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

// Letters (Latin and Cyrillic upper case), digits and "_".
bool is_name_char(unsigned char c);

// The display form of an expression text. Nothing when the parentheses do not
// balance, an arrow stands inside parentheses or a "!" inverts nothing.
std::optional<DisplayLine> expression_display(std::string_view text);

// The display form of a whole program line "TARGET=EXPRESSION".
std::optional<DisplayLine> line_display(std::string_view text);

// The text of a display form: glyphs back to "&", "->" and "=>", and "!"
// before every character (or "(") whose depth rises.
std::string display_text(const DisplayLine& line);

// The display characters as text, one byte each (glyphs included).
std::string display_chars(const DisplayLine& line);

}  // namespace zelta::bxe
