// SPDX-License-Identifier: Apache-2.0
// The editor's document at its largest: a diagram of 253 blocks loaded
// through the editor's load path (reading, matching every block to its type,
// snapshot 0), and one undo snapshot pushed after a change.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "editor/document/builtin_types.h"
#include "editor/document/document.h"
#include "editor/document/library.h"
#include "editor/document/scheme_file.h"

namespace {

using namespace zelta;
using namespace zelta::editor;

constexpr int kLibraryTypes = 40;
constexpr int kInputs = 16;
constexpr int kOutputs = 40;

class Quiet : public UserMessages {
 public:
  void show(const std::string&, MessageIcon) override {}
  bool confirm(const std::string&, MessageIcon) override { return true; }
};

// The built-in types and kLibraryTypes more, as a library scan leaves them.
void fill_library(PrototypeTable& table) {
  add_builtin_types(table);
  for (int i = 0; i < kLibraryTypes; ++i) {
    Scheme type;
    type.names = {"LIB" + std::to_string(i)};
    add_input(type, "A", "LREAL", 0, 0);
    add_input(type, "B", "BOOL", 0, 2);
    add_output(type, "Q", "LREAL", 9, 0);
    table.slots[static_cast<std::size_t>(kBuiltinTypeCount + i)] = std::move(type);
    table.last_filled = kBuiltinTypeCount + i;
  }
}

// 253 blocks, a third of them of library types (found late in the table),
// each fed by inputs or earlier blocks, some through temp variables.
Scheme big_diagram(const PrototypeTable& table) {
  static const char* kBuiltins[] = {"ADD", "MUL", "SEL", "AND", "MAX", "GE", "SQRT", "MOVE"};
  Scheme s;
  s.names = {"BIG"};
  for (int i = 0; i < kInputs; ++i) add_input(s, "In" + std::to_string(i), "LREAL", 0, 2 * i);
  for (int b = 0; b < kMaxBlocks; ++b) {
    const std::string type = b % 3 == 0 ? "LIB" + std::to_string(b % kLibraryTypes) : kBuiltins[b % 8];
    const int index = add_block(s, table, "B" + std::to_string(b), type, 10 + b % 200, b % 250);
    for (std::size_t p = 0; p < s.blocks[static_cast<std::size_t>(index)].pins.size(); ++p) {
      SourceRef& pin = s.blocks[static_cast<std::size_t>(index)].pins[p];
      pin = b > 0 && (b + p) % 2 ? SourceRef{0, static_cast<std::uint8_t>((b * 7 + p) % b), 0}
                                 : SourceRef{0, kSourceInput, static_cast<std::uint8_t>((b + p) % kInputs)};
    }
  }
  for (int t = 0; t < 60; ++t) {
    TempVar temp;
    temp.name = find_or_add_name(s, "T" + std::to_string(t));
    temp.type = find_or_add_name(s, "LREAL");
    temp.source = SourceRef{0, static_cast<std::uint8_t>(t * 4), 0};
    s.temps.push_back(temp);
  }
  for (int o = 0; o < kOutputs; ++o) {
    add_output(s, "Out" + std::to_string(o), "LREAL", 250, o);
    s.outputs.back().source = SourceRef{0, static_cast<std::uint8_t>(kMaxBlocks - 1 - o), 0};
  }
  return s;
}

std::string bench_file() {
  return (std::filesystem::temp_directory_path() / ("zelta_editor_bench_" + std::to_string(::getpid()) + ".y7"))
      .string();
}

void BM_LoadLargestDiagram(benchmark::State& state) {
  Quiet quiet;
  Document doc(quiet);
  fill_library(doc.prototypes);
  std::vector<std::uint8_t> bytes;
  if (!scheme_file_bytes(big_diagram(doc.prototypes), bytes)) {
    state.SkipWithError("the diagram does not fit a file");
    return;
  }
  const std::string path = bench_file();
  std::FILE* file = std::fopen(path.c_str(), "wb");
  std::fwrite(bytes.data(), 1, bytes.size(), file);
  std::fclose(file);
  for (auto _ : state) {
    doc.load(path);
    benchmark::DoNotOptimize(doc.scheme.blocks.data());
  }
  if (doc.scheme.blocks.size() != static_cast<std::size_t>(kMaxBlocks)) state.SkipWithError("blocks were lost");
  state.counters["file_bytes"] = static_cast<double>(bytes.size());
  std::filesystem::remove(path);
}
BENCHMARK(BM_LoadLargestDiagram)->Unit(benchmark::kMicrosecond);

void BM_PushSnapshotOfLargestDiagram(benchmark::State& state) {
  PrototypeTable table;
  fill_library(table);
  Scheme s = big_diagram(table);
  UndoHistory history;
  history.push(s);
  Block& last = s.blocks.back();
  for (auto _ : state) {
    ++last.x;  // a change at the far end of the comparison
    history.push(s);
    history.undo();  // keeps the history at two snapshots
  }
}
BENCHMARK(BM_PushSnapshotOfLargestDiagram)->Unit(benchmark::kMicrosecond);

}  // namespace
