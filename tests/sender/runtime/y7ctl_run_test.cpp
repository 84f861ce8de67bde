// SPDX-License-Identifier: Apache-2.0
// y7ctl as a soft controller, run as a user runs it: y7send sends a scheme
// with a counter and a timer, a Modbus client on pymodbus (a peer nobody here
// wrote) writes its inputs and reads its outputs, new versions arrive while it
// runs, and it is stopped with SIGTERM.
#include <gtest/gtest.h>
#include <ifaddrs.h>
#include <netinet/in.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <thread>

#include "controller_folder.h"
#include "platform/command_interpreter.h"
#include "tests/core/run_program.h"
#include "tests/sender/background_program.h"

namespace zelta::sender {
namespace {

namespace fs = std::filesystem;
using testing::counter_and_timer;
using testing_support::BackgroundProgram;
using testing_support::bin_dir;
using testing_support::ProgramRun;
using testing_support::run_built;
using testing_support::run_program;

std::string source_dir() {
  const char* dir = std::getenv("ZELTA_SOURCE_DIR");
  return dir ? dir : "";
}

std::uint16_t port_of(const std::string& banner) {
  const std::size_t colon = banner.rfind(':');
  const std::size_t end = banner.find(',', colon == std::string::npos ? 0 : colon);
  if (colon == std::string::npos) return 0;
  return static_cast<std::uint16_t>(std::stoi(banner.substr(colon + 1, end - colon - 1)));
}

// A value of `y7ctl --status`: the text after "what:" on its line.
std::string status_field(const std::string& status, const std::string& what) {
  std::istringstream lines(status);
  for (std::string line; std::getline(lines, line);) {
    if (line.starts_with(what + ":")) return line.substr(line.find_first_not_of(' ', what.size() + 1));
  }
  return "(no " + what + ")";
}

// "ir:3" as modbus_peer.py prints a value read from it: "ir 3".
std::string shown(std::string step) {
  step[step.find(':')] = ' ';
  return step;
}

class Y7ctlRun : public ::testing::Test {
 protected:
  // y7ctl on free ports for the folder "plc", its events in events.log.
  void start(const std::string& options = "") {
    fs::create_directories("plc");
    controller_.emplace(std::vector<std::string>{
        "/bin/sh", "-c",
        "exec " + bin_dir() + "/y7ctl --port 0 --modbus 0 --cycle 5 " + options + " plc 2>>events.log"});
    port_ = port_of(controller_->read_line());
    modbus_port_ = port_of(controller_->read_line());
    ASSERT_NE(port_, 0);
    ASSERT_NE(modbus_port_, 0);
  }

  // y7send ends after 10 s at most, also when the controller went away.
  ProgramRun send(const std::string& file, const std::string& host = "127.0.0.1") {
    return run_built("y7send", {"--to", host + ":" + std::to_string(port_), file},
                     "QT_QPA_PLATFORM=offscreen timeout 10 ");
  }

  // The steps of modbus_peer.py, its output lines and exit status.
  ProgramRun modbus(const std::vector<std::string>& steps) {
    std::string command = "/usr/bin/python3 " +
                          platform::shell_word(source_dir() + "/tests/sender/runtime/modbus_peer.py") + " " +
                          std::to_string(modbus_port_);
    for (const std::string& step : steps) command += " " + platform::shell_word(step);
    return run_program(command + " 2>&1");
  }

  std::string status() { return run_built("y7ctl", {"--status", "127.0.0.1:" + std::to_string(port_)}).out; }

  // Waits until `y7ctl --status` shows the field with the value.
  bool status_shows(const std::string& what, const std::string& value) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < until) {
      if (status_field(status(), what) == value) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
  }

  // "table:address" of each variable, from y7ctl --map.
  std::map<std::string, std::string> addresses() {
    std::map<std::string, std::string> found;
    const ProgramRun run = run_built("y7ctl", {"--map", "plc"});
    std::istringstream lines(run.out);
    std::string line;
    std::getline(lines, line);  // the header
    static const std::map<std::string, std::string> kShort = {
        {"coil", "coil"}, {"discrete", "di"}, {"holding", "hr"}, {"input", "ir"}};
    while (std::getline(lines, line)) {
      std::istringstream words(line);
      std::string table, second, address, name;
      words >> table >> second;
      if (table == "coil") {
        address = second;
      } else {
        words >> address;
      }
      words >> name;
      found[name] = kShort.at(table) + ":" + address;
    }
    return found;
  }

  std::string events() {
    std::ifstream file("events.log");
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  }

  // Ends y7ctl with SIGTERM; its exit status.
  int stop() { return controller_->stop(); }

