// SPDX-License-Identifier: Apache-2.0
// A block type dropped on the sheet: placed where it was dropped as the
// insert-block command places it, with a name of its own so that no dialog
// interrupts the drop. Names are code page 1251.
#pragma once

#include <string>
#include <string_view>

#include "editor/document/document.h"

namespace zelta::editor {

struct CellPoint {
  int x = 0, y = 0;
};

// The cell the insert commands put an element at for sheet point (X, Y):
// the point divided by the cell size, kept within cells 1 to 200 across and
// 1 to 240 down, where a new element always fits on the sheet.
CellPoint insert_cell(int x, int y, int cell);

// "TYPE_N" with the smallest N from 1 that the name rule accepts; characters
// a name may not hold become "_", and the type part is cut to keep the
// whole within the longest name.
std::string free_instance_name(const Document& doc, std::string_view type);

// Inserts a block of the type named TYPE at the cell under sheet point
// (X, Y), as insert_block does (the same refusal and one snapshot), named by
// free_instance_name; a built-in function stays unnamed. Its index, or -1.
int drop_block(Document& doc, std::string_view type, int x, int y, int cell);

}  // namespace zelta::editor
