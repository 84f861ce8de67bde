// SPDX-License-Identifier: Apache-2.0
// Why lumo refused a scheme that runa would run: it places a standard
// function block (TON, CTU...), which only runa simulates.
#pragma once

#include <string>

namespace shp {

// The first standard function block type in the scheme of that load name or,
// depth first, in the block type files it places (found as lumo finds them:
// the file T in the current folder, else the file Tn for n pins). Empty when
// there is none.
std::string first_function_block(const std::string& load_name);

// "lumo cannot run the function block TYPE; runa can".
std::string function_block_line(const std::string& type);

}  // namespace shp
