// SPDX-License-Identifier: Apache-2.0
// Feeds arbitrary bytes to the stimulus file reader.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "plugins/runa/stimulus_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  zelta::runa::StimulusFile file;
  const auto status = zelta::runa::parse_stimulus(std::string_view(reinterpret_cast<const char*>(data), size), file);
  // A parse reported as successful must have produced at least one block; an empty result with kOk
  // stops the fuzzer.
  if (status == zelta::runa::StimulusStatus::kOk && file.blocks.empty()) __builtin_trap();
  // Blocks must come out in non-decreasing step order, with equal neighbouring steps allowed.
  for (std::size_t i = 1; i < file.blocks.size(); ++i) {
    if (file.blocks[i].step < file.blocks[i - 1].step) __builtin_trap();
  }
  return 0;
}
