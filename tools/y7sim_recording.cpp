// SPDX-License-Identifier: Apache-2.0
#include "tools/y7sim_recording.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/code_page.h"

namespace zelta::y7sim {

namespace {

// The smallest period of the editor's debug timer.
constexpr int kMinPeriodMs = 55;
// The label font's line height the channel defaults are counted in.
constexpr int kTextLineHeight = 14;

}  // namespace

// The period is cut to whole milliseconds. For example, 0.1 s gives 100 ms and 10 steps per
// second, and 0.1007 s also gives 100 ms. A period of 55 ms or less, one of 1e9 ms or more, or a
// value that is not finite counts as 55 ms, giving about 18.18 steps per second.
double steps_per_second(double step_seconds) {
  const double ms = step_seconds * 1000;
  const int period = std::isfinite(ms) && ms > kMinPeriodMs && ms < 1e9 ? static_cast<int>(ms) : kMinPeriodMs;
  return 1.0 / (period * 0.001);
}

bool Recording::start(const std::string& sg2_path, const std::string& scheme_path, std::vector<Signal> signals,
                      double step_seconds) {
  signals_ = std::move(signals);
  // The result says whether a channel file was read for the scheme path.
  const bool has_channel_file = scope_.save_load(false, scheme_path.c_str());
  scope_.set_list_size(static_cast<int>(signals_.size()));
  for (std::size_t i = 0; i < signals_.size(); ++i) {
    // shown_names_ runs parallel to signals_ by index. The converted name is used both for the
    // list and for each value in step.
    shown_names_.push_back(stored_to_cp1251(signals_[i].name));
    scope_.set_list_item(static_cast<int>(i), shown_names_.back().c_str(), signals_[i].type.c_str());
  }
  // Without a channel file, every channel gets the defaults and is shown.
  if (!has_channel_file) {
    std::vector<scope::ChannelEntry> entries = scope_.configuration().entries;
    for (scope::ChannelEntry& entry : entries) {
      scope::apply_channel_defaults(entry, kTextLineHeight);
      entry.shown = 1;
    }
    scope_.apply_entries(std::move(entries), -1);
  }
  scope::RecordingOptions options = scope_.configuration().recording;
  options.enabled = 1;
  options.file_name = sg2_path;
  scope_.apply_recording(options);
  scope_.begin(steps_per_second(step_seconds));
  // begin is what creates the file, so success can only be checked after it.
  if (!scope_.recording_active()) {
    std::fprintf(stderr, "y7sim: %s: the signal file cannot be written\n", sg2_path.c_str());
    return false;
  }
  return true;
}

void Recording::step(const shp::Plugin& plugin) {
  for (std::size_t i = 0; i < signals_.size(); ++i) {
    // Values are read after the plug-in's step, then the oscillograph moves to the next step.
    scope_.new_value(shown_names_[i].c_str(), plugin.get_value(signals_[i].name.c_str()));
  }
  scope_.next_step();
}

}  // namespace zelta::y7sim
