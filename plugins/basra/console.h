// SPDX-License-Identifier: Apache-2.0
// The console a script and its commands talk to: a terminal window of its
// own when there is a display, else the controlling terminal, else standard
// error for output and, when standard input is a terminal, that for commands.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace zelta::basra {

constexpr const char* kConsoleTitle = "LUMO-BASIC v1.0";
// Typed lines are cut to this many characters.
constexpr std::size_t kMaxLineLength = 80;

class Console {
 public:
  // A console on these descriptors; an `input` below 0 gives no typed lines.
  // `owned` descriptors are closed with the console; `terminal` is the
  // terminal program that shows it (0 for none), ended with it.
  Console(int input, int output, bool owned, pid_t terminal = 0);
  ~Console();
  Console(const Console&) = delete;
  Console& operator=(const Console&) = delete;

  // Safe from any thread.
  void write(std::string_view text);
  // One line without its line end, at most kMaxLineLength characters;
  // nothing at the end of input or once interrupted.
  std::optional<std::string> read_line();
  // Ends a read in progress and every later one until resume().
  void interrupt();
  void resume();

  int input() const { return input_; }
  int output() const { return output_; }

 private:
  bool wait_readable();

  int input_;
  int output_;
  bool owned_;
  pid_t terminal_;
  int wake_[2] = {-1, -1};  // interrupt() writes here to end a waiting read
  std::mutex write_mutex_;
};

// Opens the console this process can offer (see above).
std::unique_ptr<Console> open_console();

}  // namespace zelta::basra
