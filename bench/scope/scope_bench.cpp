// SPDX-License-Identifier: Apache-2.0
// The oscillograph's two hot paths: taking one step's values for many
// channels, and repainting a full screen of full buffers.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <cmath>
#include <string>

#include "scope/model/oscillograph.h"
#include "scope/window/renderer.h"

namespace {

using namespace zelta::scope;

// The model with `count` shown channels, half numbers and half bits.
void show_channels(Oscillograph& scope, int count, int buffer_size) {
  Settings settings;
  settings.buffer_size = buffer_size;
  scope.apply_settings(settings);
  scope.set_list_size(count);
  for (int i = 0; i < count; ++i) {
    scope.set_list_item(i, ("Signal" + std::to_string(i)).c_str(), i % 2 ? "BOOL" : "REAL");
  }
  std::vector<ChannelEntry> entries = scope.configuration().entries;
  for (ChannelEntry& entry : entries) {
    entry.shown = 1;
    entry.height = 48;
    entry.lower = -100;
    entry.upper = 100;
  }
  scope.apply_entries(entries, -1);
}

// One step of 64 channels: a value for each by name, as the host sends them.
void BM_AppendStepTo64Channels(benchmark::State& state) {
  Oscillograph scope;
  show_channels(scope, 64, 32767);
  std::vector<std::string> names;
  for (int i = 0; i < 64; ++i) names.push_back("Signal" + std::to_string(i));
  double value = 0;
  for (auto _ : state) {
    for (const std::string& name : names) scope.new_value(name.c_str(), value);
    value += 1;
  }
  state.SetItemsProcessed(state.iterations() * 64);
}
BENCHMARK(BM_AppendStepTo64Channels);

void BM_RepaintSixteenFullChannels(benchmark::State& state) {
  static int argc = 1;
  static char name[] = "scope_bench";
  static char* argv[] = {name, nullptr};
  qputenv("QT_QPA_PLATFORM", "offscreen");
  // Never destroyed: Qt's own statics go first at exit.
  static QApplication* app = new QApplication(argc, argv);
  benchmark::DoNotOptimize(app);
  Oscillograph scope;
  show_channels(scope, 16, 32767);
  for (int s = 0; s < 32767; ++s) {
    for (int i = 0; i < 16; ++i) {
      scope.new_value(("Signal" + std::to_string(i)).c_str(), i % 2 ? (s / 7) % 2 : 120 * std::sin(s / 9.0));
    }
  }
  QImage image(1920, 1080, QImage::Format_RGB32);
  ViewState view;
  view.cursor_shown = true;
  view.cursor = 20;
  const QFont font = label_font();
  const QPalette palette = QApplication::palette();
  for (auto _ : state) {
    render(image, scope.channels(), scope.settings(), view, font, palette);
    benchmark::DoNotOptimize(image.constBits());
  }
}
BENCHMARK(BM_RepaintSixteenFullChannels)->Unit(benchmark::kMillisecond);

}  // namespace
