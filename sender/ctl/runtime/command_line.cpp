// SPDX-License-Identifier: Apache-2.0
#include "sender/ctl/runtime/command_line.h"

#include <getopt.h>

#include <cstdlib>
#include <string_view>

#include "sender/protocol/datagram.h"

namespace zelta::sender {

const char kY7ctlUsage[] =
    "usage: y7ctl [--bind ADDRESS] [--port N] [--cycle MS] [--modbus [ADDRESS:]PORT [--modbus-read-only]]\n"
    "             [--allow ADDRESS]... DIR\n"
    "       y7ctl --map DIR\n"
    "       y7ctl --status ADDRESS[:PORT]\n"
    "A controller in software: files written to it are stored in DIR, reads are served from DIR,\n"
    "and the program DIR's MOX.INI names in [a_user] runs every --cycle milliseconds (default 10).\n"
    "Defaults: --bind 127.0.0.1 --port 1973; --port 0 takes a free port.\n"
    "--modbus serves the program's variables over Modbus TCP (address 127.0.0.1 unless given).\n"
    "--allow lets that peer write files, force inputs, stop and start; loopback peers always may.\n"
    "--map prints which Modbus address each variable of DIR's MOX.INI [a_user] section has.\n"
    "--status prints the status of the controller at ADDRESS (port 1973 unless given).\n";

namespace {

// Codes 1 to 9 stay clear of 'h' and of '?', which getopt_long returns for an unknown option or a
// missing value, so those fall through to the default case of the switch.
enum Option { kBind = 1, kPort, kCycle, kModbus, kReadOnly, kAllow, kMap, kStatus, kVersion };

// The final all-null entry ends the table as getopt_long requires, and --help returns 'h' so that
// -h and --help share one case.
constexpr option kOptions[] = {
    {"bind", required_argument, nullptr, kBind},
    {"port", required_argument, nullptr, kPort},
    {"cycle", required_argument, nullptr, kCycle},
    {"modbus", required_argument, nullptr, kModbus},
    {"modbus-read-only", no_argument, nullptr, kReadOnly},
    {"allow", required_argument, nullptr, kAllow},
    {"map", no_argument, nullptr, kMap},
    {"status", required_argument, nullptr, kStatus},
    {"help", no_argument, nullptr, 'h'},
    {"version", no_argument, nullptr, kVersion},
    {nullptr, 0, nullptr, 0},
};

// Only plain decimal digits pass: no sign, no spaces. At most nine digits keeps the value below
// 10^9, so it cannot overflow a long before the range check. For example, "65536" parses to 65536
// and then fails the 0..65535 test, while "" and "-1" fail before any digit is added.
bool read_number(std::string_view text, long low, long high, long& value) {
  if (text.empty() || text.size() > 9) return false;
  value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  return value >= low && value <= high;
}

// port is written only on success, so a rejected value leaves the earlier or default port in
// place.
bool read_port(std::string_view text, std::uint16_t& port) {
  long value = 0;
  if (!read_number(text, 0, 65535, value)) return false;
  port = static_cast<std::uint16_t>(value);
  return true;
}

// "PORT" or "ADDRESS:PORT".
bool read_modbus_endpoint(std::string_view text, Y7ctlOptions& options) {
  const std::size_t colon = text.rfind(':');
  if (colon != std::string_view::npos) {
    options.modbus_address = std::string(text.substr(0, colon));
    if (options.modbus_address.empty()) return false;
    text.remove_prefix(colon + 1);
  }
  return read_port(text, options.modbus_port);
}

}  // namespace

// Reads argv in one pass and returns at the first error, leaving the remaining options unread.
// Help and version return at once, before any operand check.
Y7ctlCommandLine read_y7ctl_command_line(int argc, char** argv) {
  Y7ctlCommandLine line;
  Y7ctlOptions& options = line.options;
  bool modbus_options = false;
  ::optind = 0;  // from the start, also when called again
  ::opterr = 0;
  int c = 0;
  // With opterr at 0, getopt_long prints nothing itself; every problem reaches the caller only
  // through line.error.
  while ((c = ::getopt_long(argc, argv, "h", kOptions, nullptr)) != -1) {
    // optarg is null for options that take no value, and those options see empty text.
    const std::string_view value = ::optarg ? ::optarg : "";
    long number = 0;
    switch (c) {
      case kBind: options.bind = std::string(value); break;
      case kPort:
        if (!read_port(value, options.port)) line.error = "--port takes 0..65535, not " + std::string(value);
        break;
      case kCycle:
        // For example, --cycle 0 or --cycle 60001 fails the 1..60000 range, and the error stops
        // the loop before the stored number is used.
        if (!read_number(value, 1, 60'000, number)) {
          line.error = "--cycle takes 1..60000 milliseconds, not " + std::string(value);
        }
        options.cycle_ms = static_cast<int>(number);
        break;
      case kModbus:
        options.modbus = true;
        if (!read_modbus_endpoint(value, options)) {
          line.error = "--modbus takes [ADDRESS:]PORT, not " + std::string(value);
        }
        break;
      case kReadOnly:
        options.modbus_read_only = true;
        // Noted separately because --modbus-read-only may come before --modbus; the check after
        // the loop then works in either order.
        modbus_options = true;
        break;
      case kAllow: {
        // add_allowed returns an empty string when the peer was added and the reason otherwise;
        // each --allow adds one entry.
        const std::string why = add_allowed(options.allowed, value);
        if (!why.empty()) line.error = "--allow " + std::string(value) + ": " + why;
        break;
      }
      case kMap: options.action = Y7ctlAction::map; break;
      case kStatus:
        options.action = Y7ctlAction::status;
        options.status_address = std::string(value);
        break;
      case 'h': options.action = Y7ctlAction::help; return line;
      case kVersion: options.action = Y7ctlAction::version; return line;
      default: line.error = "unknown option or missing value: " + std::string(argv[::optind - 1]); break;
    }
    // The first error ends parsing, so at most one error is reported per command line.
    if (!line.error.empty()) return line;
  }
  if (modbus_options && !options.modbus) {
    line.error = "--modbus-read-only needs --modbus";
    return line;
  }
  // After the loop, optind indexes the first operand, so this count is the number of non-option
  // arguments.
  const int operands = argc - ::optind;
  // --status takes no folder, while --map and serving take exactly one. For example, "y7ctl a b"
  // gives "one folder only".
  if (options.action == Y7ctlAction::status) {
    if (operands != 0) line.error = "--status takes no folder";
    return line;
  }
  if (operands != 1) {
    line.error = operands == 0 ? "no folder given" : "one folder only";
    return line;
  }
  options.folder = argv[::optind];
  return line;
}

}  // namespace zelta::sender
