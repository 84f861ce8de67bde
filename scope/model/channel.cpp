// SPDX-License-Identifier: Apache-2.0
#include "scope/model/channel.h"

#include <algorithm>

namespace zelta::scope {

// A ring-buffer write: the value goes at write_position, which then wraps to 0 at the capacity, so
// with capacity 3, four appends leave write_position 1, count 3 and total 4.
void append_sample(Channel& channel, double value) {
  if (channel.capacity <= 0) return;
  // resize_buffer leaves write_position equal to the capacity when the buffer is full, so it wraps
  // here before the write.
  if (channel.write_position >= channel.capacity) channel.write_position = 0;
  channel.samples[static_cast<std::size_t>(channel.write_position)] = value;
  if (++channel.write_position >= channel.capacity) channel.write_position = 0;
  if (channel.count < channel.capacity) ++channel.count;
  ++channel.total;
}

// Steps back from the slot before write_position and adds the capacity until the index is valid:
// capacity 4, write_position 1 and back 2 give slot -2, then 2.
double sample_back(const Channel& channel, int back) {
  int slot = channel.write_position - 1 - back;
  while (slot < 0) slot += channel.capacity;
  return channel.samples[static_cast<std::size_t>(slot)];
}

void resize_buffer(Channel& channel, int capacity) {
  if (channel.capacity == capacity && !channel.samples.empty()) return;
  if (capacity <= 0) {
    channel.samples.clear();
    channel.samples.shrink_to_fit();
    channel.capacity = channel.write_position = channel.count = channel.total = 0;
    return;
  }
  const int kept = std::min(channel.count, capacity);
  std::vector<double> samples(static_cast<std::size_t>(capacity), 0.0);
  // Slot i gets the sample kept-1-i steps back, so slot 0 holds the oldest kept sample and the
  // newest lands at kept-1; total is left as it was.
  for (int i = 0; i < kept; ++i) samples[static_cast<std::size_t>(i)] = sample_back(channel, kept - 1 - i);
  channel.samples = std::move(samples);
  channel.capacity = capacity;
  channel.count = kept;
  channel.write_position = kept;
}

void restart(Channel& channel) { channel.count = channel.total = channel.write_position = 0; }

void apply_channel_defaults(ChannelEntry& entry, int text_line_height) {
  entry.shown = 0;
  if (is_digital(entry.type)) {
    entry.height = kDigitalLines * text_line_height;
    return;
  }
  entry.lower = kDefaultLower;
  entry.upper = kDefaultUpper;
  entry.height = kAnalogLines * text_line_height;
}

}  // namespace zelta::scope
