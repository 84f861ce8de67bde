// SPDX-License-Identifier: Apache-2.0
// What a debug run needs from the window around it and from the
// oscillograph. The window program implements these with a view timer,
// dialogs and a busy cursor; tests implement them with recorders.
#pragma once

#include <string>

namespace zelta::editor {

class DebugSession;

class DebugHost {
 public:
  virtual ~DebugHost() = default;
  // The view's step timer (id 1); starting a running timer restarts it.
  virtual void start_timer(int period_ms) = 0;
  virtual void stop_timer() = 0;
  // Redraws every view of the diagram.
  virtual void redraw() = 0;
  // The save-changes question before a run; false when the user cancels.
  virtual bool save_modified() = 0;
  // The module dialog over SESSION; true when the user chose "Отладка".
  virtual bool ask_module_parameters(DebugSession& session) = 0;
  // The value dialog with TEXT (code page 1251) in its field; true for OK,
  // with TEXT as typed.
  virtual bool ask_input_value(std::string& text) = 0;
  // A wait the user should see, such as a plug-in loading its scheme.
  virtual void set_busy(bool busy) = 0;
  // The diagram's file, for the file field's template; empty when it has none.
  virtual std::string document_path() = 0;
  // Adds TEXT (UTF-8 lines) to the console bar and shows the bar: what a
  // message box has no room for, such as why a plug-in refused a file.
  virtual void console(const std::string& text) = 0;
};

// The oscillograph's calls during a run.
class ScopeFeed {
 public:
  virtual ~ScopeFeed() = default;
  virtual void begin(double steps_per_second) = 0;
  virtual void value(const std::string& name, double value) = 0;
  virtual void next_step() = 0;
  virtual void end() = 0;
};

}  // namespace zelta::editor
