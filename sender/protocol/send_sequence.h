// SPDX-License-Identifier: Apache-2.0
// What the send button does: write the algorithm file to the controller, and
// for a Y7 scheme fetch the controller's MOX.INI, record the algorithm in it
// and write it back. Every step is reported through a SendOutput.
#pragma once

#include <atomic>
#include <optional>
#include <string>

#include "sender/protocol/connection.h"

namespace zelta::sender {

// Where the sequence's log lines and message boxes go.
class SendOutput {
 public:
  virtual ~SendOutput() = default;
  // One log entry, ending in "\r\n".
  virtual void log(const std::string& text) = 0;
  virtual void message_box(const std::string& title, const std::string& text) = 0;
};

struct SendRequest {
  std::string algorithm_path;            // as typed; also the name sent to the controller
  std::string address;                   // "HOST" or "HOST:PORT"
  std::uint16_t port = kControllerPort;  // when the address names none
  RetryPolicy policy;
  const std::atomic<bool>* stop = nullptr;  // set to abandon the transfer
};

// The scheme name of a path ending in ".y7" or ".Y7": without its directory
// (up to the last "/" or "\") and extension; nothing for any other file.
std::optional<std::string> algorithm_name(const std::string& path);

// The local copy of the controller's initialisation file, in the working
// directory (an existing file of that name in any letter case is reused).
std::string controller_ini_path();

// Runs the whole sequence; true when every step that applies succeeded. Each
// repetition of a request is logged as it starts ("нет ответа, повтор N из M").
bool run_send_sequence(ProtocolState& state, const SendRequest& request, SendOutput& output);

// Steps of the MOX.INI update before the upload: the file at `path` loses
// what an earlier algorithm left and gains the section of `algorithm`, whose
// scheme is loaded from the working directory. False (with its log line or
// message box) when the file or scheme cannot be read, a type is refused or
// the file cannot be saved; the file is then as it was.
bool rewrite_controller_ini(const std::string& path, const std::string& algorithm, SendOutput& output);

// The MOX.INI part alone, on a connection already made: the file is read from
// the working directory, updated for `algorithm` and written back.
bool update_controller_ini(Connection& connection, const std::string& algorithm, SendOutput& output);

}  // namespace zelta::sender
