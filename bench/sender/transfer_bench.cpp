// SPDX-License-Identifier: Apache-2.0
// How long a write to the controller takes: 1 MiB to y7ctl on loopback, and
// 64 KiB through a relay that loses 10 % of the datagrams each way.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>
#include <string>

#include "platform/atomic_file.h"
#include "sender/protocol/file_transfer.h"
#include "tests/core/temp_dir.h"
#include "tests/sender/background_program.h"
#include "tests/sender/loopback.h"

namespace {

using namespace zelta;

void write_random_file(const std::string& path, std::size_t size) {
  std::mt19937 random(static_cast<unsigned>(size));
  std::string bytes(size, '\0');
  for (char& byte : bytes) byte = static_cast<char>(random());
  platform::write_file_atomically(path, bytes);
}

// A folder of the bench with a file to send, and y7ctl storing into its
// sub-folder ctl on a free port.
class Y7ctlFolder {
 public:
  Y7ctlFolder(const std::string& file, std::size_t size) {
    write_random_file(file, size);
    const std::string banner = controller_.read_line();
    port_ = static_cast<std::uint16_t>(std::stoi(banner.substr(banner.rfind(':') + 1)));
  }
  std::uint16_t port() const { return port_; }

 private:
  testing_support::TempDir folder_;
  bool made_ = std::filesystem::create_directory("ctl");  // before y7ctl starts
  testing_support::BackgroundProgram controller_{{Y7CTL, "--port", "0", "ctl"}};
  std::uint16_t port_ = 0;
};

void BM_WriteOneMiBToY7ctl(benchmark::State& state) {
  const Y7ctlFolder folder("big.bin", 1 << 20);
  sender::ProtocolState protocol;
  for (auto _ : state) {
    sender::Connection connection(protocol);
    connection.connect("127.0.0.1", folder.port());
    if (sender::write_file(connection, "big.bin", "big.bin") != 1 << 20) state.SkipWithError("the write failed");
  }
  state.SetBytesProcessed(state.iterations() * (1 << 20));
}
BENCHMARK(BM_WriteOneMiBToY7ctl)->Unit(benchmark::kMillisecond)->UseRealTime();

// The repetition period is an argument: the programs use 2000 ms, which would
// make one run take about a minute; the time scales with the period.
void BM_Write64KiBThroughLossyRelay(benchmark::State& state) {
  const Y7ctlFolder folder("data.bin", 64 << 10);
  testing_support::LossyRelay relay(folder.port(), testing_support::RelayFaults{0.10, 0, 0, 11});
  sender::ProtocolState protocol;
  const sender::RetryPolicy policy{static_cast<int>(state.range(0)), 1000};
  for (auto _ : state) {
    sender::Connection connection(protocol, policy);
    connection.connect("127.0.0.1", relay.port());
    if (sender::write_file(connection, "data.bin", "data.bin") != 64 << 10) state.SkipWithError("the write failed");
  }
  state.SetBytesProcessed(state.iterations() * (64 << 10));
}
BENCHMARK(BM_Write64KiBThroughLossyRelay)->Arg(20)->Arg(100)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
