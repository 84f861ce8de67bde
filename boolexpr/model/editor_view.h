// SPDX-License-Identifier: Apache-2.0
// A scheme as the editor's view shows it: the sizes in grid cells its layout
// pass gives the elements, and the links its router cannot find a path for;
// the view's own code run on the scheme as the editor reads it.
#pragma once

#include <vector>

#include "core/scheme.h"
#include "editor/view/layout.h"

namespace zelta::bxe {

// The cell size the editor's view starts with.
constexpr int kViewCell = 16;

struct BlockSize {
  int width = 0;
  int height = 0;
  bool name_row = false;  // a library type: its instance name takes the row above it
};

struct ElementSizes {
  std::vector<BlockSize> blocks;
  std::vector<int> inputs, constants, outputs;  // widths; each is one row high
  std::vector<int> temps;                       // label widths
};

// Block types are the built-in ones and the standard function blocks.
ElementSizes measure_elements(const Scheme& scheme, const view::TextMeasure& measure, int cell = kViewCell);

// How many links the view draws dotted.
int unrouted_links(const Scheme& scheme, const view::TextMeasure& measure, int cell = kViewCell);

}  // namespace zelta::bxe
