// Why lumo refused a scheme that runa would run: it places a standard
// function block (TON, CTU...), which only runa simulates.
#pragma once

#include <string>

namespace zelta::y7sim {

// The first standard function block type in the scheme of that load name or,
// depth first, in the block type files it places (found as lumo finds them:
// the file T in the current folder, else the file Tn for n pins). Empty when
// there is none.
std::string first_function_block(const std::string& load_name);

// The line y7sim adds when `plugin` (as given to -p) refused `file`: which
// block type lumo cannot run and that runa can. Empty when the plug-in is not
// lumo or the scheme places no function block.
std::string function_block_note(const std::string& plugin, const std::string& file);

}  // namespace zelta::y7sim
