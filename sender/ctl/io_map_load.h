// SPDX-License-Identifier: Apache-2.0
// The controller's program as its folder holds it: MOX.INI's "[a_user]"
// section, the scheme it names, and the process-image map of the two.
#pragma once

#include <string>
#include <vector>

#include "core/scheme.h"
#include "sender/ctl/io_map.h"

namespace zelta::sender {

struct NamedProgram {
  UserSection section;
  Scheme scheme;     // loaded when `errors` is empty
  std::string path;  // the scheme's file as it was looked for
  std::vector<IoMapError> errors;
  // Nothing is named: MOX.INI is missing or names no program. A controller
  // like that idles; `errors` says why.
  bool nothing_named = false;
};

// MOX.INI and the scheme are found as the controller finds its files: their
// names matched ignoring case.
NamedProgram load_named_program(const std::string& folder);

IoMapResult load_io_map(const std::string& folder);

}  // namespace zelta::sender
