// SPDX-License-Identifier: Apache-2.0
// A small host that loads scope.so as the editor does, shows the
// oscillograph in a window and feeds it a made-up session, for looking at.
//   scope_host [--cursor] [--idle] [--sheet ID] [--steps N] FOLDER
// --idle ends the session before showing, as after a debug run.
#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>
#include <cstdio>
#include <string>

#include "platform/shared_library.h"
#include "scope/model/osc_file.h"
#include "scope/scope_api.h"

namespace {

template <typename F>
F bind(zelta::platform::LibraryHandle library, const char* name) {
  return reinterpret_cast<F>(zelta::platform::library_export(library, name));
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  bool cursor = false, idle = false;
  int sheet = 0, steps = 120;
  std::string folder = ".";
  // Any argument that is not an option becomes the folder, and a later one replaces an earlier.
  // --sheet and --steps read the next argument with atoi, so text gives 0. An option with nothing
  // after it falls through to the folder branch and is taken as the folder name.
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--cursor")
      cursor = true;
    else if (arg == "--idle")
      idle = true;
    else if (arg == "--sheet" && i + 1 < argc)
      sheet = std::atoi(argv[++i]);
    else if (arg == "--steps" && i + 1 < argc)
      steps = std::atoi(argv[++i]);
    else
      folder = arg;
  }
  // SCOPE_LIBRARY, when set, names the library file to open; otherwise "scope.so" is left to the
  // loader's search.
  const char* library_file = std::getenv("SCOPE_LIBRARY");
  zelta::platform::LibraryHandle library = zelta::platform::open_library(library_file ? library_file : "scope.so");
  if (!library) {
    std::fprintf(stderr, "scope_host: scope.so not loaded\n");
    return 2;
  }
  // The channels to show, as the channel page would have saved them.
  const std::string scheme = folder + "/demo.y7";
  // The .osc must exist before SaveLoadHandle loads the scheme. dirty is set because
  // save_configuration writes only a dirty configuration.
  zelta::scope::Configuration configuration;
  configuration.entries = {{"Level", "REAL", 0, 100, 48, 1},
                           {"Pump", "BOOL", 0, 0, 32, 1},
                           {"Flow", "REAL", -10, 10, 64, 1},
                           {"Alarm", "BOOL", 0, 0, 32, 1},
                           {"Hidden", "INT", 0, 100, 48, 0}};
  configuration.dirty = true;
  zelta::scope::save_configuration(zelta::scope::configuration_file_name(scheme), configuration);

  QMainWindow frame;
  // bar is the parent handed to CreateWindowHandle, and its zero-margin layout lets the
  // oscillograph fill the frame.
  auto* bar = new QWidget;
  auto* layout = new QVBoxLayout(bar);
  layout->setContentsMargins(0, 0, 0, 0);
  frame.setCentralWidget(bar);
  frame.resize(800, 360);
  frame.setWindowTitle("Осциллограф");

  // A null window ends the host with status 1 before any session starts.
  QWidget* window = bind<decltype(&CreateWindowHandle)>(library, "CreateWindowHandle")(bar);
  if (!window) return 1;
  layout->addWidget(window);
  // The first argument 0 loads, as save_load(false, ...) does in the model tests, so this reads
  // the demo.osc just written.
  bind<decltype(&SaveLoadHandle)>(library, "SaveLoadHandle")(0, scheme.c_str());
  const char* names[][2] = {
      {"Level", "REAL"}, {"Pump", "BOOL"}, {"Flow", "REAL"}, {"Alarm", "BOOL"}, {"Hidden", "INT"}};
  // The list is sized first and then filled by position, with the same names and types as the
  // saved entries.
  bind<decltype(&SetListSizeHandle)>(library, "SetListSizeHandle")(5);
  for (int i = 0; i < 5; ++i)
    bind<decltype(&SetListItemHandle)>(library, "SetListItemHandle")(i, names[i][0], names[i][1]);
  bind<decltype(&BeginHandle)>(library, "BeginHandle")(1.0 / 0.055);
  const auto value = bind<decltype(&NewValueNameHandle)>(library, "NewValueNameHandle");
  const auto next = bind<decltype(&NextStepHandle)>(library, "NextStepHandle");
  // Each step sets four values before NextStepHandle closes it. Hidden never gets a value. The
  // BOOL channels take -1 for on and 0 for off: Pump flips every 10 steps and Alarm is on at each
  // multiple of 7.
  for (int s = 0; s < steps; ++s) {
    value("Level", 60 + 50 * std::sin(s / 8.0));
    value("Pump", (s / 10) % 2 ? -1 : 0);
    value("Flow", 8 * std::cos(s / 5.0));
    value("Alarm", s % 7 == 0 ? -1 : 0);
    next();
  }
  // EndHandle runs here only with --idle; it is called again after the event loop in every case.
  if (idle) bind<decltype(&EndHandle)>(library, "EndHandle")();
  // Actions carry the object name "id" followed by their number; this triggers the one named
  // id1003.
  if (cursor) window->findChild<QAction*>("id1003")->trigger();
  frame.show();
  // The sheet's action is triggered 200 ms after the event loop starts, once the frame has been
  // shown.
  if (sheet)
    QTimer::singleShot(200, [window, sheet] { window->findChild<QAction*>("id" + QString::number(sheet))->trigger(); });
  const int status = app.exec();
  bind<decltype(&EndHandle)>(library, "EndHandle")();
  return status;
}
