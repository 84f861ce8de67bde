// SPDX-License-Identifier: Apache-2.0
#include "scope/model/oscillograph.h"

#include <ctime>

#include "scope/model/osc_file.h"

namespace zelta::scope {

// The default clock takes the system time in seconds, narrowed to int32.
Oscillograph::Oscillograph() : clock_([] { return static_cast<std::int32_t>(std::time(nullptr)); }) {}

void Oscillograph::set_list_size(int n) {
  // A new list replaces any list that was only partly received; outstanding_ counts the items
  // still expected.
  signal_list_.assign(static_cast<std::size_t>(n > 0 ? n : 0), ChannelEntry());
  outstanding_ = n > 0 ? n : 0;
  // A size of zero or less merges an empty list at once, which removes every configuration entry.
  if (n <= 0) merge();
}

void Oscillograph::set_list_item(int index, const char* name, const char* type) {
  // Items out of range, or items that arrive after the list is complete, are ignored; a repeated
  // index still counts, so the merge runs after n accepted calls.
  if (index < 0 || index >= static_cast<int>(signal_list_.size()) || outstanding_ == 0) return;
  ChannelEntry& entry = signal_list_[static_cast<std::size_t>(index)];
  entry.name = name ? name : "";
  entry.type = type ? type : "";
  if (--outstanding_ == 0) merge();
}

void Oscillograph::merge() {
  merge_signal_list(configuration_, signal_list_);
  // The received list is dropped once it is merged; outstanding_ is 0, so further items are
  // ignored until the next set_list_size.
  signal_list_.clear();
  rebuild();
}

void Oscillograph::rebuild() {
  channels_ = rebuild_channels(configuration_.entries, std::move(channels_), settings_.buffer_size);
  channels_by_name_.clear();
  // Several channels can share a name when their types differ, so each name maps to a list of
  // indices into channels_, and new_value passes those same indices to the recorder.
  for (std::size_t i = 0; i < channels_.size(); ++i)
    channels_by_name_[channels_[i].name].push_back(static_cast<int>(i));
  layout_ = layout_of(channels_);
  if (listener_) listener_->channels_changed();
}

bool Oscillograph::save_load(bool save, const char* scheme_path) {
  // For a null or empty path both stored paths are left as they were.
  if (!scheme_path || !*scheme_path) return false;
  configuration_path_ = configuration_file_name(scheme_path);
  default_signal_file_ = with_extension(scheme_path, "sg2");
  return save ? save_configuration(configuration_path_, configuration_)
              : load_configuration(configuration_path_, configuration_);
}

std::string Oscillograph::signal_file() const {
  return configuration_.recording.file_name.empty() ? default_signal_file_ : configuration_.recording.file_name;
}

void Oscillograph::begin(double rate) {
  for (Channel& channel : channels_) restart(channel);
  recording_active_ = recording_enabled();
  running_ = true;
  if (recording_active_) {
    // A file that cannot be made leaves the session without a recording.
    recording_active_ = recorder_.begin(signal_file(), rate, channels_, configuration_.recording.text,
                                        configuration_.recording.block_length, clock_());
  }
  if (listener_) listener_->channels_changed();
}

int Oscillograph::new_value(const char* name, double value) {
  if (!name) return 0;
  // The transparent NameHash and std::equal_to<> let the lookup use a string_view without building
  // a std::string for every value.
  const auto found = channels_by_name_.find(std::string_view(name));
  if (found == channels_by_name_.end()) return 0;
  for (int i : found->second) {
    append_sample(channels_[static_cast<std::size_t>(i)], value);
    if (recording_active_) recorder_.value(i, value);
  }
  // Zero for a null or unknown name; otherwise one for each channel of that name.
  return static_cast<int>(found->second.size());
}

void Oscillograph::next_step() {
  if (recording_active_) recorder_.next_step();
  if (listener_) listener_->values_changed();
}

void Oscillograph::end() {
  // The recorder is ended even when no recording ran or recording was switched off during the
  // session.
  recorder_.end();
  running_ = false;
  recording_active_ = false;
}

void Oscillograph::apply_entries(std::vector<ChannelEntry> entries, int selection) {
  configuration_.entries = std::move(entries);
  configuration_.selection = selection;
  // The change stays in memory until save_load writes it.
  configuration_.dirty = true;
  rebuild();
}

void Oscillograph::apply_recording(const RecordingOptions& options) {
  configuration_.recording = options;
  recording_active_ = options.enabled != 0;
  configuration_.dirty = true;
}

void Oscillograph::apply_settings(const Settings& settings) {
  settings_ = settings;
  // Resizing keeps each channel's newest samples, so a running session keeps its history.
  for (Channel& channel : channels_) resize_buffer(channel, settings_.buffer_size);
  layout_ = layout_of(channels_);
  if (listener_) listener_->channels_changed();
}

void Oscillograph::set_recording_active(bool active) {
  // Only the file opened at the session's start can take values.
  recording_active_ = active && recorder_.active();
}

}  // namespace zelta::scope
