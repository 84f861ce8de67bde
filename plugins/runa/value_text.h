// SPDX-License-Identifier: Apache-2.0
// How runa shows an item's value to its host: as text and as a number.
#pragma once

#include <string>

#include "plugins/runa/value_cells.h"

namespace zelta::runa {

// "TRUE" or "FALSE"; the 16-bit INT in decimal; LREAL with "%.20lg"; TIME as
// "T#%3.3lfs" of its seconds. An item without a cell has the empty text.
std::string value_text(const Cells& cells, const ItemCell& item);

// The same text written into [first, last), cut to fit; returns its end.
char* write_value_text(char* first, char* last, const Cells& cells, const ItemCell& item);

// BOOL as 1 or 0, INT and LREAL as they are, TIME in seconds; 0 for an item
// without a cell.
double value_number(const Cells& cells, const ItemCell& item);

}  // namespace zelta::runa
