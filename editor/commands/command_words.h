// SPDX-License-Identifier: Apache-2.0
// A command line as words, the way the external-program runner starts it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace zelta::editor {

// Blanks separate words; double quotes group blanks into a word and are
// dropped, three in a row stand for one quote. Nothing else is interpreted,
// so a backslash stays as it is.
std::vector<std::string> split_command_line(std::string_view command_line);

// The word that a shell among WORDS runs as a command: the first operand
// after the options of sh, bash... when one of them is -c. Words.size() when
// no shell reads a command from a word.
std::size_t shell_command_word(const std::vector<std::string>& words);

}  // namespace zelta::editor
