// SPDX-License-Identifier: Apache-2.0
// The editor's window on the largest sheet: opening a file of 253 blocks and
// about 600 links until its first paint is done, one link drag (press on a
// pin, 50 moves each repainted, release with rebuild and routing), and every
// element selected and dragged one cell as a group.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <cstdlib>
#include <memory>

#include "editor/commands/command_ids.h"
#include "editor/document/editing.h"
#include "editor/document/library.h"
#include "editor/document/selection.h"
#include "editor/frame/main_frame.h"
#include "editor/frame/scope_library.h"
#include "editor/frame/zelta_view.h"
#include "platform/program_path.h"

namespace {

using namespace zelta::editor;
using zelta::kSourceInput;
using zelta::SourceRef;

class Quiet : public FrameMessages {
 public:
  void show(const std::string&, MessageIcon) override {}
  bool confirm(const std::string&, MessageIcon) override { return false; }
  SaveChoice ask_save_changes(const std::string&) override { return SaveChoice::discard; }
};

constexpr int kColumns = 11;
constexpr int kRows = 23;

// 253 blocks of two or three inputs in 11 columns: each reads the block
// beside it and one two rows down; the first column reads scheme inputs.
void build_sheet(Document& doc) {
  const char* types[] = {"ADD", "MUL", "MAX", "MIN"};
  for (int r = 0; r < kRows; ++r) insert_item(doc, ItemKind::input, "I" + std::to_string(r), "REAL", 1, 2 + 11 * r);
  for (int c = 0; c < kColumns; ++c) {
    for (int r = 0; r < kRows; ++r) {
      const int b = insert_block(doc, doc.prototypes.find(types[(c + r) % 4]), "", 14 + 21 * c, 2 + 11 * r);
      if (b < 0) return;
      Block& block = doc.scheme.blocks[static_cast<std::size_t>(b)];
      if (r % 3 == 0) apply_block_inputs(doc, static_cast<std::size_t>(b), 3, 0, false);
      const auto feed = [&](int cc, int rr) {
        return cc < 0 ? SourceRef{0, kSourceInput, static_cast<std::uint8_t>(rr)}
                      : SourceRef{0, static_cast<std::uint8_t>(cc * kRows + rr), 0};
      };
      block.pins[0] = feed(c - 1, r);
      block.pins[1] = feed(c - 1, (r + 2) % kRows);
      if (block.pins.size() > 2) block.pins[2] = feed(c - 1, (r + 5) % kRows);
    }
  }
  for (int r = 0; r < kRows; ++r) {
    const int o = insert_item(doc, ItemKind::output, "Q" + std::to_string(r), "REAL", 246, 3 + 11 * r);
    doc.scheme.outputs[static_cast<std::size_t>(o)].source =
        SourceRef{0, static_cast<std::uint8_t>((kColumns - 1) * kRows + r), 0};
  }
}

struct Editor {
  QTemporaryDir dir;
  QSettings settings{dir.filePath("bench.ini"), QSettings::IniFormat};
  Quiet messages;
  ScopeLibrary scope;
  Document doc{messages, &scope};
  std::unique_ptr<CMainFrame> frame;
  QString file;

  Editor() {
    scope.load(zelta::platform::program_directory() + "/../bin/" + kScopeFileName);
    build_prototype_table(doc.prototypes, {}, messages);
    FrameSetup setup;
    setup.settings = &settings;
    setup.messages = &messages;
    setup.scope = &scope;
    setup.config_places = ConfigPlaces{dir.path().toStdString(), dir.path().toStdString()};
    frame = std::make_unique<CMainFrame>(doc, setup);
    frame->resize(1280, 800);
    frame->show();
    build_sheet(doc);
    file = dir.filePath("sheet.y7");
    doc.save(file.toStdString());
  }
};

Editor& editor() {
  static int argc = 1;
  static char name[] = "frame_bench";
  static char* argv[] = {name, nullptr};
  static QApplication app(argc, argv);
  static Editor e;
  return e;
}

void open_until_painted(benchmark::State& state) {
  Editor& e = editor();
  for (auto _ : state) {
    e.frame->openFile(e.file);
    e.frame->view()->viewport()->repaint();
  }
  state.counters["blocks"] = static_cast<double>(e.doc.scheme.blocks.size());
  state.counters["links"] = static_cast<double>(e.frame->diagramEditor().diagram().links.size());
}
BENCHMARK(open_until_painted)->Unit(benchmark::kMillisecond);

// Drags a new link from the first block's output across the view and drops
// it on empty sheet; the release rebuilds and routes the whole sheet.
void link_drag(benchmark::State& state) {
  Editor& e = editor();
  e.frame->openFile(e.file);
  QWidget* sheet = e.frame->view()->viewport();
  const int s = e.frame->view()->cellSize();
  const zelta::view::Cell pin = zelta::view::block_output_cell(e.doc.scheme, e.frame->diagramEditor().diagram(), 0, 0);
  const QPoint from(s * pin.x + s / 2, s * pin.y + s / 2);
  for (auto _ : state) {
    QTest::mousePress(sheet, Qt::LeftButton, {}, from);
    for (int i = 1; i <= 50; ++i) {
      QTest::mouseMove(sheet, from + QPoint(8 * i, 5 * i));
      sheet->repaint();
    }
    QTest::mouseRelease(sheet, Qt::LeftButton, {}, from + QPoint(400, 250));
    sheet->repaint();
  }
  state.counters["links"] = static_cast<double>(e.frame->diagramEditor().diagram().links.size());
}
BENCHMARK(link_drag)->Unit(benchmark::kMillisecond);

// Selects all and drags the whole sheet by one cell, down and back up in
// turn so that it stays on the sheet: press inside a block, one mouse move,
// release with the move, rebuild and routing, then one repaint.
void group_move(benchmark::State& state) {
  Editor& e = editor();
  e.frame->openFile(e.file);
  e.frame->action(kSelectAll)->trigger();
  QWidget* sheet = e.frame->view()->viewport();
  const int s = e.frame->view()->cellSize();
  const Block& first = e.doc.scheme.blocks[0];
  const Output& last = e.doc.scheme.outputs.back();
  const int top = first.y;
  const int last_top = last.y;
  const QPoint inside(s * first.x + s * first.width / 2, s * first.y + s * first.height / 2);
  int step = 1;
  for (auto _ : state) {
    const QPoint from = inside + QPoint(0, s * (first.y - top));
    const QPoint to = from + QPoint(0, s * step);
    QTest::mousePress(sheet, Qt::LeftButton, {}, from);
    QTest::mouseMove(sheet, to);
    QTest::mouseRelease(sheet, Qt::LeftButton, {}, to);
    sheet->repaint();
    const int moved = step > 0 ? 1 : 0;
    if (first.y != top + moved || last.y != last_top + moved) {
      state.SkipWithError("the group did not move");
      break;
    }
    step = -step;
  }
  state.counters["elements"] = static_cast<double>(selected_count(e.doc.scheme));
  state.counters["links"] = static_cast<double>(e.frame->diagramEditor().diagram().links.size());
}
BENCHMARK(group_move)->Unit(benchmark::kMillisecond);

}  // namespace
