// SPDX-License-Identifier: Apache-2.0
#include "editor/document/undo_history.h"

namespace zelta::editor {

namespace {

template <typename Raw, typename Record>
std::vector<Raw> raw_records(const std::vector<Record>& table) {
  // Converting each editor record to its base drops the derived fields, so a snapshot holds only
  // what a file stores.
  return std::vector<Raw>(table.begin(), table.end());
}

template <typename Record, typename Raw>
std::vector<Record> editor_records(const std::vector<Raw>& table) {
  std::vector<Record> out(table.size());
  // Only the base part is assigned; labels, sizes and selection start from their defaults.
  for (std::size_t i = 0; i < table.size(); ++i) static_cast<Raw&>(out[i]) = table[i];
  return out;
}

template <typename Record, typename Raw>
bool same_records(const std::vector<Record>& a, const std::vector<Raw>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    // Only the file part is compared, so a change of selection or layout size alone counts as no
    // change.
    if (!(static_cast<const Raw&>(a[i]) == b[i])) return false;
  }
  return true;
}

}  // namespace

Snapshot take_snapshot(const Scheme& scheme) {
  return Snapshot{scheme.names,
                  raw_records<BlockRec>(scheme.blocks),
                  raw_records<InputRec>(scheme.inputs),
                  raw_records<ConstRec>(scheme.constants),
                  raw_records<OutputRec>(scheme.outputs),
                  raw_records<TempVarRec>(scheme.temps)};
}

void restore_snapshot(Scheme& scheme, const Snapshot& snapshot) {
  scheme.names = snapshot.names;
  scheme.blocks = editor_records<Block>(snapshot.blocks);
  scheme.inputs = editor_records<Input>(snapshot.inputs);
  scheme.constants = editor_records<Constant>(snapshot.constants);
  scheme.outputs = editor_records<Output>(snapshot.outputs);
  scheme.temps = editor_records<TempVar>(snapshot.temps);
}

bool same_as_snapshot(const Scheme& scheme, const Snapshot& snapshot) {
  return scheme.names == snapshot.names && same_records(scheme.blocks, snapshot.blocks) &&
         same_records(scheme.inputs, snapshot.inputs) && same_records(scheme.constants, snapshot.constants) &&
         same_records(scheme.outputs, snapshot.outputs) && same_records(scheme.temps, snapshot.temps);
}

void UndoHistory::clear() {
  snapshots_.clear();
  current_ = -1;
}

bool UndoHistory::push(const Scheme& scheme) {
  // An unchanged scheme adds no step, so an action that altered nothing leaves the undo history as
  // it was.
  if (current_ >= 0 && same_as_snapshot(scheme, snapshots_[static_cast<std::size_t>(current_)])) return false;
  // Cuts off the redo branch; with an empty history current_ is -1 and the resize leaves it empty.
  snapshots_.resize(static_cast<std::size_t>(current_ + 1));
  snapshots_.push_back(take_snapshot(scheme));
  current_ = static_cast<int>(snapshots_.size()) - 1;
  return true;
}

void UndoHistory::amend(const Scheme& scheme) {
  // With no snapshot yet there is nothing to replace, so the first one is pushed instead.
  if (current_ < 0) {
    push(scheme);
    return;
  }
  snapshots_.resize(static_cast<std::size_t>(current_ + 1));
  // After the resize the current snapshot is the last one, so back() is the one replaced.
  snapshots_.back() = take_snapshot(scheme);
}

const Snapshot* UndoHistory::undo() {
  if (!can_undo()) return nullptr;
  // The index moves before the read, so the snapshot returned is the one before; the caller
  // restores it into the scheme.
  return &snapshots_[static_cast<std::size_t>(--current_)];
}

const Snapshot* UndoHistory::redo() {
  if (!can_redo()) return nullptr;
  return &snapshots_[static_cast<std::size_t>(++current_)];
}

void UndoHistory::drop_before_current() {
  if (current_ <= 0) return;
  // Snapshots after the current one are kept, so redo still works after the cut.
  snapshots_.erase(snapshots_.begin(), snapshots_.begin() + current_);
  current_ = 0;
}

}  // namespace zelta::editor
