// SPDX-License-Identifier: Apache-2.0
#include "editor/debug/window_debug_host.h"

#include <QAction>
#include <QGuiApplication>

#include "editor/debug/module_dialog.h"
#include "editor/debug/value_dialog.h"

namespace zelta::editor {

WindowDebugHost::WindowDebugHost(QWidget* window, Hooks hooks) : window_(window), hooks_(std::move(hooks)) {
  // Each timeout calls the tick hook; the timer itself holds no run state.
  connect(&timer_, &QTimer::timeout, this, [this] { hooks_.tick(); });
}

// QTimer::start on a running timer stops it and restarts it with the new period.
void WindowDebugHost::start_timer(int period_ms) { timer_.start(period_ms); }

void WindowDebugHost::stop_timer() { timer_.stop(); }

bool WindowDebugHost::ask_module_parameters(DebugSession& session) {
  return editor::ask_module_parameters(window_, session);
}

bool WindowDebugHost::ask_input_value(std::string& text) { return editor::ask_input_value(window_, text); }

void WindowDebugHost::set_busy(bool busy) {
  if (busy) {
    // Qt stacks override cursors, so each set_busy(true) needs its own set_busy(false) before the
    // normal cursor comes back.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  } else {
    QGuiApplication::restoreOverrideCursor();
  }
}

void apply_debug_commands(const DebugCommandState& state, const std::function<QAction*(int)>& action) {
  const auto set = [&](int id, bool enabled) {
    if (QAction* a = action(id)) a->setEnabled(enabled);
  };
  set(kDebugScheme, state.debug_enabled);
  // The debug command is made checkable here, so its check mark can follow state.debug_checked; a
  // window without this action is skipped.
  if (QAction* debug = action(kDebugScheme)) {
    debug->setCheckable(true);
    debug->setChecked(state.debug_checked);
  }
  set(kDebugStep, state.step_enabled);
  set(kDebugStart, state.start_enabled);
  set(kDebugStop, state.stop_enabled);
  // All commands in kCommandsOffDuringRun share the single editing_enabled flag.
  for (int id : kCommandsOffDuringRun) set(id, state.editing_enabled);
}

}  // namespace zelta::editor
