// SPDX-License-Identifier: Apache-2.0
// The soft controller's scan cycle at a 1 ms period running the engines'
// bench scheme (250 blocks): how late each cycle starts (p50, p99, max, over
// 10 s) and how many overran; and how long after a changed scheme's last
// datagram has been taken the first cycle of the new version runs.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <random>
#include <thread>

#include "bench/engines/bench_scheme.h"
#include "core/y7_file.h"
#include "platform/realtime.h"
#include "sender/ctl/runtime/controller_runtime.h"
#include "sender/ctl/soft_controller.h"
#include "sender/protocol/file_transfer.h"
#include "tests/core/temp_dir.h"

namespace {

using namespace zelta;

// A controller folder running the bench scheme.
class BenchController {
 public:
  explicit BenchController(std::int64_t period_ns) {
    std::filesystem::create_directory("plc");
    std::ofstream("plc/MOX.INI") << "[a_user]\n on=bench.y7\n";
    bench::save_bench_scheme("plc/bench.y7");
    sender::RuntimeOptions options{"plc", {"plc"}, {}};
    options.cycle.period_ns = period_ns;
    runtime_.emplace(options, [](const std::string&) {});
    platform::lock_memory();
    runtime_->start();
  }
  sender::ControllerRuntime& runtime() { return *runtime_; }

 private:
  testing_support::TempDir folder_;
  std::optional<sender::ControllerRuntime> runtime_;
};

void BM_CycleLatenessAt1ms(benchmark::State& state) {
  for (auto _ : state) {
    BenchController controller(1'000'000);
    std::this_thread::sleep_for(std::chrono::seconds(state.range(0)));
    const sender::CycleReport report = controller.runtime().cycle_report();
    state.counters["cycles"] = static_cast<double>(report.statistics.cycles);
    state.counters["overruns"] = static_cast<double>(report.statistics.overruns);
    state.counters["late_p50_us"] = static_cast<double>(report.lateness_p50_ns) / 1000;
    state.counters["late_p99_us"] = static_cast<double>(report.lateness_p99_ns) / 1000;
    state.counters["late_max_us"] = static_cast<double>(report.lateness_max_ns) / 1000;
    state.counters["work_mean_us"] = static_cast<double>(report.statistics.mean_work_ns()) / 1000;
  }
}
BENCHMARK(BM_CycleLatenessAt1ms)->Arg(10)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

// The controller's transfer side on loopback, telling when each write ended.
class TransferSide {
 public:
  explicit TransferSide(sender::ControllerRuntime& runtime) : controller_("plc", [](const std::string&) {}) {
    socket_.open();
    socket_.bind({0x7F000001, 0});
    controller_.on_written([this, &runtime](const std::string& name) {
      written_ns_ = platform::monotonic_ns();
      runtime.file_written(name);
    });
    thread_ = std::thread([this] { sender::serve(controller_, socket_, stop_); });
  }
  ~TransferSide() {
    stop_ = true;
    thread_.join();
  }
  std::uint16_t port() const { return socket_.local_endpoint().port; }
  std::int64_t written_ns() const { return written_ns_; }

 private:
  platform::UdpSocket socket_;
  sender::SoftController controller_;
  std::atomic<bool> stop_{false};
  std::atomic<std::int64_t> written_ns_{0};
  std::thread thread_;
};

// The period in milliseconds is the argument.
void BM_OnlineChange(benchmark::State& state) {
  const std::int64_t period_ns = state.range(0) * 1'000'000;
  BenchController controller(period_ns);
  TransferSide transfer(controller.runtime());
  // Two versions that differ in their last cell, sent by turns.
  const std::string versions[] = {"bench_a.y7", "bench_b.y7"};
  bench::save_bench_scheme(versions[0]);
  const std::vector<std::uint8_t> fewer = scheme_bytes(bench::bench_scheme(bench::kBenchCells - 1));
  std::ofstream(versions[1], std::ios::binary)
      .write(reinterpret_cast<const char*>(fewer.data()), static_cast<std::streamsize>(fewer.size()));
  sender::ProtocolState protocol;
  std::vector<double> latencies_us;
  int turn = 1;  // the controller runs versions[0] already
  // Each write starts at a random point of the cycle, not right after the
  // boundary at which the version before began.
  std::mt19937 random(7);
  std::uniform_int_distribution<std::int64_t> phase(0, period_ns);
  for (auto _ : state) {
    state.PauseTiming();
    std::this_thread::sleep_for(std::chrono::nanoseconds(phase(random)));
    state.ResumeTiming();
    const std::uint32_t version = controller.runtime().cycle_report().version;
    sender::Connection connection(protocol);
    connection.connect("127.0.0.1", transfer.port());
    if (sender::write_file(connection, versions[turn++ % 2], "bench.y7") <= 0) {
      state.SkipWithError("the write failed");
      break;
    }
    sender::CycleReport report;
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    do {
      std::this_thread::sleep_for(std::chrono::microseconds(100));
      report = controller.runtime().cycle_report();
    } while ((report.version == version || report.version_started_ns == 0) &&
             std::chrono::steady_clock::now() < give_up);
    if (report.version == version) {
      state.SkipWithError("the new version never ran");
      break;
    }
    const double latency_us = static_cast<double>(report.version_started_ns - transfer.written_ns()) / 1000;
    latencies_us.push_back(latency_us);
    state.SetIterationTime(latency_us / 1e6);
  }
  if (latencies_us.empty()) return;
  std::sort(latencies_us.begin(), latencies_us.end());
  state.counters["p50_us"] = latencies_us[latencies_us.size() / 2];
  state.counters["max_us"] = latencies_us.back();
  state.counters["period_us"] = static_cast<double>(period_ns) / 1000;
}
BENCHMARK(BM_OnlineChange)->Arg(1)->Arg(10)->Iterations(50)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The part of an online change spent away from the cycle: loading the
// changed program, and matching what it takes over from the running one.
void BM_LoadAndMatchBenchProgram(benchmark::State& state) {
  testing_support::TempDir folder;
  std::filesystem::create_directory("plc");
  std::ofstream("plc/MOX.INI") << "[a_user]\n on=bench.y7\n";
  bench::save_bench_scheme("plc/bench.y7");
  const sender::ProgramLoad running = sender::load_program("plc", {"plc"});
  for (auto _ : state) {
    sender::ProgramLoad load = sender::load_program("plc", {"plc"});
    benchmark::DoNotOptimize(sender::match_state(*running.program, *load.program));
  }
}
BENCHMARK(BM_LoadAndMatchBenchProgram)->Unit(benchmark::kMicrosecond);

}  // namespace
