// SPDX-License-Identifier: Apache-2.0
// Working on several elements at once: the selection as a set (all, a
// rectangle, one element added or removed) and moving it as one group.
// Elements are blocks, inputs, constants and outputs; their sizes come from
// the view's layout. Points and rectangles are sheet pixels at cell size CELL.
#pragma once

#include <cstddef>

#include "editor/document/document.h"

namespace zelta::editor {

// A rectangle in sheet pixels, edges included on the left and top only.
struct PixelRect {
  int left = 0, top = 0, right = 0, bottom = 0;
};

void select_all(Scheme& scheme);
void select_none(Scheme& scheme);
std::size_t selected_count(const Scheme& scheme);

// Selects every element lying wholly inside AREA (its corners in any order);
// with ADD the elements selected before stay selected.
void select_in_rect(Scheme& scheme, int cell, PixelRect area, bool add);
// Flips the selection of the topmost element under (x, y); false when there
// is none.
bool toggle_at(Scheme& scheme, int cell, int x, int y);
// Whether (x, y) lies inside a selected element.
bool selected_at(const Scheme& scheme, int cell, int x, int y);

// Moves the selected elements by (dx, dy) pixels, each to the cell its
// moved corner rounds to. One element alone moves as a single move always
// did: refused when its left or top edge would fall into the first cell or
// it would leave the sheet of SHEET_CELLS cells. Two or more move as one
// group: refused as a whole when any of them is refused so, or would overlap
// an element outside the group. One snapshot, or with AMEND the current one
// replaced (placing what was just pasted); true when something moved.
bool move_selection(Document& doc, int dx, int dy, int cell, int sheet_cells, bool amend = false);

}  // namespace zelta::editor
