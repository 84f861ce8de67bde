// SPDX-License-Identifier: Apache-2.0
// Finding diagram elements by a piece of their name, for the editor's Find
// command: no window, so zelta-cli and tests use it as the frame does.
// Texts are code page 1251 and compared ignoring case, as names are.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "editor/document/scheme.h"

namespace zelta::editor {

enum class ElementKind { block, input, constant, output };

struct ElementRef {
  ElementKind kind;
  std::size_t index;
  friend bool operator==(const ElementRef&, const ElementRef&) = default;
};

// Every block, input, constant and output in reading order: top to bottom,
// then left to right, then table order, so Find walks the sheet as it is read.
std::vector<ElementRef> elements_in_reading_order(const Scheme& scheme);

// Whether TEXT occurs in the element's name (a constant's text), or, for a
// block, in its type name. An empty TEXT matches nothing.
bool element_matches(const Scheme& scheme, ElementRef element, std::string_view text);

// The first matching element after AFTER in reading order, going round to the
// start; AFTER itself is found last, so a lone match is found again. Without
// AFTER the search starts at the top of the sheet. None when nothing matches.
std::optional<ElementRef> find_next(const Scheme& scheme, std::string_view text,
                                    std::optional<ElementRef> after = std::nullopt);

// Where ELEMENT lies, in grid cells (its size as the last layout set it).
struct CellBox {
  int x = 0, y = 0, width = 0, height = 0;
};
CellBox element_box(const Scheme& scheme, ElementRef element);

// The first selected element in reading order, or none.
std::optional<ElementRef> first_selected(const Scheme& scheme);
// ELEMENT becomes the only selected element.
void select_only(Scheme& scheme, ElementRef element);

}  // namespace zelta::editor
