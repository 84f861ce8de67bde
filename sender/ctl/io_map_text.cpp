// SPDX-License-Identifier: Apache-2.0
#include "sender/ctl/io_map_text.h"

#include <algorithm>
#include <array>
#include <vector>

namespace zelta::sender {

namespace {

using Row = std::array<std::string, 5>;

// Characters of UTF-8 text, so that Cyrillic names keep the columns straight.
std::size_t width_of(const std::string& text) {
  // Only lead bytes count, since a byte whose top two bits are 10 continues a character: "Ж" is
  // two bytes and counts as 1.
  return static_cast<std::size_t>(
      std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

Row row_of(const IoEntry& entry) {
  std::string address = std::to_string(entry.address);
  // An LREAL takes two addresses, so an entry at 10 shows as "10-11".
  if (entry.width == 2) address += "-" + std::to_string(entry.address + 1);
  return {table_name(entry.table), address, shown_name(entry.name), kind_name(entry.kind), type_name(entry.type)};
}

}  // namespace

std::string io_map_table(const IoMap& map) {
  std::vector<const IoEntry*> entries;
  for (const IoEntry& entry : map.entries) entries.push_back(&entry);
  // Rows go by table in the enum's order, then by address; the stable sort keeps entries with
  // equal keys in map order.
  std::stable_sort(entries.begin(), entries.end(), [](const IoEntry* a, const IoEntry* b) {
    return a->table != b->table ? a->table < b->table : a->address < b->address;
  });
  // The header is a row like any other, so it counts toward each column's width.
  std::vector<Row> rows{{"table", "address", "variable", "kind", "type"}};
  for (const IoEntry* entry : entries) rows.push_back(row_of(*entry));
  std::array<std::size_t, 5> widths{};
  for (const Row& row : rows) {
    for (std::size_t i = 0; i < row.size(); ++i) widths[i] = std::max(widths[i], width_of(row[i]));
  }
  std::string text;
  for (const Row& row : rows) {
    // Every column but the last is padded to its widest cell plus two spaces: with a widest cell
    // of 7 characters, a 4-character cell gets 5 spaces.
    for (std::size_t i = 0; i + 1 < row.size(); ++i) {
      text += row[i] + std::string(widths[i] - width_of(row[i]) + 2, ' ');
    }
    text += row.back() + "\n";
  }
  return text;
}

std::string io_map_error_line(const IoMapError& error) {
  if (error.line == 0) return "MOX.INI: " + error.text;
  return "MOX.INI line " + std::to_string(error.line) + ": " + error.text;
}

}  // namespace zelta::sender
