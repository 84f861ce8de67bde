// SPDX-License-Identifier: Apache-2.0
// The errors that end a y7make run.
#pragma once

#include <string>

namespace zelta::make {

enum MakeErrorCode : int {
  kBadSection = 1,
  kBadContent = 2,
  kBadY7Name = 3,
  kFileAbsent = 4,
};

struct MakeError {
  int code = 0;
  std::string subject;  // the offending line or file name
};

// "\nERROR 4:File motor.y7 is absent\n": the line a run prints for an error.
std::string make_error_text(const MakeError& error);

}  // namespace zelta::make
