// SPDX-License-Identifier: Apache-2.0
// Translating an algorithm into a Y7 scheme of AND, OR, MOVE, GE and TON
// blocks (where they stand is scheme_layout.h).
#pragma once

#include <string>
#include <vector>

#include "boolexpr/model/algorithm.h"
#include "boolexpr/model/message.h"
#include "core/scheme.h"

namespace zelta::bxe {

// Most levels of blocks that fit the 256 columns of a diagram with the
// outputs right of the last level.
constexpr int kMaxLevels = 50;

struct Translation {
  bool ok = false;
  // Ordered link table included; each block in a first column by its depth
  // in evaluation order (scheme_layout.h places them for the view).
  Scheme scheme;
  // Per block: 0 for the blocks of the inputs, e + 1 for those of equation e.
  std::vector<int> bands;
  // Equations that drive nothing, and on failure why the scheme could not be
  // made.
  std::vector<Message> messages;
};

// `name` (code page 1251) becomes the scheme's own name.
Translation translate(const Algorithm& algorithm, const std::string& name);

// The stop box of an algorithm that does not fit a scheme.
Message scheme_too_big_message();

// The scheme's name and file for an algorithm file: its stem, and the stem
// with ".y7" in `directory` (empty: the current one).
std::string scheme_name_of(const std::string& algorithm_path);
std::string scheme_path_of(const std::string& algorithm_path, const std::string& directory);

// Writes the translated scheme atomically; false when it cannot be written.
bool write_scheme(const std::string& path, const Scheme& scheme);

}  // namespace zelta::bxe
