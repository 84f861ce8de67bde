// SPDX-License-Identifier: Apache-2.0
// The diagram view on the largest sheet a user can make: 253 blocks spread
// over the grid with about 600 links. Measured: the update after every edit
// (layout, link rebuild, routing) and one full repaint of a 1920 x 1080 view.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <cstdlib>
#include <memory>
#include <string>

#include "editor/document/library.h"
#include "editor/document/prototype_table.h"
#include "editor/view/font.h"
#include "editor/view/painter.h"
#include "editor/view/routing.h"

namespace {

using namespace zelta;

constexpr int kColumns = 11;
constexpr int kRows = 23;
constexpr int kCell = 16;

class Silent : public editor::UserMessages {
 public:
  void show(const std::string&, editor::MessageIcon) override {}
  bool confirm(const std::string&, editor::MessageIcon) override { return false; }
};

// Block (c, r) reads its left neighbour and the block three rows further
// down in the column before; every fourth block has a third input fed by a
// constant. The first column reads scheme inputs; the last feeds outputs.
editor::Scheme full_sheet() {
  Silent messages;
  editor::PrototypeTable table;
  editor::build_prototype_table(table, {}, messages);
  editor::Scheme s;
  s.names.push_back("BENCH");
  const char* types[] = {"ADD", "MUL", "AND", "OR", "MAX", "SUB"};
  for (int i = 0; i < kRows; ++i) editor::add_input(s, "In" + std::to_string(i), "REAL", 1, 3 + 11 * i);
  for (int i = 0; i < 20; ++i) editor::add_constant(s, "=" + std::to_string(i), "REAL", 2, 8 + 11 * i);
  auto index = [](int c, int r) { return c * kRows + r; };
  for (int c = 0; c < kColumns; ++c)
    for (int r = 0; r < kRows && index(c, r) < kMaxBlocks; ++r)
      editor::add_block(s, table, "B" + std::to_string(index(c, r)), types[(c + r) % 6], 14 + 21 * c, 3 + 11 * r);
  for (int c = 0; c < kColumns; ++c)
    for (int r = 0; r < kRows && index(c, r) < kMaxBlocks; ++r) {
      editor::Block& b = s.blocks[index(c, r)];
      const auto from = [&](int cc, int rr) { return SourceRef{0, static_cast<std::uint8_t>(index(cc, rr)), 0}; };
      b.pins[0] = c == 0 ? SourceRef{0, kSourceInput, static_cast<std::uint8_t>(r)} : from(c - 1, r);
      b.pins[1] = c == 0 ? SourceRef{0, kSourceInput, static_cast<std::uint8_t>((r + 3) % kRows)}
                         : from(c - 1, (r + 3) % kRows);
      if (index(c, r) % 4 == 0) {
        b.pins.push_back(SourceRef{0, kSourceConstant, static_cast<std::uint8_t>(r % 20)});
        editor::match_to_prototype(b, s, table);
      }
    }
  for (int i = 0; i < 60; ++i) {
    const int o = editor::add_output(s, "Out" + std::to_string(i), "REAL", 246, 2 + 4 * i);
    s.outputs[o].source = SourceRef{0, static_cast<std::uint8_t>(index(kColumns - 2, i % kRows)), 0};
  }
  return s;
}

void update(benchmark::State& state) {
  editor::Scheme scheme = full_sheet();
  view::Diagram diagram;
  auto router = std::make_unique<view::Router>();
  const view::FontMeasure measure(kCell);
  for (auto _ : state) {
    view::update_diagram(scheme, diagram, *router, measure, kCell);
    benchmark::DoNotOptimize(diagram.links.data());
  }
  int routed = 0;
  for (const view::Link& link : diagram.links) routed += link.routed;
  state.counters["links"] = static_cast<double>(diagram.links.size());
  state.counters["routed"] = routed;
  state.counters["blocks"] = static_cast<double>(scheme.blocks.size());
}
BENCHMARK(update)->Unit(benchmark::kMillisecond);

void repaint(benchmark::State& state) {
  editor::Scheme scheme = full_sheet();
  view::Diagram diagram;
  auto router = std::make_unique<view::Router>();
  view::update_diagram(scheme, diagram, *router, view::FontMeasure(kCell), kCell);
  QImage screen(1920, 1080, QImage::Format_RGB32);
  view::DrawOptions options;
  options.cell = kCell;
  options.grid = true;
  options.area = screen.rect();
  for (auto _ : state) {
    QPainter painter(&screen);
    view::draw_diagram(painter, scheme, diagram, options);
  }
}
BENCHMARK(repaint)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
