// SPDX-License-Identifier: Apache-2.0
#include "sender/ctl/runtime/command_line.h"

#include <gtest/gtest.h>

#include <sstream>

namespace zelta::sender {
namespace {

// Splits on whitespace and builds a null-terminated argv with the program name first, as main
// would receive it.
Y7ctlCommandLine read(const std::string& line) {
  std::vector<std::string> words{"y7ctl"};
  std::istringstream split(line);
  for (std::string word; split >> word;) words.push_back(word);
  std::vector<char*> argv;
  // The pointers point into `words`, which outlives the parse below.
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  // The count excludes the trailing null.
  return read_y7ctl_command_line(static_cast<int>(words.size()), argv.data());
}

TEST(Y7ctlCommandLine, OptionsAreRead) {
  const Y7ctlCommandLine line = read(
      "--bind 0.0.0.0 --port 0 --cycle 1 --modbus 10.0.0.5:1502 --modbus-read-only --allow 10.0.0.7 "
      "--allow 10.0.0.8 plc");
  ASSERT_EQ(line.error, "");
  const Y7ctlOptions& options = line.options;
  EXPECT_EQ(options.action, Y7ctlAction::serve);
  EXPECT_EQ(options.folder, "plc");
  EXPECT_EQ(options.bind, "0.0.0.0");
  EXPECT_EQ(options.port, 0);
  EXPECT_EQ(options.cycle_ms, 1);
  EXPECT_TRUE(options.modbus);
  EXPECT_EQ(options.modbus_address, "10.0.0.5");
  EXPECT_EQ(options.modbus_port, 1502);
  EXPECT_TRUE(options.modbus_read_only);
  EXPECT_EQ(options.allowed.addresses, (std::vector<std::uint32_t>{0x0A000007, 0x0A000008}));
}

TEST(Y7ctlCommandLine, DefaultsAndOtherActions) {
  const Y7ctlOptions serve = read("plc").options;
  EXPECT_EQ(serve.bind, "127.0.0.1");
  EXPECT_EQ(serve.port, 1973);
  EXPECT_EQ(serve.cycle_ms, 10);
  EXPECT_FALSE(serve.modbus);
  // Given only a port, Modbus stays on loopback.
  const Y7ctlOptions modbus = read("--modbus 1502 plc").options;
  EXPECT_EQ(modbus.modbus_address, "127.0.0.1") << "other hosts only when an address is given";
  EXPECT_EQ(modbus.modbus_port, 1502);
  EXPECT_EQ(read("--map plc").options.action, Y7ctlAction::map);
  const Y7ctlCommandLine status = read("--status 10.0.0.5:1974");
  EXPECT_EQ(status.options.action, Y7ctlAction::status);
  EXPECT_EQ(status.options.status_address, "10.0.0.5:1974");
  EXPECT_EQ(read("--help").options.action, Y7ctlAction::help);
  EXPECT_EQ(read("--version").options.action, Y7ctlAction::version);
}

TEST(Y7ctlCommandLine, BadLinesSayWhy) {
  const std::pair<const char*, const char*> cases[] = {
      {"", "no folder given"},
      {"a b", "one folder only"},
      {"--port 65536 plc", "--port takes 0..65535, not 65536"},
      {"--port -1 plc", "--port takes 0..65535, not -1"},
      {"--cycle 0 plc", "--cycle takes 1..60000 milliseconds, not 0"},
      {"--cycle 2.5 plc", "--cycle takes 1..60000 milliseconds, not 2.5"},
      {"--modbus :502 plc", "--modbus takes [ADDRESS:]PORT, not :502"},
      {"--modbus host:x plc", "--modbus takes [ADDRESS:]PORT, not host:x"},
      {"--modbus-read-only plc", "--modbus-read-only needs --modbus"},
      {"--allow everybody plc", "--allow everybody: "},
      {"--status 10.0.0.5 plc", "--status takes no folder"},
      {"--frobnicate plc", "unknown option or missing value: --frobnicate"},
      {"plc --port", "unknown option or missing value: --port"},
  };
  // Matched by prefix, since some errors, such as the one for --allow, go on to give the reason
  // from the address parser.
  for (const auto& [line, error] : cases) {
    const Y7ctlCommandLine read_line = read(line);
    EXPECT_TRUE(read_line.error.starts_with(error)) << "\"" << line << "\" gave \"" << read_line.error << "\"";
  }
}

}  // namespace
}  // namespace zelta::sender
