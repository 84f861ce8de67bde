// Writing an algorithm file from the variables and the display form of the
// program lines.
#pragma once

#include <string>

#include "boolexpr/model/algorithm.h"

namespace zelta::bxe {

// The file's text: the four section headers, every item on its own line after
// one blank, a threshold only when it is not 1.0; empty program lines are
// left out.
std::string algorithm_text(const Algorithm& algorithm);

// Writes the text atomically; false when the file cannot be written.
bool write_algorithm_file(const std::string& path, const Algorithm& algorithm);

}  // namespace zelta::bxe
