// SPDX-License-Identifier: Apache-2.0
// The controller's program ready to run: the scheme MOX.INI names, translated
// by runa's engine with its block types from the controller's folder and the
// block library, its items, and its Modbus map. Loading happens away from the
// scan cycle; a loaded program is then handed over whole.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/scheme.h"
#include "plugins/runa/flat_program.h"
#include "plugins/runa/program.h"
#include "plugins/runa/value_cells.h"
#include "sender/ctl/process_image.h"

namespace zelta::sender {

struct LoadedProgram {
  Scheme scheme;  // the root scheme: names and types of its items
  runa::Cells cells;
  runa::Program program;
  runa::FlatProgram flat;
  std::shared_ptr<const ProgramShape> shape;
  // The cells of the shape's block pins, one after the other, so that the
  // cycle publishes them as it does the items.
  std::vector<runa::ItemCell> pin_cells;
  std::uint64_t digest = 0;  // of the scheme file's bytes
  // Of all it was made from: the scheme, its map and its block types' files.
  // A load that gives the same again changes nothing.
  std::uint64_t content_digest = 0;
  // The block types whose files were looked for, with the status of each load.
  std::map<std::string, std::uint16_t> type_statuses;
};

struct ProgramLoad {
  std::unique_ptr<LoadedProgram> program;  // null when nothing was loaded
  // MOX.INI is missing or names no program: not an error at start-up.
  bool nothing_named = false;
  std::string error;  // why nothing was loaded, for a person
  // The files whose new version may change what loads, ASCII lower-cased:
  // MOX.INI, the scheme it names and the block types looked for, also when
  // the load failed (a missing type may arrive next).
  std::vector<std::string> files;
};

// Loads what MOX.INI in `folder` names. Block types are looked for in
// `type_folders` in order.
ProgramLoad load_program(const std::string& folder, const std::vector<std::string>& type_folders);

// Whether a file just written into the controller's folder is one of a
// load's files. Names compare ignoring ASCII case, as the controller finds its
// files; a name in UTF-8 matches one in the code page of MOX.INI or schemes.
bool concerns(const std::vector<std::string>& files, const std::string& file_name);

}  // namespace zelta::sender
