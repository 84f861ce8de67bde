// SPDX-License-Identifier: Apache-2.0
// How long one Modbus read of 32 input registers takes, request to answer,
// from libmodbus clients on loopback: one client alone, and 8 clients on 8
// threads reading at once from the one server thread. Every round trip is
// timed; p50_us and p99_us are over all of them, from all threads.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "tests/sender/modbus/server_on_loopback.h"

namespace {

using namespace zelta;

constexpr int kRegisters = 32;

// 32 INT outputs at input registers 0 to 31.
std::shared_ptr<const sender::ProgramShape> bench_shape() {
  auto shape = std::make_shared<sender::ProgramShape>();
  for (int i = 0; i < kRegisters; ++i) {
    const std::string name = "Out" + std::to_string(i);
    shape->outputs.push_back({name, "INT", sender::IoType::INT});
    sender::IoEntry entry;
    entry.table = sender::IoTable::input_register;
    entry.address = static_cast<std::uint16_t>(i);
    entry.name = name;
    entry.kind = sender::VariableKind::output;
    entry.type = sender::IoType::INT;
    entry.item = i;
    shape->map.entries.push_back(entry);
  }
  return shape;
}

// One server for the whole run, and the round trips of the threads of one
// benchmark run gathered for its percentiles.
struct Bench {
  Bench() : server(image, sender::ModbusServerOptions()) {
    sender::PublishedValues values;
    for (int i = 0; i < kRegisters; ++i) values.outputs.push_back(i * 100);
    image.install(bench_shape(), values);
  }
  sender::ProcessImage image;
  testing_support::ServerOnLoopback server;
  std::mutex mutex;
  std::vector<double> round_trips_us;
  int threads_done = 0;
};

Bench& bench() {
  static Bench shared;
  return shared;
}

double percentile(std::vector<double>& sorted, double fraction) {
  const auto at = static_cast<std::size_t>(fraction * static_cast<double>(sorted.size() - 1));
  return sorted[at];
}

void BM_Read32InputRegisters(benchmark::State& state) {
  Bench& shared = bench();
  if (!shared.server.listening()) {
    state.SkipWithError(shared.server.error().c_str());
    return;
  }
  const testing_support::ModbusClient client = testing_support::connect_client(shared.server.port());
  if (!client) {
    state.SkipWithError("cannot connect");
    return;
  }
  std::vector<double> round_trips_us;
  std::uint16_t words[kRegisters];
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    const int read = modbus_read_input_registers(client.get(), 0, kRegisters, words);
    const auto end = std::chrono::steady_clock::now();
    if (read != kRegisters || words[kRegisters - 1] != (kRegisters - 1) * 100) {
      state.SkipWithError("a read failed");
      break;
    }
    round_trips_us.push_back(std::chrono::duration<double, std::micro>(end - start).count());
  }
  // The last thread to finish reports for all: counters of the threads are
  // summed, and the others report none.
  const std::lock_guard lock(shared.mutex);
  shared.round_trips_us.insert(shared.round_trips_us.end(), round_trips_us.begin(), round_trips_us.end());
  if (++shared.threads_done < state.threads()) return;
  std::sort(shared.round_trips_us.begin(), shared.round_trips_us.end());
  if (!shared.round_trips_us.empty()) {
    state.counters["p50_us"] = percentile(shared.round_trips_us, 0.50);
    state.counters["p99_us"] = percentile(shared.round_trips_us, 0.99);
  }
  shared.round_trips_us.clear();
  shared.threads_done = 0;
}
BENCHMARK(BM_Read32InputRegisters)->Threads(1)->Threads(8)->UseRealTime();

}  // namespace
