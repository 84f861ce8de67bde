// SPDX-License-Identifier: Apache-2.0
#include "scope/model/configuration.h"

#include <algorithm>

namespace zelta::scope {

void merge_signal_list(Configuration& configuration, const std::vector<ChannelEntry>& signal_list) {
  // Matching here needs both name and type, so an entry whose signal changed type is dropped here
  // and then appended below as received.
  std::erase_if(configuration.entries, [&](const ChannelEntry& entry) {
    return std::none_of(signal_list.begin(), signal_list.end(), [&](const ChannelEntry& signal) {
      return signal.name == entry.name && signal.type == entry.type;
    });
  });
  for (const ChannelEntry& signal : signal_list) {
    // Only the name is checked, and the check includes entries just appended, so a name repeated
    // in the list is added once.
    const bool known = std::any_of(configuration.entries.begin(), configuration.entries.end(),
                                   [&](const ChannelEntry& entry) { return entry.name == signal.name; });
    if (!known) configuration.entries.push_back(signal);
  }
  // A selection past the shortened list would point at no row.
  if (configuration.selection >= static_cast<int>(configuration.entries.size())) configuration.selection = -1;
  configuration.dirty = true;
}

std::vector<Channel> rebuild_channels(const std::vector<ChannelEntry>& entries, std::vector<Channel>&& old,
                                      int capacity) {
  std::vector<Channel> channels;
  for (const ChannelEntry& entry : entries) {
    if (!entry.shown) continue;
    // A match is erased from old so that two entries cannot take the same buffer; old channels
    // that nothing matched go away with old.
    const auto reused = std::find_if(old.begin(), old.end(), [&](const Channel& channel) {
      return channel.name == entry.name && channel.type == entry.type;
    });
    Channel channel;
    if (reused != old.end()) {
      channel = std::move(*reused);
      old.erase(reused);
    } else {
      channel.name = entry.name;
      channel.type = entry.type;
    }
    channel.lower = entry.lower;
    channel.upper = entry.upper;
    // Heights from a damaged channel file must not overflow the layout.
    channel.height = std::clamp(entry.height, 0, kMaxChannelHeight);
    // The buffer keeps its newest samples when the capacity changes.
    resize_buffer(channel, capacity);
    channels.push_back(std::move(channel));
  }
  return channels;
}

Layout layout_of(const std::vector<Channel>& channels) {
  Layout layout;
  for (const Channel& channel : channels) {
    // Heights 40 and 60 give total_height 110 and smallest_height 45.
    layout.total_height += channel.height + kPanelExtra;
    const int panel = channel.height + kPanelExtra;
    if (layout.smallest_height == 0 || panel < layout.smallest_height) layout.smallest_height = panel;
  }
  return layout;
}

}  // namespace zelta::scope
