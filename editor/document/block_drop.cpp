// SPDX-License-Identifier: Apache-2.0
#include "editor/document/block_drop.h"

#include <algorithm>

#include "editor/document/builtin_types.h"
#include "editor/document/editing.h"

namespace zelta::editor {

namespace {

constexpr int kLastInsertColumn = 200;
constexpr int kLastInsertRow = 240;

// The bytes the name rule lets a name hold: Latin letters, digits, "_" and
// the Cyrillic letters from 0xC0 on.
bool allowed_in_name(unsigned char c) {
  const unsigned char upper = c & 0xDF;
  return (upper >= 'A' && upper <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c >= 0xC0;
}

}  // namespace

CellPoint insert_cell(int x, int y, int cell) {
  return {std::clamp(x / cell, 1, kLastInsertColumn), std::clamp(y / cell, 1, kLastInsertRow)};
}

std::string free_instance_name(const Document& doc, std::string_view type) {
  std::string base;
  for (const char c : type) base += allowed_in_name(static_cast<unsigned char>(c)) ? c : '_';
  if (base.empty() || (base[0] >= '0' && base[0] <= '9')) base.insert(0, "_");
  // The name table is finite, so some number is free.
  for (int n = 1;; ++n) {
    const std::string suffix = "_" + std::to_string(n);
    const std::string name = base.substr(0, kMaxNameLength - suffix.size()) + suffix;
    if (name_accepted(doc, name)) return name;
  }
}

int drop_block(Document& doc, std::string_view type, int x, int y, int cell) {
  const int slot = doc.prototypes.find(type);
  const CellPoint at = insert_cell(x, y, cell);
  const std::string instance = slot > kLastBuiltinSlot ? free_instance_name(doc, type) : std::string();
  return insert_block(doc, slot, instance, at.x, at.y);
}

}  // namespace zelta::editor
