// SPDX-License-Identifier: Apache-2.0
#include "sender/ctl/status_command.h"

#include <optional>

#include "core/code_page.h"
#include "sender/ctl/file_names.h"
#include "sender/protocol/control_message.h"
#include "sender/protocol/controller_address.h"

namespace zelta::sender {

namespace {

// The program's name comes as MOX.INI holds it, in code page 1251; the load
// error is y7ctl's own text in UTF-8.
std::string shown_program(const std::string& text) { return cp1251_to_utf8(escaped(text)); }

// Converts microseconds to milliseconds with three zero-padded decimals: 12345 gives "12.345 ms"
// and 5 gives "0.005 ms".
std::string milliseconds(std::uint32_t microseconds) {
  char text[32];
  // The longest possible result comes from 4294967295 µs and reads "4294967.295 ms", which fits
  // easily in the 32-byte buffer.
  std::snprintf(text, sizeof text, "%u.%03u ms", microseconds / 1000, microseconds % 1000);
  return text;
}

std::string state_text(ProgramState state) {
  switch (state) {
    case ProgramState::no_program: return "no program";
    case ProgramState::running: return "running";
    case ProgramState::stopped: return "stopped, outputs held at 0";
  }
  // A state byte that no case names falls through the switch to here, so the text is never empty.
  return "unknown";
}

// The labels are padded to one width so the values line up in a column. Every line ends in a
// newline, so status_text's result does too.
std::string line(const char* what, const std::string& value) { return std::string(what) + value + "\n"; }

}  // namespace

std::string status_text(const ControllerStatus& status) {
  // An empty program name reads "none" with no version. A named program is escaped first, then
  // converted, and its version is appended.
  const std::string program =
      status.program.empty() ? "none" : shown_program(status.program) + ", version " + std::to_string(status.version);
  // The lines come in a fixed order. Cycle time puts last, max and mean on one line. last_error is
  // escaped but not converted.
  return line("program:     ", program) + line("state:       ", state_text(status.state)) +
         line("cycles:      ", std::to_string(status.cycles)) + line("period:      ", milliseconds(status.period_us)) +
         line("cycle time:  ", "last " + milliseconds(status.last_cycle_us) + ", max " +
                                   milliseconds(status.max_cycle_us) + ", mean " + milliseconds(status.mean_cycle_us)) +
         line("overruns:    ", std::to_string(status.overruns)) +
         line("load errors: ", std::to_string(status.load_errors)) +
         line("last error:  ", status.last_error.empty() ? "none" : escaped(status.last_error));
}

// A bad address and a failed connect both return 2. Every failure after connecting returns 1.
int print_controller_status(const std::string& address_text, std::FILE* out, std::FILE* err, RetryPolicy policy) {
  // Without ":PORT" the port is kControllerPort. A text that does not split, or one with an empty
  // host such as ":80", is rejected before any socket is opened.
  const std::optional<ControllerAddress> address = split_controller_address(address_text, kControllerPort);
  if (!address || address->host.empty()) {
    std::fprintf(err, "y7ctl: \"%s\" is not ADDRESS[:PORT]\n", escaped(address_text).c_str());
    return 2;
  }
  // A fresh ProtocolState is made for this single request, so its sequence counter starts at 0.
  ProtocolState state;
  Connection connection(state, policy);
  if (!connection.connect(address->host, address->port)) {
    // No newline here, because error_text() already ends in one; every pattern in Connection's
    // format calls ends with "\n".
    std::fprintf(err, "y7ctl: %s", connection.error_text().c_str());
    return 2;
  }
  // The peer is shown by its resolved dotted address, so a host name appears as the address that
  // was actually asked.
  const std::string peer = connection.peer_dotted() + ":" + std::to_string(address->port);
  Bytes message;
  // The status request carries an empty payload, which is the only form is_status_request accepts.
  switch (connection.request(kStatusRequest, {}, message)) {
    case RequestStatus::answered: break;
    case RequestStatus::not_sent:
      std::fprintf(err, "y7ctl: nothing could be sent to %s: %s", peer.c_str(), connection.error_text().c_str());
      return 1;
    // This also covers a controller that answered "busy" in every period, because busy answers are
    // repeated until the repeats run out.
    case RequestStatus::no_answer: std::fprintf(err, "y7ctl: no answer from %s\n", peer.c_str()); return 1;
  }
  // Parsing fails on a wrong length field, leftover bytes, a nonzero count or a state beyond
  // stopped.
  const std::optional<StatusAnswer> answer = parse_status_answer(message);
  if (!answer) {
    std::fprintf(err, "y7ctl: %s answered something other than a status\n", peer.c_str());
    return 1;
  }
  // An answer with a result other than ok has already been checked to be a head alone.
  if (answer->result != ControlResult::ok) {
    std::fprintf(err, "y7ctl: %s answered: %s\n", peer.c_str(), result_text(answer->result).c_str());
    return 1;
  }
  std::fprintf(out, "controller:  %s\n%s", peer.c_str(), status_text(answer->status).c_str());
  return 0;
}

}  // namespace zelta::sender
