// SPDX-License-Identifier: Apache-2.0
// The controller's initialisation file as a line list: what an earlier user
// algorithm left in it goes, the channel sections are numbered anew, and the
// new algorithm's section with its variable lines is appended.
#pragma once

#include <string>

#include "core/scheme.h"
#include "core/text_list.h"

namespace zelta::sender {

// Channel ids above this belong to a user algorithm.
constexpr long kLastSystemChannelId = 29999;

struct ChannelCounts {
  int analogue = 0;
  int discrete = 0;
};

// Removes the channel sections of user algorithms and the old "[a_user]"
// section, renumbers "[achan%i]" and "[dchan%i]" from 0 and rewrites the
// counts of "[main]". Returns the counts.
ChannelCounts remove_old_algorithm(TextList& lines);

// The prefix of a variable line for a kind of variable and its type name;
// nullptr for a type the controller cannot hold.
enum class VariableKind { output, input, temp };
const char* variable_prefix(VariableKind kind, const std::string& type);

// Appends the "[a_user]" section for the scheme named `algorithm` (a UTF-8 or
// code page 1251 file name). On a refused type returns false with its name in
// refused_type and leaves the list as it was.
bool append_algorithm(TextList& lines, const Scheme& scheme, const std::string& algorithm, std::string& refused_type);

}  // namespace zelta::sender
