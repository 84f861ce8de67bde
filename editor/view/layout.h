// SPDX-License-Identifier: Apache-2.0
// The layout pass: every element's width and height in cells from its texts.
#pragma once

#include <string_view>

#include "editor/document/scheme.h"
#include "editor/view/diagram.h"

namespace zelta::view {

// Width in pixels of a code page 1251 text in the view's font.
class TextMeasure {
 public:
  virtual ~TextMeasure() = default;
  virtual int width(std::string_view text) const = 0;
};

// Sets the sizes of blocks, inputs, constants and outputs in their records
// and the label widths of the temp variables in DIAGRAM, for cell size CELL.
void layout_pass(editor::Scheme& scheme, Diagram& diagram, const TextMeasure& measure, int cell);

}  // namespace zelta::view
