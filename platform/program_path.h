// SPDX-License-Identifier: Apache-2.0
// Where the running program lives.
#pragma once

#include <string>

namespace zelta::platform {

// The folder of the running program's file, without a trailing "/" (except
// for "/" itself); empty when it cannot be found.
std::string program_directory();

}  // namespace zelta::platform
