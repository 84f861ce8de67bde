// SPDX-License-Identifier: Apache-2.0
// What the scheme core finds in a file that a plug-in refused to load
// (ShP_LoadShema result 5): the plug-ins give one code for many causes, this
// tells them apart. y7sim and the editor's debug session both say it.
#pragma once

#include <string>
#include <string_view>

namespace shp {

struct Refusal {
  // "tried FILE: ...": the file read, its load status and meaning, and for a
  // scheme that loads the first block type that is nowhere or that uses
  // itself. A stimulus file (".vis") is checked, then the scheme it names.
  std::string tried;
  // For lumo: the first standard function block type below the scheme, which
  // only runa runs (see function_block_line); else empty.
  std::string function_block;
};

// Whether PLUGIN, a plug-in file or a bare name, is the system's plug-in NAME
// ("lumo", "runa", "basra"): its file name is NAME or NAME.so, in any case.
bool plugin_is(const std::string& plugin, std::string_view name);

// Why PLUGIN refused FILE, the name it was given. runa's own function blocks
// (TON, CTU...) count as found for runa.
Refusal diagnose_refusal(const std::string& plugin, const std::string& file);

}  // namespace shp
