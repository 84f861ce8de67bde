// SPDX-License-Identifier: Apache-2.0
// Records a session's channels into a signal file, block by block.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "scope/model/channel.h"
#include "scope/model/sg2_format.h"

namespace zelta::scope {

class Recorder {
 public:
  // Creates the file (replacing an old one) with the header, the records and
  // the descriptors of the channels. False when it cannot be written: then
  // nothing is recorded.
  bool begin(const std::string& path, double rate, const std::vector<Channel>& channels, const std::string& text,
             int block_length, std::int32_t created);

  // A value of channel `index` (its place in the channel list) for this step.
  void value(int index, double value);

  // Ends the step; a full block goes to the file.
  void next_step();

  // Writes the partly filled block and releases everything.
  void end();

  bool active() const { return active_; }
  int bytes_per_step() const { return bytes_per_step_; }

 private:
  struct Slot {
    bool digital = false;
    int descriptor = 0;  // index into analogs_ or digitals_
  };

  void flush();

  bool active_ = false;
  std::string path_;
  std::int32_t file_size_ = 0;
  sg2::Header header_;
  int block_length_ = 0;
  int bytes_per_step_ = 0;
  int step_ = 0;
  std::uint16_t block_number_ = 0;
  std::string steps_;
  std::vector<Slot> slots_;
  std::vector<sg2::Analog> analogs_;
  std::vector<sg2::Digital> digitals_;
};

}  // namespace zelta::scope
