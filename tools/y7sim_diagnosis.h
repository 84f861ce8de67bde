// What the scheme core finds in a file that a plug-in refused to load: the
// plug-ins give one code for many causes, this tells them apart.
#pragma once

#include <string>

namespace zelta::y7sim {

// One line without its line feed, "y7sim: tried FILE: ...": the file read,
// its load status and meaning, and for a scheme that loads the first block
// type that is nowhere or that uses itself. A stimulus file (".vis") is
// checked, then the scheme it names. With function_blocks, the function blocks
// of the full simulator (TON, CTU...) count as found.
std::string refusal_diagnosis(const std::string& file, bool function_blocks);

}  // namespace zelta::y7sim
