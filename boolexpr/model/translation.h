// Translating an algorithm into a Y7 scheme of AND, OR, MOVE, GE and TON
// blocks, laid out by evaluation depth.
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
  Scheme scheme;  // ordered link table included
  // Equations that drive nothing, and on failure why the scheme could not be
  // made.
  std::vector<Message> messages;
};

// `name` (code page 1251) becomes the scheme's own name.
Translation translate(const Algorithm& algorithm, const std::string& name);

// The scheme's name and file for an algorithm file: its stem, and the stem
// with ".y7" in `directory` (empty: the current one).
std::string scheme_name_of(const std::string& algorithm_path);
std::string scheme_path_of(const std::string& algorithm_path, const std::string& directory);

// Writes the translated scheme atomically; false when it cannot be written.
bool write_scheme(const std::string& path, const Scheme& scheme);

}  // namespace zelta::bxe
