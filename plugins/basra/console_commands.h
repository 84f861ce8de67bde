// SPDX-License-Identifier: Apache-2.0
// The console's command loop: a prompt of the current directory and ">",
// then one typed command per line.
#pragma once

#include <functional>
#include <string>

#include "plugins/basra/script_environment.h"

namespace zelta::basra {

// The help text of the `help` command.
extern const char* const kHelpText;

// Runs a script file by name (the `run` command).
using ScriptRunner = std::function<void(const std::string& name)>;

// Reads and runs commands until `exit`, the end of input or a stop request.
void run_commands(ScriptEnvironment& env, const ScriptRunner& run_script);

}  // namespace zelta::basra
