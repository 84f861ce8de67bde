// SPDX-License-Identifier: Apache-2.0
// Any bytes dropped on the sheet as a block type name, at any point and cell
// size: either refused with nothing added, or one block of a known type at a
// cell the insert commands use, named by the name rule.
#include <cstddef>
#include <cstdint>
#include <string>

#include "editor/document/block_drop.h"
#include "editor/document/builtin_types.h"
#include "editor/document/editing.h"
#include "editor/document/library.h"

namespace {

class Quiet : public zelta::editor::UserMessages {
 public:
  void show(const std::string&, zelta::editor::MessageIcon) override {}
  bool confirm(const std::string&, zelta::editor::MessageIcon) override { return true; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zelta::editor;
  if (size < 5) return 0;
  Quiet quiet;
  Document doc(quiet);
  add_builtin_types(doc.prototypes);
  Scheme valve;
  valve.names = {"VALVE"};
  doc.prototypes.slots[kBuiltinTypeCount] = valve;
  const int cell = 4 + data[0] % 47;
  const int x = (data[1] << 8 | data[2]) - 1000;
  const int y = (data[3] << 8 | data[4]) - 1000;
  const std::string type(reinterpret_cast<const char*>(data + 5), size - 5);
  const int index = drop_block(doc, type, x, y, cell);
  if (index < 0) {
    if (!doc.scheme.blocks.empty() || doc.prototypes.find(type) >= 0) __builtin_trap();
    return 0;
  }
  const Block& b = doc.scheme.blocks.at(static_cast<std::size_t>(index));
  if (doc.scheme.name(b.type) != type || b.x < 1 || b.x > 200 || b.y < 1 || b.y > 240) __builtin_trap();
  const std::string name = doc.scheme.name(b.name);
  if (b.prototype > kLastBuiltinSlot && (name.size() > kMaxNameLength || name.empty())) __builtin_trap();
  return 0;
}
