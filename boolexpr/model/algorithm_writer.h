// SPDX-License-Identifier: Apache-2.0
// Writing an algorithm file from the variables and the display form of the
// program lines.
#pragma once

#include <string>

#include "boolexpr/model/algorithm.h"

namespace zelta::bxe {

// The file's text: the four section headers, the variables of each on lines
// after one blank, grouped as they were read (a new variable on a line of its
// own), a threshold only when it is not 1.0; the comment lines and line
// comments that were read back in their places; empty program lines left out.
std::string algorithm_text(const Algorithm& algorithm);

// Writes the text atomically; false when the file cannot be written.
bool write_algorithm_file(const std::string& path, const Algorithm& algorithm);

}  // namespace zelta::bxe
