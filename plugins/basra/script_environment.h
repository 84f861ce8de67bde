// SPDX-License-Identifier: Apache-2.0
// Everything a running script reaches outside itself: the console, the
// clock, the command interpreter and the simulated scheme. The plug-in
// implements it over its script thread; tests implement it without threads,
// terminals or real time.
#pragma once

#include <ctime>
#include <optional>
#include <string>
#include <string_view>

namespace zelta::basra {

class ScriptEnvironment {
 public:
  virtual ~ScriptEnvironment() = default;

  // Console output, as UTF-8 text with the terminal's escape sequences.
  virtual void write(std::string_view text) = 0;
  // One typed line without its line end; nothing at the end of input or
  // when a stop is requested.
  virtual std::optional<std::string> read_line() = 0;
  // True once the host asks the script and the console to end.
  virtual bool stop_requested() = 0;
  // Runs a command line through the command interpreter on the console.
  virtual void run_shell(const std::string& command) = 0;
  // Pauses the script; a stop request ends the pause early.
  virtual void pause(double seconds) = 0;
  virtual std::tm local_time() = 0;

  // Replaces the simulated scheme by the one of that load name, stepped
  // every `period` seconds; the step handshake starts anew.
  virtual void load_scheme(const std::string& load_name, double period) = 0;
  // Writes or reads the scheme item of that name (an input, else an output,
  // else a temp variable); false or nothing when there is none.
  virtual bool set_item(const std::string& name, double value) = 0;
  virtual std::optional<double> item(const std::string& name) = 0;
  // Waits until `seconds` after the host began stepping; the first wait
  // first waits for the host's first step.
  virtual void wait(double seconds) = 0;
};

}  // namespace zelta::basra
