// SPDX-License-Identifier: Apache-2.0
// What the PLCopen tests share: schemes loaded with their block library as
// the editor loads them, a scheme told as text for comparing, and the test
// data folder.
#pragma once

#include <string>
#include <vector>

#include "editor/document/prototype_table.h"
#include "editor/document/scheme.h"
#include "interop/plcopen/import.h"

namespace zelta::interop::plcopen::testing {

// The source tree's examples/ and this folder's data/.
std::string examples_dir();
std::string data_file(const std::string& name);
// The standard function blocks' type files the build writes.
std::string standard_library_dir();

struct Loaded {
  editor::Scheme scheme;
  editor::PrototypeTable types;
};

// Loads PATH as the editor does, its block types from DIRS (built-ins
// first); false when it cannot be read or a block type is missing.
bool load(const std::string& path, const std::vector<std::string>& dirs, Loaded& loaded);

// Every record with its names, links and positions, one line each; a
// constant's text without the "=" the editor's save puts before it.
std::string describe(const editor::Scheme& scheme);

std::string read_text(const std::string& path);

// The imported POU of that name; fails the test when there is none.
const ImportedPou* find_pou(const ImportResult& result, const std::string& name);

}  // namespace zelta::interop::plcopen::testing
