// SPDX-License-Identifier: Apache-2.0
// PLCopen XML export and import of a 250-block scheme (aim: each under 20 ms).
#include <benchmark/benchmark.h>

#include "editor/document/library.h"
#include "interop/plcopen/export.h"
#include "interop/plcopen/import.h"

namespace {

using namespace zelta;

// 250 blocks in ten columns, each fed by the block before it and an input,
// every tenth block's output on a scheme output.
editor::Scheme big_scheme(const editor::PrototypeTable& types) {
  editor::Scheme s;
  s.names.push_back("Big");
  // Inputs In0 to In24 sit in column 0 at rows 0, 2, … 48.
  for (int i = 0; i < 25; ++i) editor::add_input(s, "In" + std::to_string(i), "INT", 0, 2 * i);
  for (int b = 0; b < 250; ++b) {
    // Blocks with b % 3 == 0 are MAX and the rest ADD; b / 25 picks one of ten columns and b % 25
    // the row. For example, b = 26 is an ADD at x 20, y 6.
    const int index = editor::add_block(s, types, "B" + std::to_string(b), b % 3 ? "ADD" : "MAX", 10 + 10 * (b / 25),
                                        2 + 4 * (b % 25));
    editor::Block& block = s.blocks[static_cast<std::size_t>(index)];
    // Pin 0 chains each block to the one before it; block 0 reads input 0 instead.
    block.pins[0] =
        b ? SourceRef{kLinkDirect, static_cast<std::uint8_t>(b - 1), 0} : SourceRef{kLinkDirect, kSourceInput, 0};
    // Pin 1 reads input b % 25 and is inverted when b % 7 == 0, so block 14 reads In14 inverted.
    block.pins[1] = SourceRef{b % 7 ? kLinkDirect : kLinkInverted, kSourceInput, static_cast<std::uint8_t>(b % 25)};
    // Blocks 9, 19, … 249 feed 25 outputs; block 249 gives Out249 at y 48.
    if (b % 10 == 9) {
      const int o = editor::add_output(s, "Out" + std::to_string(b), "INT", 120, 2 * (b / 10));
      // b is at most 249, so it fits the uint8_t source index.
      s.outputs[static_cast<std::size_t>(o)].source = SourceRef{kLinkDirect, static_cast<std::uint8_t>(b), 0};
    }
  }
  return s;
}

editor::PrototypeTable builtins() {
  editor::PrototypeTable types;
  editor::add_builtin_types(types);
  return types;
}

void BM_Export250Blocks(benchmark::State& state) {
  const editor::PrototypeTable types = builtins();
  const editor::Scheme s = big_scheme(types);
  std::string xml, error;
  for (auto _ : state) {
    // The same xml and error strings are reused in every iteration.
    if (!interop::plcopen::export_project(s, "Big", types, xml, error)) state.SkipWithError(error.c_str());
    benchmark::DoNotOptimize(xml.data());
  }
}
BENCHMARK(BM_Export250Blocks)->Unit(benchmark::kMillisecond);

void BM_Import250Blocks(benchmark::State& state) {
  const editor::PrototypeTable types = builtins();
  std::string xml, error;
  // The XML is built once, before timing starts, so only the import is measured.
  interop::plcopen::export_project(big_scheme(types), "Big", types, xml, error);
  for (auto _ : state) {
    const interop::plcopen::ImportResult result = interop::plcopen::import_project(xml, types);
    // A successful import holds one POU whose scheme has all 250 blocks.
    if (result.pous.size() != 1 || result.pous[0].scheme.blocks.size() != 250) state.SkipWithError("import failed");
    benchmark::DoNotOptimize(result.pous.data());
  }
}
BENCHMARK(BM_Import250Blocks)->Unit(benchmark::kMillisecond);

}  // namespace
