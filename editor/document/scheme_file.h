// SPDX-License-Identifier: Apache-2.0
// Y7 files as the editor reads and writes them: names converted between code
// page 1251 (held) and the stored code page, unknown record tags skipped, an
// output's inverted flag cleared, the companion ".def" annotation file read.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "editor/document/scheme.h"

namespace zelta::editor {

// Reads Y7 bytes into SCHEME's names and tables (appending); sets the
// description to name 0. False for a file this editor cannot use: bad magic,
// a file that ends inside its name table or before its end tag, more records
// than the format can address, or a name index or link naming nothing (a temp
// variable fed by a missing block is left to the load repair).
bool read_scheme_bytes(const std::uint8_t* data, std::size_t size, Scheme& scheme);

enum class FileRead { ok, cannot_open, malformed };

// Reads the file at PATH (remembered in the scheme) and its ".def" file.
FileRead read_scheme_file(const std::string& path, Scheme& scheme);

// The ".def" file beside a scheme file: PATH up to its extension, ".def".
std::string companion_path(const std::string& path);

// The bytes the editor writes: blocks, inputs, constants, outputs, temp
// variables. False when the names do not fit the format's name table.
bool scheme_file_bytes(const Scheme& scheme, std::vector<std::uint8_t>& out);

}  // namespace zelta::editor
