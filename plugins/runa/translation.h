// SPDX-License-Identifier: Apache-2.0
// Translating a loaded scheme into a program of typed cells and copy lists.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "core/scheme.h"
#include "plugins/runa/program.h"

namespace zelta::runa {

// Deepest nesting of block types a scheme may use; deeper means a type that
// uses itself.
constexpr int kMaxNesting = 32;
// Most blocks a simulation may hold, nested schemes counted in full.
constexpr std::size_t kMaxTotalBlocks = 100'000;

// Translates the scheme (loaded, with its ordered link table) and allocates
// its cells in `cells`. A block with an instance name is a nested scheme whose
// type file is read from the first of `type_folders` that has it, or relative
// to the current directory when none are given (without a file, the built-in
// of its type runs). Returns false when such a block has neither a loadable
// file nor a built-in type, when a type uses itself or the scheme grows beyond
// the limits above. With `type_statuses`, every type file looked for is
// recorded there with the status of its load, so that a refusal can be
// explained and a new version of any of them be noticed.
bool translate(const Scheme& scheme, Cells& cells, Program& program, const std::vector<std::string>& type_folders = {},
               std::map<std::string, std::uint16_t>* type_statuses = nullptr);

}  // namespace zelta::runa
