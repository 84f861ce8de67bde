// SPDX-License-Identifier: Apache-2.0
// The channels the oscillograph plots: one configuration entry per signal of
// the scheme, and for every shown entry a channel with a ring buffer.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zelta::scope {

// The type name whose signals are drawn and recorded as bits.
inline constexpr std::string_view kDigitalType = "BOOL";

inline bool is_digital(std::string_view type) { return type == kDigitalType; }

// One signal with the user's choices for it.
struct ChannelEntry {
  std::string name;
  std::string type;
  double lower = 0.0;
  double upper = 0.0;
  int height = 0;  // pixels; 0 until the channel page gives the defaults
  int shown = 0;
};

struct Channel {
  std::string name;
  std::string type;
  double lower = 0.0;
  double upper = 0.0;
  int height = 0;
  int capacity = 0;
  int write_position = 0;
  int count = 0;  // valid samples, at most the capacity
  int total = 0;  // samples since the session began
  std::vector<double> samples;
};

void append_sample(Channel& channel, double value);

// Keeps the newest min(count, capacity) samples, oldest in slot 0.
void resize_buffer(Channel& channel, int capacity);

// The sample `back` steps before the newest (0 = the newest); back < count.
double sample_back(const Channel& channel, int back);

// Empties the buffer for a new session; the capacity stays.
void restart(Channel& channel);

// Heights of the defaults, in text lines.
inline constexpr int kDigitalLines = 2;
inline constexpr int kAnalogLines = 3;
inline constexpr double kDefaultLower = 0.0;
inline constexpr double kDefaultUpper = 100.0;

// The channel page's defaults: hidden, 2 text lines for bits, 3 lines and the
// range 0..100 for numbers.
void apply_channel_defaults(ChannelEntry& entry, int text_line_height);

}  // namespace zelta::scope
