// SPDX-License-Identifier: Apache-2.0
// y7test run as a user runs it: 1,000 cases of 100 steps each on the engines'
// bench scheme cut to 5 cells (50 blocks), with runa. Each case sets the
// inputs, runs 100 steps and checks every output at the last one, so every
// step is run and every check is judged. The time is the whole run's.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench/engines/bench_scheme.h"
#include "core/y7_file.h"

namespace {

using namespace zelta;

constexpr int kCells = 5;
constexpr int kCases = 1000;
constexpr int kSteps = 100;

// A check that every finite value passes: the bench measures the runner, not
// the scheme, and the summary line tells that every case really ran.
std::string test_file_text() {
  const char* inputs[] = {"In0", "In1", "In2", "In3", "In4", "In5", "In6", "In7", "Enable"};
  const std::vector<std::string> values = bench::bench_input_texts();
  std::string settings;
  for (std::size_t i = 0; i < values.size(); ++i)
    settings += (i ? ", " : "") + std::string(inputs[i]) + "=" + values[i];
  std::string text = "scheme bench50.y7\nengine runa\nperiod 10ms\n";
  for (int c = 0; c < kCases; ++c) {
    text += "\ncase \"run " + std::to_string(c) + "\"\nstep 0: set " + settings + "\n";
    for (int x = 0; x < kCells; ++x) {
      text += "step " + std::to_string(kSteps - 1) + ": expect X" + std::to_string(x) + "=0 within 1e300\n";
    }
  }
  return text;
}

void y7test_run(benchmark::State& state) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("zelta-bench-y7test-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  Scheme scheme = bench::bench_scheme(kCells);
  if (save_scheme(scheme, (dir / "bench50.y7").string()) != 0) {
    state.SkipWithError("the bench scheme cannot be written");
    return;
  }
  std::ofstream(dir / "bench.y7t") << test_file_text();
  const std::string summary = (dir / "summary.txt").string();
  const std::string command =
      "cd '" + dir.string() + "' && '" ZELTA_BIN_DIR "/y7test' bench.y7t | tail -n 1 > '" + summary + "'";
  for (auto _ : state) {
    if (std::system(command.c_str()) != 0) {
      state.SkipWithError("y7test failed");
      break;
    }
  }
  std::string line;
  std::getline(std::ifstream(summary), line);
  if (line != std::to_string(kCases) + " passed, 0 failed") state.SkipWithError(("y7test said: " + line).c_str());
  std::filesystem::remove_all(dir);
}

BENCHMARK(y7test_run)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

}  // namespace
