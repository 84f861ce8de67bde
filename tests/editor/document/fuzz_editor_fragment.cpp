// SPDX-License-Identifier: Apache-2.0
// Clipboard bytes from any program: read as a fragment and pasted into a
// diagram with the built-in types, which must stay consistent.
#include <cstddef>
#include <cstdint>

#include "editor/document/fragment.h"
#include "editor/document/library.h"
#include "editor/document/scheme_file.h"

namespace {

class Silent : public zelta::editor::UserMessages {
 public:
  void show(const std::string&, zelta::editor::MessageIcon) override {}
  bool confirm(const std::string&, zelta::editor::MessageIcon) override { return true; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zelta::editor;
  Scheme fragment;
  if (!read_fragment(data, size, fragment)) return 0;
  Silent messages;
  Document doc(messages);
  add_builtin_types(doc.prototypes);
  if (paste_fragment(doc, fragment, 5, 5) != PasteResult::pasted) return 0;
  // What was pasted can be written and read back, and copied again.
  std::vector<std::uint8_t> bytes;
  if (!scheme_file_bytes(doc.scheme, bytes)) return 0;
  Scheme again;
  if (!read_scheme_bytes(bytes.data(), bytes.size(), again)) __builtin_trap();
  std::vector<std::uint8_t> copied;
  copy_fragment(doc.scheme, copied);
  return 0;
}
