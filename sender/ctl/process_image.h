// SPDX-License-Identifier: Apache-2.0
// The values the scan cycle shares with Modbus clients and control requests:
// the inputs written from outside, and what the last cycle published. One lock
// guards it; the cycle takes it only to copy values in and out, so a reader
// never sees half a cycle.
//
// Values are numbers in the units a user reads: BOOL 0 or 1, INT, LREAL, and
// TIME in milliseconds.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "sender/ctl/io_map.h"

namespace zelta::sender {

struct ShapeItem {
  std::string name;            // as the scheme stores it (code page 866)
  std::string type_name;       // as the scheme stores it
  std::optional<IoType> type;  // nothing: a type without a value
};

// The items of the running program and its Modbus map.
struct ProgramShape {
  std::string program;  // "NAME.y7" as MOX.INI names it
  std::vector<ShapeItem> inputs;
  std::vector<ShapeItem> outputs;
  std::vector<ShapeItem> temps;
  IoMap map;  // empty when MOX.INI maps no variable
  // The output pins of each top-level block, in block order: their types,
  // nothing for a pin without a value.
  std::vector<std::vector<std::optional<IoType>>> block_pins;
};

// Values by item index of the running program.
struct PublishedValues {
  std::vector<double> inputs;
  std::vector<double> outputs;
  std::vector<double> temps;
  // The block pins of the shape, one after the other.
  std::vector<double> pins;
};

class ProcessImage {
 public:
  // --- Modbus clients and control requests.

  // Sets the running program's input of that name, held until set again,
  // also across program changes; false when there is no such input.
  bool write_input(std::string_view name, double value);
  // The same for several inputs at once: all reach the same cycle, or none
  // is written when the running program lacks one of them.
  bool write_inputs(const std::vector<std::pair<std::string, double>>& values);

  // Calls reader(const ProgramShape*, const PublishedValues&) under the lock;
  // the shape is null while no program runs.
  template <class Reader>
  void read(Reader&& reader) const {
    std::lock_guard lock(mutex_);
    reader(shape_.get(), published_);
  }

  // --- The scan cycle.

  // A new program runs: the inputs written before are matched to it by name
  // and handed out by the next take_written. Null: no program runs.
  void install(std::shared_ptr<const ProgramShape> shape, PublishedValues first);

  // Appends (input index, value) for every input written since the last call.
  // Cheap when nothing was written.
  void take_written(std::vector<std::pair<int, double>>& written);

  // The values at the end of a cycle; swapped in, so `values` gets the old
  // buffers back to fill next time.
  void publish(PublishedValues& values);

 private:
  bool write_locked(std::string_view name, double value);

  mutable std::mutex mutex_;
  std::shared_ptr<const ProgramShape> shape_;
  PublishedValues published_;
  std::map<std::string, double, std::less<>> written_;  // by input name
  std::vector<std::pair<int, double>> pending_;
  bool any_pending_ = false;
};

}  // namespace zelta::sender
