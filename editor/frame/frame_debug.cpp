// SPDX-License-Identifier: Apache-2.0
// The main frame's side of the debug session: the session over the view's
// timer, the frame's dialogs and save question, and the oscillograph.
#include <QDockWidget>
#include <QScrollBar>

#include "editor/commands/command_ids.h"
#include "editor/debug/debug_panel.h"
#include "editor/debug/debug_session.h"
#include "editor/debug/scope_feed.h"
#include "editor/debug/window_debug_host.h"
#include "editor/frame/console_view.h"
#include "editor/frame/main_frame.h"
#include "editor/frame/scope_library.h"
#include "editor/frame/zelta_view.h"

namespace zelta::editor {

void CMainFrame::buildDebugSession() {
  // The hooks are positional: redraw the viewport, ask the save question, give the current path,
  // advance the session on a timer tick and refresh, and show console output. Console output first
  // shows and raises the console bar, then appends the text and updates the commands.
  debug_host_ = std::make_unique<WindowDebugHost>(
      this, WindowDebugHost::Hooks{[this] { view_->viewport()->update(); }, [this] { return saveModified(); },
                                   [this] { return doc_.scheme.path; },
                                   [this] {
                                     debug_->timer_tick();
                                     debugChanged();
                                   },
                                   [this](const std::string& text) {
                                     QDockWidget* console_bar = bar(kConsoleBarId);
                                     console_bar->show();
                                     console_bar->raise();
                                     console_->appendText(QString::fromStdString(text));
                                     updateCommands();
                                   }});
  ScopeRunFunctions scope_calls;
  // Without a loaded scope library the feed gets default, empty functions.
  if (setup_.scope && setup_.scope->loaded()) {
    const ScopeFunctions& f = setup_.scope->functions();
    scope_calls = {f.begin, f.new_value_name, f.next_step, f.end};
  }
  scope_feed_ = std::make_unique<ScopeLibraryFeed>(scope_calls);
  // The host and the feed are built first because the session is given references to both.
  debug_ = std::make_unique<DebugSession>(doc_, *debug_host_, *scope_feed_, setup_.program_directory.toStdString());
}

void CMainFrame::debugChanged() {
  // Called after each change to the session, so the view's mode, the step counters and the command
  // states follow it.
  view_->setDebugMode(debug_->active());
  debug_controls_->showSteps(debug_->iteration(), debug_->total_steps());
  updateCommands();
}

}  // namespace zelta::editor
