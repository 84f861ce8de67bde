// SPDX-License-Identifier: Apache-2.0
#include "plugins/basra/console_commands.h"

#include <filesystem>
#include <string_view>

#include "plugins/basra/clock_text.h"

namespace zelta::basra {

// Each help line starts with a line break and a tab, and the text ends with a blank line. The
// words are in upper case, but only their lower-case spellings match in run_commands.
const char* const kHelpText =
    "\n\tEXIT  - выход из программы"
    "\n\tRUN   - запуск скрипта из подкаталога"
    "\n\tSDATE - вывод даты"
    "\n\tSTIME - вывод времени"
    "\n\tCD    - смена текущего подкаталога"
    "\n\tHELP  - эта страничка помощи\n\n";

namespace {

constexpr std::string_view kRunUsage = "RUN   - запуск скрипта из подкаталога\n";

// Strips blanks and tabs at both ends, so "  run x\t" gives "run x". An empty or all-blank line
// gives an empty view.
std::string_view trim(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  const std::size_t last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

// When the current directory cannot be read, the prompt is just ">".
std::string prompt() {
  std::error_code error;
  const std::filesystem::path here = std::filesystem::current_path(error);
  return (error ? std::string() : here.string()) + ">";
}

}  // namespace

void run_commands(ScriptEnvironment& env, const ScriptRunner& run_script) {
  while (!env.stop_requested()) {
    env.write(prompt());
    const std::optional<std::string> line = env.read_line();
    if (!line) break;
    const std::string_view command = trim(*line);
    const std::size_t word_end = command.find_first_of(" \t");
    // For a one-word line, word_end is npos and substr takes the whole command, so "help" gives
    // the word "help" and an empty argument.
    const std::string_view word = command.substr(0, word_end);
    const std::string_view argument = word_end == std::string_view::npos ? "" : trim(command.substr(word_end));
    // Words are compared exactly, so only lower-case spellings select these commands.
    if (word == "exit") break;
    if (word == "run") {
      if (argument.empty()) {
        env.write(kRunUsage);
        continue;
      }
      env.write("run(" + std::string(argument) + ")\n");
      run_script(std::string(argument));
    } else if (word == "sdate") {
      env.write(date_text(env.local_time()));
    } else if (word == "stime") {
      env.write(time_text(env.local_time()));
    } else if (word == "cd") {
      std::error_code error;
      // A failed change of directory is ignored, and a bare "cd" does nothing. The next prompt
      // shows where the console stands.
      if (!argument.empty()) std::filesystem::current_path(std::string(argument), error);
    } else if (word == "help") {
      env.write(kHelpText);
    } else if (!command.empty()) {
      // The line goes to the shell untrimmed, leading blanks included.
      env.run_shell(*line);
    }
  }
  // Printed only when the loop ended by exit or the end of input, not by a stop request.
  if (!env.stop_requested()) env.write("\nTerminated\n");
}

}  // namespace zelta::basra
