// SPDX-License-Identifier: Apache-2.0
// Whole-diagram snapshots for undo and redo: each holds the name table and
// the five record tables as a file would store them.
#pragma once

#include <vector>

#include "editor/document/scheme.h"

namespace zelta::editor {

struct Snapshot {
  std::vector<std::string> names;
  std::vector<BlockRec> blocks;
  std::vector<InputRec> inputs;
  std::vector<ConstRec> constants;
  std::vector<OutputRec> outputs;
  std::vector<TempVarRec> temps;

  bool operator==(const Snapshot&) const = default;
};

Snapshot take_snapshot(const Scheme& scheme);
// Replaces the scheme's names and tables; what the editor derives for the
// records (pin labels, sizes, selection) starts afresh.
void restore_snapshot(Scheme& scheme, const Snapshot& snapshot);
// Whether the scheme's names and tables equal the snapshot's.
bool same_as_snapshot(const Scheme& scheme, const Snapshot& snapshot);

class UndoHistory {
 public:
  void clear();
  // Appends a snapshot of SCHEME after the current one (dropping any redo
  // branch) unless it equals the current one. True when one was appended.
  bool push(const Scheme& scheme);
  // Puts a snapshot of SCHEME in place of the current one (dropping any redo
  // branch): a change that finishes the one before it, as placing a pasted
  // group finishes the paste, stays one undo step.
  void amend(const Scheme& scheme);
  bool can_undo() const { return current_ > 0; }
  bool can_redo() const { return current_ + 1 < static_cast<int>(snapshots_.size()); }
  // Moves back (forward) one snapshot and returns it; nullptr when it cannot.
  const Snapshot* undo();
  const Snapshot* redo();
  // Makes the current snapshot the first: undo cannot go back past it.
  void drop_before_current();

  int current() const { return current_; }
  int size() const { return static_cast<int>(snapshots_.size()); }

 private:
  std::vector<Snapshot> snapshots_;
  int current_ = -1;
};

}  // namespace zelta::editor
