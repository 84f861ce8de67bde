// SPDX-License-Identifier: Apache-2.0
// y7make's reading of a project file, as the run does it: the text list loads
// the file and the project is read from its lines. The time per line must not
// grow with the length of the project, whether it has many short lines or
// one very long one (the list cuts it into pieces of 255 characters).
#include <benchmark/benchmark.h>

#include <fstream>
#include <string>

#include "core/text_list.h"
#include "make/project_file.h"
#include "tests/core/temp_dir.h"

namespace {

using namespace zelta;

void read_project(benchmark::State& state, const std::string& text) {
  testing_support::TempDir dir;
  std::ofstream("PROJECT.B", std::ios::binary) << text;
  for (auto _ : state) {
    TextList lines;
    lines.load("PROJECT.B");
    make::Project project;
    benchmark::DoNotOptimize(make::parse_project(lines, project));
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(text.size()));
}

// N comment lines, then one scheme file.
void BM_CommentLines(benchmark::State& state) {
  std::string text;
  for (std::int64_t i = 0; i < state.range(0); ++i) text += "# a comment line of the project\n";
  read_project(state, text + "[file]\nmotor.y7\n");
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_CommentLines)->RangeMultiplier(4)->Range(10'000, 160'000)->Complexity()->Unit(benchmark::kMillisecond);

// One comment line of N megabytes.
void BM_OneLongLine(benchmark::State& state) {
  read_project(state, "#" + std::string(static_cast<std::size_t>(state.range(0)) << 20, 'x') + "\n");
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_OneLongLine)->RangeMultiplier(4)->Range(1, 16)->Complexity()->Unit(benchmark::kMillisecond);

}  // namespace
