// SPDX-License-Identifier: Apache-2.0
// The process-image map as y7ctl --map prints it.
#pragma once

#include <string>

#include "sender/ctl/io_map.h"

namespace zelta::sender {

// A table with a header row and one row per variable, by table and address:
// table, address (a pair "10-11" for LREAL), variable, kind, type.
std::string io_map_table(const IoMap& map);

// "MOX.INI line N: text", or "MOX.INI: text" for the file as a whole.
std::string io_map_error_line(const IoMapError& error);

}  // namespace zelta::sender
