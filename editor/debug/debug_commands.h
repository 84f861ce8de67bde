// The debug commands and which editor commands a debug run switches off.
#pragma once

namespace zelta::editor {

inline constexpr int kDebugSchemeCommand = 32808;
inline constexpr int kDebugStepCommand = 32810;
inline constexpr int kDebugStartCommand = 32811;
inline constexpr int kDebugStopCommand = 32812;

// Insert block, insert input/output, new, open, save as, print, print
// preview, printer setup, external programs: none of them while a run holds
// the diagram.
inline constexpr int kCommandsOffDuringRun[] = {32779, 32771, 57600, 57601, 57604, 57607, 57609, 57606, 32806};

struct DebugCommandState {
  bool debug_enabled = false;
  bool debug_checked = false;
  bool step_enabled = false;
  bool start_enabled = false;
  bool stop_enabled = false;
  bool editing_enabled = true;  // the commands of kCommandsOffDuringRun
};

}  // namespace zelta::editor