  testing_support::TempDir dir_;
  std::optional<BackgroundProgram> controller_;
  std::uint16_t port_ = 0;
  std::uint16_t modbus_port_ = 0;
};

// Edges written by the client are counted, and the timer's output rises after
// its PT of real time.
TEST_F(Y7ctlRun, AModbusClientDrivesTheProgramY7sendSent) {
  fs::create_directories("plc");
  fs::copy_file(source_dir() + "/examples/controller/MOX.INI", "plc/MOX.INI");
  start();
  ASSERT_EQ(counter_and_timer("plant").save("plant.y7"), 0);
  const ProgramRun sent = send("plant.y7");
  ASSERT_EQ(sent.exit_code, 0) << sent.out;
  ASSERT_TRUE(status_shows("program", "plant.y7, version 1")) << status() << events();
  EXPECT_EQ(status_field(status(), "state"), "running");

  std::map<std::string, std::string> at = addresses();
  ASSERT_EQ(at.size(), 5u) << run_built("y7ctl", {"--map", "plc"}).out;
  const ProgramRun timer = modbus({at["Start"] + "=1", "wait-" + at["Late"] + "=1"});
  ASSERT_EQ(timer.exit_code, 0) << timer.out;
  EXPECT_GE(std::stoi(timer.out.substr(timer.out.find(' ') + 1)), 45) << "PT is T#50ms: " << timer.out;

  std::vector<std::string> steps;
  for (int i = 0; i < 3; ++i) {
    for (const char* level : {"1", "0"}) {
      steps.push_back(at["Pulse"] + "=" + level);
      steps.push_back("sleep:40");
    }
  }
  steps.push_back(at["Total"]);
  steps.push_back(at["Reached"]);
  steps.push_back(at["Pulse"]);
  const ProgramRun counted = modbus(steps);
  EXPECT_EQ(counted.out,
            shown(at["Total"]) + " = 3\n" + shown(at["Reached"]) + " = 1\n" + shown(at["Pulse"]) + " = 0\n");

  EXPECT_EQ(stop(), 0);
  const std::string log = events();
  EXPECT_NE(log.find("y7ctl: program plant.y7 loaded (version 1)"), std::string::npos) << log;
  EXPECT_NE(log.find("y7ctl: Modbus client 127.0.0.1:"), std::string::npos) << log;
  EXPECT_NE(log.find("y7ctl: stopped, outputs at 0/FALSE"), std::string::npos) << log;
}

// A new version keeps the count and misses no cycle; a broken one is refused
// and the running version goes on.
TEST_F(Y7ctlRun, OnlineChange) {
  fs::create_directories("plc");
  fs::copy_file(source_dir() + "/examples/controller/MOX.INI", "plc/MOX.INI");
  start();
  ASSERT_EQ(counter_and_timer("plant", "3").save("plant.y7"), 0);
  ASSERT_EQ(send("plant.y7").exit_code, 0);
  ASSERT_TRUE(status_shows("program", "plant.y7, version 1")) << status();
  std::map<std::string, std::string> at = addresses();
  const std::string pulse = at["Pulse"];
  const std::string total = at["Total"];
  ASSERT_EQ(modbus({pulse + "=1", "sleep:40", pulse + "=0", "sleep:40", pulse + "=1", "sleep:40", pulse + "=0",
                    "sleep:40", total})
                .out,
            shown(total) + " = 2\n");

  // The time between the two counts is at least the time from the end of the
  // first status request to the start of the second.
  const std::string status_before = status();
  const auto before = std::chrono::steady_clock::now();
  ASSERT_EQ(counter_and_timer("plant", "5", true).save("plant.y7"), 0);
  ASSERT_EQ(send("plant.y7").exit_code, 0);
  // The scheme comes first and runs with the map of the MOX.INI before; the
  // MOX.INI that follows maps its new output too.
  at = addresses();
  ASSERT_EQ(at.count("Running"), 1u);
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (modbus({at["Running"]}).out != shown(at["Running"]) + " = 0\n" && std::chrono::steady_clock::now() < until) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  const auto after = std::chrono::steady_clock::now();
  const std::string status_after = status();
  EXPECT_NE(status_field(status_after, "program"), "plant.y7, version 1") << events();
  // Cycles run on absolute deadlines: unless the machine made some overrun,
  // one cycle per period ran across the change.
  const long long cycles =
      std::stoll(status_field(status_after, "cycles")) - std::stoll(status_field(status_before, "cycles"));
  const long long periods = std::chrono::duration_cast<std::chrono::milliseconds>(after - before).count() / 5;
  if (status_field(status_after, "overruns") == status_field(status_before, "overruns")) {
    EXPECT_GE(cycles, periods - 4) << status_before << status_after;
  }
  EXPECT_EQ(modbus({at["Total"]}).out, shown(at["Total"]) + " = 2\n") << "the count came over";
  EXPECT_EQ(modbus({at["Pulse"] + "=1", "sleep:40", at["Total"], at["Reached"]}).out,
            shown(at["Total"]) + " = 3\n" + shown(at["Reached"]) + " = 0\n")
      << "PV is 5 in version 2";

  const int errors_before = std::stoi(status_field(status(), "load errors"));
  std::ofstream("plant.y7", std::ios::binary) << "no scheme at all";
  send("plant.y7");  // y7send itself may refuse to update MOX.INI from it
  ASSERT_TRUE(status_shows("load errors", std::to_string(errors_before + 1))) << status();
  const std::string refused = status();
  EXPECT_EQ(status_field(refused, "program"), status_field(status_after, "program"));
  EXPECT_NE(status_field(refused, "last error").find("plant.y7 cannot be loaded"), std::string::npos) << refused;
  EXPECT_EQ(modbus({at["Pulse"] + "=0", "sleep:40", at["Pulse"] + "=1", "sleep:40", at["Total"]}).out,
            shown(at["Total"]) + " = 4\n")
      << "version 2 still runs";
  EXPECT_EQ(stop(), 0);
  EXPECT_NE(events().find("program refused: "), std::string::npos) << events();
}

// The map's gaps and the tables the protocol cannot write answer with
// Modbus exceptions; twenty clients at once are served.
TEST_F(Y7ctlRun, ExceptionsAndACrowdOfClients) {
  fs::create_directories("plc");
  ASSERT_EQ(counter_and_timer("plant").save("plc/plant.y7"), 0);
  testing::write_mox_ini("plc", "[a_user]\n on=plant.y7\n kdi_Pulse=coil:4\n kdi_Start=\n kao_Total=ir:9\n");
  start();
  ASSERT_TRUE(status_shows("state", "running")) << status() << events();
  const std::pair<const char*, const char*> cases[] = {
      {"coil:0", "coil 0 = 0\n"}, {"coil:4", "coil 4 = 0\n"},          {"coil:1", "exception 2\n"},
      {"ir:9", "ir 9 = 0\n"},     {"ir:0", "exception 2\n"},           {"hr:0", "exception 2\n"},
      {"di:0", "exception 2\n"},  {"clients:20", "clients 20 read\n"},
  };
  for (const auto& [step, out] : cases) EXPECT_EQ(modbus({step}).out, out) << step;
  EXPECT_EQ(stop(), 0);
}

TEST_F(Y7ctlRun, ReadOnlyModbusRefusesWrites) {
  fs::create_directories("plc");
  ASSERT_EQ(counter_and_timer("plant").save("plc/plant.y7"), 0);
  testing::write_mox_ini("plc", testing::kSampleSection);
  start("--modbus-read-only");
  ASSERT_TRUE(status_shows("state", "running")) << status();
  EXPECT_EQ(modbus({"coil:0=1"}).out, "exception 1\n");
  EXPECT_EQ(modbus({"coil:0"}).out, "coil 0 = 0\n");
  EXPECT_EQ(stop(), 0);
}

// SIGTERM in the middle of a transfer: the folder holds the old file or the
// whole new one, never a part.
TEST_F(Y7ctlRun, SigtermDuringATransferLeavesTheOldFileOrTheWholeNewOne) {
  fs::create_directories("plc");
  std::ofstream("plc/big.bin", std::ios::binary) << "old";
  const std::string big(60 << 20, 'n');
  std::ofstream("big.bin", std::ios::binary) << big;
  start();
  std::thread sender([&] { send("big.bin"); });
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_EQ(stop(), 0);
  sender.join();
  std::ifstream stored("plc/big.bin", std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(stored)), std::istreambuf_iterator<char>());
  EXPECT_TRUE(bytes == "old" || bytes == big) << bytes.size() << " bytes";
  for (const auto& entry : fs::directory_iterator("plc")) EXPECT_EQ(entry.path().filename(), "big.bin");
}

