// SPDX-License-Identifier: Apache-2.0
// Loading a script file as the console's `run` does: the file name, the
// loader's messages, and the text made ready for the interpreter.
#pragma once

#include <string>

#include "plugins/basra/basic_interpreter.h"
#include "plugins/basra/script_environment.h"

namespace zelta::basra {

// The file a `run` name opens: ".scr" appended when the file name has no ".".
std::string script_file_name(const std::string& name);

// Carriage returns become blanks, and every "#!" with the two characters
// after it becomes "REM ", so an interpreter line at the top is a comment.
std::string prepare_script_text(std::string bytes);

// Loads the file, printing what the loader reports, and runs it.
RunEnd run_script_file(const std::string& name, ScriptEnvironment& env);

}  // namespace zelta::basra
