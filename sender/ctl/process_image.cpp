// SPDX-License-Identifier: Apache-2.0
#include "sender/ctl/process_image.h"

namespace zelta::sender {

namespace {

int input_index(const ProgramShape& shape, std::string_view name) {
  // Searches from the end, so with duplicate names the last index wins; gives -1 when the name is
  // absent.
  for (std::size_t i = shape.inputs.size(); i-- > 0;) {
    if (shape.inputs[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

}  // namespace

bool ProcessImage::write_input(std::string_view name, double value) {
  std::lock_guard lock(mutex_);
  return write_locked(name, value);
}

bool ProcessImage::write_inputs(const std::vector<std::pair<std::string, double>>& values) {
  std::lock_guard lock(mutex_);
  // Every name is checked under the same lock before any is written, so either all of them reach
  // the same take_written or none does.
  if (!shape_) return false;
  for (const auto& [name, value] : values) {
    if (input_index(*shape_, name) < 0) return false;
  }
  for (const auto& [name, value] : values) write_locked(name, value);
  return true;
}

bool ProcessImage::write_locked(std::string_view name, double value) {
  if (!shape_) return false;
  const int index = input_index(*shape_, name);
  if (index < 0) return false;
  // written_ keeps values by name so install can carry them to a later program; pending_ keeps
  // them by index for the current shape.
  written_.insert_or_assign(std::string(name), value);
  pending_.emplace_back(index, value);
  any_pending_ = true;
  // A client that reads back what it wrote sees it before the next cycle.
  if (static_cast<std::size_t>(index) < published_.inputs.size()) {
    published_.inputs[static_cast<std::size_t>(index)] = value;
  }
  return true;
}

// Pending values are cleared and then rebuilt from written_ by name. Names the new program lacks
// are skipped but stay in written_ for a later program.
void ProcessImage::install(std::shared_ptr<const ProgramShape> shape, PublishedValues first) {
  std::lock_guard lock(mutex_);
  shape_ = std::move(shape);
  published_ = std::move(first);
  pending_.clear();
  any_pending_ = false;
  if (!shape_) return;
  for (const auto& [name, value] : written_) {
    const int index = input_index(*shape_, name);
    if (index < 0) continue;
    pending_.emplace_back(index, value);
    if (static_cast<std::size_t>(index) < published_.inputs.size()) {
      published_.inputs[static_cast<std::size_t>(index)] = value;
    }
  }
  // any_pending_ follows whether pending_ has entries, so take_written can return early without
  // copying anything.
  any_pending_ = !pending_.empty();
}

void ProcessImage::take_written(std::vector<std::pair<int, double>>& written) {
  std::lock_guard lock(mutex_);
  if (!any_pending_) return;
  // Appends to the caller's vector without clearing it.
  written.insert(written.end(), pending_.begin(), pending_.end());
  pending_.clear();
  any_pending_ = false;
}

void ProcessImage::publish(PublishedValues& values) {
  std::lock_guard lock(mutex_);
  // Inputs written during the cycle stay as written until the cycle that
  // takes them publishes.
  for (const auto& [index, value] : pending_) {
    if (static_cast<std::size_t>(index) < values.inputs.size()) values.inputs[static_cast<std::size_t>(index)] = value;
  }
  // The swap gives the caller the previous buffers to refill, so nothing is reallocated.
  std::swap(published_, values);
}

}  // namespace zelta::sender
