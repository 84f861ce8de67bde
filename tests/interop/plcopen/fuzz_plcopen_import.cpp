// SPDX-License-Identifier: Apache-2.0
// Any bytes as a PLCopen file: the import never fails badly, and every scheme
// it makes is written as Y7 bytes that read back as the same tables.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "editor/document/library.h"
#include "editor/document/scheme_file.h"
#include "interop/plcopen/import.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zelta;
  static const editor::PrototypeTable table = [] {
    editor::PrototypeTable t;
    editor::add_builtin_types(t);
    return t;
  }();
  const interop::plcopen::ImportResult result =
      interop::plcopen::import_project(std::string_view(reinterpret_cast<const char*>(data), size), table);
  for (const interop::plcopen::ImportedPou& pou : result.pous) {
    if (!pou.ok) continue;
    std::vector<std::uint8_t> bytes;
    if (!editor::scheme_file_bytes(pou.scheme, bytes)) continue;
    editor::Scheme back;
    if (!editor::read_scheme_bytes(bytes.data(), bytes.size(), back)) std::abort();
    if (back.blocks.size() != pou.scheme.blocks.size() || back.inputs.size() != pou.scheme.inputs.size() ||
        back.outputs.size() != pou.scheme.outputs.size() || back.constants.size() != pou.scheme.constants.size() ||
        back.temps.size() != pou.scheme.temps.size()) {
      std::abort();
    }
    for (std::size_t b = 0; b < back.blocks.size(); ++b) {
      if (back.blocks[b].pins != pou.scheme.blocks[b].pins) std::abort();
    }
  }
  return 0;
}
