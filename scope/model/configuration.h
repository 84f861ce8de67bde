// SPDX-License-Identifier: Apache-2.0
// The per-scheme channel configuration: which signals the scheme has, which
// of them are shown and how, and the recording options saved with them.
#pragma once

#include <string>
#include <vector>

#include "scope/model/channel.h"

namespace zelta::scope {

// Block length of a signal file, in steps.
inline constexpr int kDefaultBlockLength = 256;

struct RecordingOptions {
  int enabled = 0;
  std::string file_name;  // empty: the default signal file name
  std::string text;       // a free comment written into the file
  int block_length = kDefaultBlockLength;
};

struct Configuration {
  std::vector<ChannelEntry> entries;
  int selection = -1;  // the row selected in the channel page
  RecordingOptions recording;
  bool dirty = false;
};

// Brings a newly published signal list into the configuration: entries whose
// name and type no longer match a signal go, new names are appended as
// received (hidden). The configuration becomes dirty.
void merge_signal_list(Configuration& configuration, const std::vector<ChannelEntry>& signal_list);

// The channels of the shown entries, in configuration order. A channel of the
// same name and type keeps its samples; every buffer gets the capacity.
std::vector<Channel> rebuild_channels(const std::vector<ChannelEntry>& entries, std::vector<Channel>&& old,
                                      int capacity);

// The layout the window scrolls over.
struct Layout {
  int total_height = 0;     // sum of (height + 5)
  int smallest_height = 0;  // smallest (height + 5); 0 without channels
};

// Space between panels: the frame and the strip below it.
inline constexpr int kPanelExtra = 5;
// Far above what the channel page allows; only a damaged file comes near it.
inline constexpr int kMaxChannelHeight = 10000;

Layout layout_of(const std::vector<Channel>& channels);

}  // namespace zelta::scope
