// SPDX-License-Identifier: Apache-2.0
// A debug run of the diagram: a simulator plug-in bound by file name, started
// on the diagram's file and stepped by command or timer, its value texts shown
// on the diagram and its values fed to the oscillograph. Knows no widgets:
// the window, the dialogs and the timer come in through DebugHost.
#pragma once

#include <string>

#include "editor/debug/debug_commands.h"
#include "editor/debug/debug_host.h"
#include "editor/document/document.h"
#include "plugins/shp/shp_host.h"

namespace zelta::editor {

// The shortest step period the timer runs with.
inline constexpr int kMinStepPeriodMs = 55;

// The timer period for a plug-in step time in seconds: truncated
// milliseconds, at least kMinStepPeriodMs.
int step_period_ms(double step_seconds);

class DebugSession {
 public:
  // Bare module names are looked for in PROGRAM_DIRECTORY.
  DebugSession(Document& document, DebugHost& host, ScopeFeed& scope, std::string program_directory);
  ~DebugSession();
  DebugSession(const DebugSession&) = delete;
  DebugSession& operator=(const DebugSession&) = delete;

  // "Отладка схемы": starts a run, or ends the one going on.
  void toggle();
  // "Шаг".
  void step();
  // "Старт" and "Стоп".
  void run();
  void halt();
  // The step timer fired.
  void timer_tick();
  // A left click that hit input INDEX (-1: none) while a run is going on.
  void enter_input(int index);
  // Ends a run if one is going on: before the diagram is closed or replaced.
  void end_run();
  // A new diagram: the file field starts again from the template.
  void clear_file_field() { file_field_.clear(); }

  bool active() const { return active_; }
  bool running() const { return running_; }
  int period_ms() const { return period_ms_; }
  // Timer steps since the last "Старт", and all steps of this run; both 0
  // when no run is going on.
  int iteration() const { return iteration_; }
  int total_steps() const { return total_steps_; }
  DebugCommandState commands() const;

  // The module dialog's side. Entering it frees the previous module and binds
  // the one last chosen; the index of that module in the list, -1 for none.
  int enter_module_dialog();
  // Frees the bound module and binds entry INDEX of the module list; on
  // success it becomes the last module. Returns the binding result.
  int select_module(int index);
  // The file field as the dialog opens: the last one used, else the
  // template expanded for the diagram (and kept as the last one).
  std::string initial_file_field();
  // "Отладка" in the dialog: keeps the file field and the extra parameters.
  void accept_module_parameters(const std::string& file, const std::string& parameters);
  bool module_bound() const { return plugin_.library != nullptr; }
  const std::string& module_name() const { return module_name_; }
  const std::string& module_version() const { return module_version_; }
  const Config& config() const { return document_.config; }

 private:
  void start_run();
  void free_module();
  // Stops the plug-in and frees the module after a run that could not start.
  void abandon_start();
  void fetch_texts();
  // The value texts of every block's output pins, when the plug-in gives
  // them; otherwise none, so no value of an earlier run stays.
  void fetch_pin_values();
  void fetch_and_feed();
  void stop_timer_if_running();
  // Writes the plug-in's words for its last failure to the console; false
  // when it has none.
  bool console_plugin_message();

  Document& document_;
  DebugHost& host_;
  ScopeFeed& scope_;
  std::string program_directory_;
  shp::Plugin plugin_;
  std::string module_file_;  // the bound module's file, empty when none
  std::string module_name_, module_version_;
  std::string file_field_;
  bool active_ = false;
  bool running_ = false;
  int period_ms_ = kMinStepPeriodMs;
  int iteration_ = 0;
  int total_steps_ = 0;
};

}  // namespace zelta::editor
