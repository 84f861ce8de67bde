// SPDX-License-Identifier: Apache-2.0
// A debug run on a running controller instead of a simulation: the scheme
// file the host loads must be the program the controller runs; each step
// fetches the values of all its items, and setting an input forces it on the
// controller. Every call answers within about a second, also when the
// controller has gone: results are the plug-in interface's codes (plugins/
// shp/shp.h), and a failure leaves its words in message().
#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "plugins/online/controller_items.h"
#include "sender/protocol/connection.h"
#include "sender/protocol/controller_address.h"

namespace zelta::online {

// A request is sent 4 times, 250 ms apart: a controller that went away stops
// a step for a second at most.
constexpr sender::RetryPolicy kOnlineRetry{250, 3};

// How often a step also asks the status, to notice a new version of the
// program that keeps every item's name and type (its values would look right
// while the sheet shows the old scheme).
constexpr std::chrono::milliseconds kStatusCheckInterval{1000};

class OnlineSession {
 public:
  // PARAMETERS is the controller's address, HOST[:PORT]; empty or null:
  // 127.0.0.1:1973. Nothing is sent until a scheme is loaded.
  explicit OnlineSession(const char* parameters,
                         std::chrono::milliseconds status_check_interval = kStatusCheckInterval);
  OnlineSession(const OnlineSession&) = delete;
  OnlineSession& operator=(const OnlineSession&) = delete;

  // False when the parameters are no address; message() says so.
  bool has_address() const { return address_.port != 0; }

  // Loads the scheme NAME names (its extension replaced by ".y7") and checks
  // with the controller that it runs that very file, then fetches the values.
  // 0, 5 when refused, 7 when the controller does not answer.
  int load(const std::string& name);
  // Fetches the values of every item, and now and then the status. 0, 1 when
  // the controller no longer runs the scheme (another program or another
  // version of it), 7 when it does not answer; the values stay as they were.
  int step();
  // Forces input INDEX to TEXT on the controller. 0, 2, 3..6 when the
  // controller takes no value of the input's type from TEXT, 1, 7.
  int set_input(int index, const char* text);

  // Value text of item INDEX of the table, lumo's text of the value, into a
  // buffer of shp::kValueBufferSize bytes. 0, 1 before a load, 2.
  int write_text(sender::ItemTable table, int index, char* buffer) const;
  // Value text of output pin PIN of top-level block BLOCK, lumo's text of the
  // value, into a buffer of SIZE bytes. The first call after a load or step
  // fetches every block's pins in one request. 0, 1 before a load, 2, 7 when
  // the controller does not answer. A controller that does not tell pin
  // values (an older y7ctl, or a peer it refuses) leaves every pin empty.
  int write_pin_text(int block, int pin, char* buffer, std::size_t size);
  // The value of the input, else output, else temp of that name (as the
  // scheme stores it or in code page 1251) as lumo plots it; 0 when none.
  double value(std::string_view name) const;

  bool loaded() const { return loaded_; }
  // The scheme file loaded.
  const std::string& file() const { return file_; }
  // The controller's cycle period, at least the editor's shortest step.
  double step_seconds() const { return step_seconds_; }
  // Why the last call that failed did; empty after one that succeeded.
  const std::string& message() const { return message_; }

 private:
  enum class Fetch { ok, silent, refused };

  int request(std::uint16_t command, const sender::Bytes& payload, sender::Bytes& answer);
  Fetch fetch_values();
  Fetch check_status();
  Fetch fetch_rest(std::vector<sender::ItemValue>& items);
  int fetch_pins();
  int refuse(int code, std::string message);

  sender::ControllerAddress address_;
  std::string controller_;  // "HOST:PORT" for messages
  sender::ProtocolState protocol_;
  std::unique_ptr<sender::Connection> connection_;

  std::vector<SchemeItem> items_;
  std::vector<double> values_;  // one per item, lumo's units
  std::size_t first_output_ = 0, first_temp_ = 0;
  std::map<std::string, std::size_t, std::less<>> by_name_;
  std::string file_;
  std::uint64_t digest_ = 0;  // of the file's bytes, as loaded
  const std::chrono::milliseconds status_check_interval_;
  std::chrono::steady_clock::time_point next_status_check_;
  // The pins as the controller told them since the last load or step.
  std::vector<std::vector<sender::PinValue>> pins_;
  bool pins_fetched_ = false;
  bool pins_truncated_ = false;  // blocks beyond those told are empty
  int pins_result_ = 0;
  // Until the next load: the controller does not tell pin values.
  bool pins_untold_ = false;
  double step_seconds_ = 0;
  bool loaded_ = false;
  std::string message_;
};

}  // namespace zelta::online
