// SPDX-License-Identifier: Apache-2.0
// y7ctl's command line: what to run and how, read with getopt_long.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "sender/ctl/peer_rule.h"

namespace zelta::sender {

enum class Y7ctlAction { serve, map, status, help, version };

struct Y7ctlOptions {
  Y7ctlAction action = Y7ctlAction::serve;
  std::string folder;          // serve, map
  std::string status_address;  // status: ADDRESS[:PORT]
  std::string bind = "127.0.0.1";
  std::uint16_t port = 1973;
  int cycle_ms = 10;
  bool modbus = false;
  std::string modbus_address = "127.0.0.1";
  std::uint16_t modbus_port = 0;
  bool modbus_read_only = false;
  AllowList allowed;
};

struct Y7ctlCommandLine {
  Y7ctlOptions options;
  std::string error;  // empty: the line was understood
};

extern const char kY7ctlUsage[];

Y7ctlCommandLine read_y7ctl_command_line(int argc, char** argv);

}  // namespace zelta::sender
