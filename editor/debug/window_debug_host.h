// SPDX-License-Identifier: Apache-2.0
// The debug session in a window: the step timer, the dialogs over the
// window, a busy cursor, and the commands' actions kept enabled and checked
// as the run allows.
#pragma once

#include <QObject>
#include <QTimer>
#include <functional>

#include "editor/debug/debug_commands.h"
#include "editor/debug/debug_host.h"

class QAction;
class QWidget;

namespace zelta::editor {

class WindowDebugHost : public QObject, public DebugHost {
  Q_OBJECT

 public:
  struct Hooks {
    std::function<void()> redraw;
    std::function<bool()> save_modified;
    std::function<std::string()> document_path;
    std::function<void()> tick;                       // the timer fired
    std::function<void(const std::string&)> console;  // shows the console bar with the text added
  };
  WindowDebugHost(QWidget* window, Hooks hooks);

  void start_timer(int period_ms) override;
  void stop_timer() override;
  void redraw() override { hooks_.redraw(); }
  bool save_modified() override { return hooks_.save_modified(); }
  bool ask_module_parameters(DebugSession& session) override;
  bool ask_input_value(std::string& text) override;
  void set_busy(bool busy) override;
  std::string document_path() override { return hooks_.document_path(); }
  void console(const std::string& text) override { hooks_.console(text); }

  // The view's timer, for tests to read its period and fire it.
  QTimer& timer() { return timer_; }

 private:
  QWidget* window_;
  Hooks hooks_;
  QTimer timer_;
};

// Enables and checks the debug commands and those a run switches off;
// ACTION finds a command's action (null for one the window lacks).
void apply_debug_commands(const DebugCommandState& state, const std::function<QAction*(int)>& action);

}  // namespace zelta::editor
