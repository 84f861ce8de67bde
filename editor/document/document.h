// SPDX-License-Identifier: Apache-2.0
// The edited diagram with everything that belongs to it: the block types it
// can use, the undo history, and loading and saving as the editor does them.
// Knows nothing of windows: messages go through UserMessages, the signal list
// through SignalList.
#pragma once

#include <string>

#include "editor/document/config.h"
#include "editor/document/prototype_table.h"
#include "editor/document/scheme.h"
#include "editor/document/scheme_file.h"
#include "editor/document/signal_list.h"
#include "editor/document/undo_history.h"
#include "editor/document/user_messages.h"

namespace zelta::editor {

class Document {
 public:
  // Starts with a new, empty diagram and no block types.
  explicit Document(UserMessages& messages, SignalList* signals = nullptr);

  Scheme scheme;
  PrototypeTable prototypes;
  Config config;
  // Set by the debug session while it runs; editing waits for its end.
  bool debug_running = false;

  // What the editor does once at start: reads the configuration, then builds
  // the block types from its library directories, then the program directory.
  void start(const ConfigPlaces& places);

  // Empties the diagram and the history, then takes snapshot 0.
  void new_document();
  // Reads PATH, repairs what no longer matches the block types (one warning
  // each), takes snapshot 0. A file that cannot be read leaves an empty
  // diagram named after the file. False when the file could not be read;
  // RESULT (when given) gets how the read went.
  bool load(const std::string& path, FileRead* result = nullptr);
  // Normalises the diagram and writes it to PATH atomically; the saved state
  // becomes snapshot 0. False (reported, old file kept) when it could not be
  // written.
  bool save(const std::string& path);

  // After every change: a snapshot unless nothing changed.
  void push_snapshot();
  // The diagram as it is now in place of the current snapshot (UndoHistory::amend).
  void amend_snapshot();
  bool can_undo() const { return history_.can_undo(); }
  bool can_redo() const { return history_.can_redo(); }
  bool undo();
  bool redo();
  const UndoHistory& history() const { return history_; }

  bool modified() const { return modified_; }
  // Set once the diagram was read from or written to a file.
  bool loaded() const { return loaded_; }

  UserMessages& messages() { return messages_; }
  void set_signal_list(SignalList* signals) { signals_ = signals; }

 private:
  void repair_after_read();
  void rematch_blocks();
  void publish_signals(int saved);

  UserMessages& messages_;
  SignalList* signals_;
  UndoHistory history_;
  bool modified_ = false;
  bool loaded_ = false;
};

}  // namespace zelta::editor
