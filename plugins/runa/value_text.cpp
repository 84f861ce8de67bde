// SPDX-License-Identifier: Apache-2.0
#include "plugins/runa/value_text.h"

#include <algorithm>
#include <charconv>
#include <string_view>

#include "core/fixed_text.h"

namespace zelta::runa {

namespace {

// TIME cells count 10 us ticks, so 150000 ticks are 1.5 seconds.
constexpr double kTicksPerSecond = 100000.0;

}  // namespace

// The texts are those of printf's "%d", "%.20lg" and "T#%3.3lfs" (whose
// width never pads: "%.3f" is never shorter than 5), written without it: a
// host asks for every item's text at every step.
char* write_value_text(char* first, char* last, const Cells& cells, const ItemCell& item) {
  // Every text below fits: an LREAL with 20 significant digits, sign, point and exponent stays
  // under 30 characters.
  char text[64];
  char* const text_last = text + sizeof text;
  char* end = text;
  // An item without a cell leaves end at text, so nothing is copied and the result is first
  // itself.
  if (item) {
    const CellRef cell = *item;
    switch (cell.type) {
      case ValueType::kBool: {
        const std::string_view word = cells.bools[cell.index] != 0 ? "TRUE" : "FALSE";
        end = std::copy(word.begin(), word.end(), text);
        break;
      }
      case ValueType::kInt: end = std::to_chars(text, text_last, int{cells.ints[cell.index]}).ptr; break;
      case ValueType::kLreal:
        end = std::to_chars(text, text_last, cells.lreals[cell.index], std::chars_format::general, 20).ptr;
        break;
      case ValueType::kTime:
        text[0] = 'T';
        text[1] = '#';
        // One byte is held back for the closing 's'; 150000 ticks become 1.5 and then "T#1.500s".
        end = write_fixed(text + 2, text_last - 1, cells.times[cell.index] / kTicksPerSecond, 3);
        *end++ = 's';
        break;
    }
  }
  // Only the room in [first, last) is filled and no closing zero is written, so a caller that
  // needs one adds it after the returned end.
  const std::size_t length = std::min(static_cast<std::size_t>(end - text), static_cast<std::size_t>(last - first));
  return std::copy(text, text + length, first);
}

std::string value_text(const Cells& cells, const ItemCell& item) {
  char text[64];
  // The local buffer is as large as the one inside write_value_text, so the text is never cut
  // here.
  return std::string(text, write_value_text(text, text + sizeof text, cells, item));
}

double value_number(const Cells& cells, const ItemCell& item) {
  if (!item) return 0;
  const CellRef cell = *item;
  switch (cell.type) {
    // BOOL reads as 1 rather than its stored number, so a cell holding -1 or 2 both give 1.0.
    case ValueType::kBool: return cells.bools[cell.index] != 0 ? 1.0 : 0.0;
    case ValueType::kTime: return cells.times[cell.index] / kTicksPerSecond;
    case ValueType::kInt:
    case ValueType::kLreal: break;
  }
  // INT and LREAL fall through to the plain widening read.
  return cells.read(cell);
}

}  // namespace zelta::runa
