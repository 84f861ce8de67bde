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
  std::uint64_t digest = 0;  // of the scheme file's bytes
  // The block types whose files were looked for, by name: a new version of
  // any of them means a new version of the program.
  std::map<std::string, std::uint16_t> type_statuses;
};

struct ProgramLoad {
  std::unique_ptr<LoadedProgram> program;  // null when nothing was loaded
  // MOX.INI is missing or names no program: not an error at start-up.
  bool nothing_named = false;
  std::string error;  // why nothing was loaded, for a person
};

// Loads what MOX.INI in `folder` names. Block types are looked for in
// `type_folders` in order.
ProgramLoad load_program(const std::string& folder, const std::vector<std::string>& type_folders);

// Whether a file just written into the controller's folder may change the
// running program: MOX.INI, the scheme or one of its block types. Names
// compare ignoring ASCII case, as the controller finds its files.
bool concerns_program(const LoadedProgram& program, const std::string& file_name);

}  // namespace zelta::sender
