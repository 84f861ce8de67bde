// SPDX-License-Identifier: Apache-2.0
#include "plugins/basra/script_file.h"

#include <cstdio>
#include <new>

#include "platform/atomic_file.h"
#include "platform/file_lookup.h"

namespace zelta::basra {

std::string script_file_name(const std::string& name) {
  const std::size_t file_start = platform::file_name_start(name);
  // The search for a dot starts where the file name begins, so a dot in a directory part does not
  // count and ".scr" is still appended.
  return name.find('.', file_start) == std::string::npos ? name + ".scr" : name;
}

std::string prepare_script_text(std::string bytes) {
  for (char& c : bytes) {
    // Carriage returns become blanks, so the text keeps its length.
    if (c == '\r') c = ' ';
  }
  static constexpr char kComment[] = "REM ";
  // The next search starts after the overwritten characters. A "#!" at the very end has only two
  // characters to overwrite and becomes "RE".
  for (std::size_t at = bytes.find("#!"); at != std::string::npos; at = bytes.find("#!", at)) {
    for (std::size_t i = 0; i < 4 && at < bytes.size(); ++i) bytes[at++] = kComment[i];
  }
  return bytes;
}

RunEnd run_script_file(const std::string& name, ScriptEnvironment& env) {
  const std::string file = script_file_name(name);
  // snprintf cuts each message to 511 characters, so a very long file name gives a truncated line.
  char line[512];
  std::snprintf(line, sizeof line, "attempt to open file '%s'\n", file.c_str());
  env.write(line);
  try {
    std::string bytes;
    if (!platform::read_regular_file(platform::find_file_ignoring_case(file), bytes)) {
      std::snprintf(line, sizeof line, "\nBASIC: program open error: %s\n\nBASIC: can not load %s\n\n", file.c_str(),
                    file.c_str());
      env.write(line);
      return RunEnd::kNotLoaded;
    }
    std::snprintf(line, sizeof line, "BASIC: program size: %zu\n", bytes.size());
    env.write(line);
    const std::string text = prepare_script_text(std::move(bytes));
    std::snprintf(line, sizeof line, "BASIC: loaded size: %zu\n", text.size());
    env.write(line);
    return run_script(text, file, env);
  } catch (const std::bad_alloc&) {
    env.write("\nBASIC: memory allocation failure\n");
    return RunEnd::kNotLoaded;
  }
}

}  // namespace zelta::basra
