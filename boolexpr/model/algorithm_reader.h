// SPDX-License-Identifier: Apache-2.0
// Reading an algorithm file: sections, variables with thresholds, program
// lines compiled into equations, and the message boxes of a failure.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "boolexpr/model/algorithm.h"
#include "boolexpr/model/message.h"

namespace zelta::bxe {

struct ReadResult {
  bool ok = false;
  // The boxes of a failure in the order they are shown: the reader's own box
  // when there is one, then "Syntax Error".
  std::vector<Message> messages;
};

// Reads the text of an algorithm file into `algorithm` (replacing it). Reading
// stops at the first error; the algorithm keeps what was read before it.
ReadResult read_algorithm(std::string_view text, Algorithm& algorithm);

// Reads the file at `path` (a missing file fails like a bad one).
ReadResult read_algorithm_file(const std::string& path, Algorithm& algorithm);

// The box shown whenever reading or writing fails.
Message syntax_error_message();

}  // namespace zelta::bxe