// An address of this machine that is not loopback, for a peer that y7ctl
// must not take for a local one; nothing when the machine has none.
std::optional<std::string> outside_address() {
  ifaddrs* list = nullptr;
  if (::getifaddrs(&list) != 0) return std::nullopt;
  std::optional<std::string> found;
  for (ifaddrs* entry = list; entry && !found; entry = entry->ifa_next) {
    if (!entry->ifa_addr || entry->ifa_addr->sa_family != AF_INET) continue;
    const std::uint32_t address = ntohl(reinterpret_cast<sockaddr_in*>(entry->ifa_addr)->sin_addr.s_addr);
    if ((address >> 24) == 127) continue;
    found = std::to_string(address >> 24) + "." + std::to_string((address >> 16) & 255) + "." +
            std::to_string((address >> 8) & 255) + "." + std::to_string(address & 255);
  }
  ::freeifaddrs(list);
  return found;
}

TEST_F(Y7ctlRun, OnlyAllowedPeersMayWrite) {
  const std::optional<std::string> address = outside_address();
  if (!address) GTEST_SKIP() << "this machine has no address but loopback";
  std::ofstream("note.txt") << "hello";
  start("--bind 0.0.0.0");
  EXPECT_NE(send("note.txt", *address).exit_code, 0);
  EXPECT_FALSE(fs::exists("plc/note.txt"));
  EXPECT_EQ(stop(), 0);

  start("--bind 0.0.0.0 --allow " + *address);
  EXPECT_EQ(send("note.txt", *address).exit_code, 0);
  EXPECT_TRUE(fs::exists("plc/note.txt"));
  EXPECT_EQ(stop(), 0);
}

}  // namespace
}  // namespace zelta::sender
