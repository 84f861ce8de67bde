// SPDX-License-Identifier: Apache-2.0
// Small text helpers for names held as code page 1251 bytes.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace zelta::editor {

// Upper case of Latin and Cyrillic letters (ё to Ё); other bytes unchanged.
std::string upper_1251(std::string_view text);
bool equal_ignoring_case_1251(std::string_view a, std::string_view b);

// Code page 1251 bytes from a file name or other UTF-8 text; a character the
// code page has no byte for becomes "?".
std::string utf8_to_1251_lossy(std::string_view text);

// TEMPLATE with each "%s" replaced by the next argument, in order.
std::string format_text(std::string_view templ, std::initializer_list<std::string_view> args);

}  // namespace zelta::editor
