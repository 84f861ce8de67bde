// SPDX-License-Identifier: Apache-2.0
#include "editor/document/selection.h"

#include <algorithm>
#include <vector>

namespace zelta::editor {

namespace {

// Calls F on the blocks, inputs, constants and outputs tables in turn.
template <typename S, typename F>
void for_element_tables(S& s, F&& f) {
  f(s.blocks);
  f(s.inputs);
  f(s.constants);
  f(s.outputs);
}

// A rectangle in cells, half-open: rectangles that only touch do not overlap, e.g. {0,0,2,2} and
// {2,0,1,1}, where 2 < 2 fails.
struct CellRect {
  int x, y, width, height;

  bool overlaps(const CellRect& o) const {
    return x < o.x + o.width && o.x < x + width && y < o.y + o.height && o.y < y + height;
  }
};

template <typename Record>
CellRect cells_of(const Record& r) {
  return {r.x, r.y, r.width, r.height};
}

template <typename Record>
bool contains(const Record& r, int cell, int x, int y) {
  // Half-open pixel hit test: with cell 16, x 2 and width 3, pixels 32 through 79 hit and pixel 80
  // does not.
  return x >= cell * r.x && x < cell * (r.x + r.width) && y >= cell * r.y && y < cell * (r.y + r.height);
}

}  // namespace

void select_all(Scheme& scheme) {
  for_element_tables(scheme, [](auto& table) {
    for (auto& r : table) r.selected = true;
  });
}

void select_none(Scheme& scheme) {
  for_element_tables(scheme, [](auto& table) {
    for (auto& r : table) r.selected = false;
  });
}

std::size_t selected_count(const Scheme& scheme) {
  std::size_t count = 0;
  for_element_tables(scheme, [&](const auto& table) {
    for (const auto& r : table) count += r.selected ? 1 : 0;
  });
  return count;
}

void select_in_rect(Scheme& scheme, int cell, PixelRect area, bool add) {
  const int left = std::min(area.left, area.right);
  const int right = std::max(area.left, area.right);
  const int top = std::min(area.top, area.bottom);
  const int bottom = std::max(area.top, area.bottom);
  for_element_tables(scheme, [&](auto& table) {
    for (auto& r : table) {
      // Unlike contains, the right and bottom edges count as inside, so an element exactly filling
      // AREA is selected.
      const bool inside = cell * r.x >= left && cell * (r.x + r.width) <= right && cell * r.y >= top &&
                          cell * (r.y + r.height) <= bottom;
      // Without ADD every element outside the area is deselected.
      r.selected = inside || (add && r.selected);
    }
  });
}

bool toggle_at(Scheme& scheme, int cell, int x, int y) {
  // The tables are drawn in this order, so the last hit is the one on top.
  bool* flag = nullptr;
  for_element_tables(scheme, [&](auto& table) {
    for (auto& r : table) {
      // The flag keeps being overwritten, so the last hit, drawn on top, is the one flipped.
      if (contains(r, cell, x, y)) flag = &r.selected;
    }
  });
  if (flag) *flag = !*flag;
  return flag != nullptr;
}

bool selected_at(const Scheme& scheme, int cell, int x, int y) {
  bool hit = false;
  for_element_tables(scheme, [&](const auto& table) {
    for (const auto& r : table) hit = hit || (r.selected && contains(r, cell, x, y));
  });
  return hit;
}

bool move_selection(Document& doc, int dx, int dy, int cell, int sheet_cells, bool amend) {
  Scheme& s = doc.scheme;
  const int c = cell;
  bool refused = false;
  std::vector<CellRect> moved_to;
  std::vector<CellRect> others;
  for_element_tables(s, [&](const auto& table) {
    for (const auto& r : table) {
      if (!r.selected) {
        others.push_back(cells_of(r));
        continue;
      }
      const int left = c * r.x + dx;
      const int top = c * r.y + dy;
      // Adding half a cell before dividing rounds to the nearest cell: with cell 16, x 3 and dx 10
      // the corner lands at pixel 58, and (58+8)/16 gives cell 4.
      const CellRect to{(left + c / 2) / c, (top + c / 2) / c, r.width, r.height};
      // Left and top are checked in pixels before rounding, refusing any corner inside the first
      // cell and keeping the division off negative values; right and bottom are checked in cells,
      // so an element must end before the last cell.
      refused = refused || left < c || top < c || to.x + to.width >= sheet_cells || to.y + to.height >= sheet_cells;
      moved_to.push_back(to);
    }
  });
  // An empty selection moves nothing and records nothing.
  if (refused || moved_to.empty()) return false;
  // One element may be put over another, as it always could; a group may not.
  if (moved_to.size() > 1) {
    for (const CellRect& to : moved_to) {
      // Only unselected elements are tested, so members of the group may still overlap one
      // another.
      if (std::any_of(others.begin(), others.end(), [&](const CellRect& o) { return to.overlaps(o); })) return false;
    }
  }
  bool moved = false;
  std::size_t next = 0;
  for_element_tables(s, [&](auto& table) {
    for (auto& r : table) {
      if (!r.selected) continue;
      // The second walk visits the selected elements in the same order as the first, so NEXT pairs
      // each with its target.
      const CellRect& to = moved_to[next++];
      moved = moved || to.x != r.x || to.y != r.y;
      r.x = static_cast<std::uint8_t>(to.x);
      r.y = static_cast<std::uint8_t>(to.y);
    }
  });
  // A move that rounds back to the same cells records no snapshot and returns false.
  if (moved && amend) doc.amend_snapshot();
  if (moved && !amend) doc.push_snapshot();
  return moved;
}

}  // namespace zelta::editor
