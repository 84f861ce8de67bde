// SPDX-License-Identifier: Apache-2.0
// Stimulus files (".vis"): which scheme to run, the step period, and blocks of
// input values applied at given steps.
//
//   % a comment            empty lines and lines starting with "%" are comments
//   pump                   the scheme (the extension ".Y7" is added)
//   period = 0.05          the step period in seconds, after "="
//   0:                     the block applied at loading
//   start = 1              an input (any letter case) and its value
//   10:                    the block applied at step 10
//   start = 0
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zelta::runa {

struct StimulusAssignment {
  std::string input;  // compared with the scheme's input names ignoring case
  double value;
};

struct StimulusBlock {
  std::uint32_t step;  // steps after loading; 0 is applied at loading
  std::vector<StimulusAssignment> assignments;
};

struct StimulusFile {
  std::string scheme;
  double period = 0;                  // seconds
  std::vector<StimulusBlock> blocks;  // steps ascending, the first at step 0
};

enum class StimulusStatus {
  kOk,
  kEmpty,        // no scheme line, or no line "0:"
  kFormatError,  // no "=" in the period line, a bad period, a line that is
                 // neither "N:" nor name "=" value, or steps that go back
};

StimulusStatus parse_stimulus(std::string_view text, StimulusFile& file);

}  // namespace zelta::runa
