// SPDX-License-Identifier: Apache-2.0
// Any bytes through the editor's load path: reading, repair against the
// built-in types, then the save normalisation and writing.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include <unistd.h>

#include "core/y7_file.h"
#include "editor/document/document.h"
#include "editor/document/library.h"
#include "editor/document/save_normalise.h"
#include "editor/document/scheme_file.h"

namespace {

class Quiet : public zelta::editor::UserMessages {
 public:
  void show(const std::string&, zelta::editor::MessageIcon) override {}
  bool confirm(const std::string&, zelta::editor::MessageIcon) override { return true; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string path = "/tmp/fuzz_editor_y7_load_" + std::to_string(::getpid()) + ".y7";
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return 0;
  std::fwrite(data, 1, size, file);
  std::fclose(file);

  Quiet quiet;
  zelta::editor::Document doc(quiet);
  zelta::editor::add_builtin_types(doc.prototypes);
  doc.load(path);
  std::remove(path.c_str());
  zelta::editor::normalise_for_save(doc.scheme, path);
  std::vector<std::uint8_t> bytes;
  if (zelta::editor::scheme_file_bytes(doc.scheme, bytes)) {
    // What the editor writes it must read back, and so must every other tool.
    zelta::editor::Scheme back;
    if (!zelta::editor::read_scheme_bytes(bytes.data(), bytes.size(), back)) __builtin_trap();
    zelta::Scheme core;
    zelta::read_scheme_bytes(core, bytes.data(), bytes.size());
    if (!core.ok()) __builtin_trap();
  }
  return 0;
}
