// SPDX-License-Identifier: Apache-2.0
// Translating an algorithm and writing its scheme file beside the work: what
// "send" and the console translation share.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "boolexpr/model/algorithm.h"
#include "boolexpr/model/message.h"
#include "editor/view/layout.h"

namespace zelta::bxe {

// Translates the algorithm of the file `algorithm_path` (its stem names the
// scheme), lays it out with texts measured by `measure` and writes "STEM.y7"
// into `directory` (empty: the current one).
// Returns the written path; `messages` gets the warnings and, on failure, why.
std::optional<std::string> write_translation(const Algorithm& algorithm, const std::string& algorithm_path,
                                             const std::string& directory, const view::TextMeasure& measure,
                                             std::vector<Message>& messages);

}  // namespace zelta::bxe
