// SPDX-License-Identifier: Apache-2.0
// Which editor commands a debug run switches off, and the state of the
// debug commands themselves.
#pragma once

#include "editor/commands/command_ids.h"

namespace zelta::editor {

// Insert block, insert input/output, new, open, save as, print, print
// preview, printer setup, external programs: none of them while a run holds
// the diagram.
inline constexpr int kCommandsOffDuringRun[] = {kInsertBlock,      kInsertItem,     kFileNew,
                                                kFileOpen,         kFileSaveAs,     kFilePrint,
                                                kFilePrintPreview, kFilePrintSetup, kExternalPrograms};

struct DebugCommandState {
  bool debug_enabled = false;
  bool debug_checked = false;
  bool step_enabled = false;
  bool start_enabled = false;
  bool stop_enabled = false;
  bool editing_enabled = true;  // the commands of kCommandsOffDuringRun
};

}  // namespace zelta::editor
