// SPDX-License-Identifier: Apache-2.0
// Everything the oscillograph knows, without its window: the signal list the
// host publishes, the channel configuration, the channels, the settings and
// the recording. The library's exports drive one of these.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "scope/model/channel.h"
#include "scope/model/configuration.h"
#include "scope/model/recorder.h"
#include "scope/model/settings.h"

namespace zelta::scope {

// What the window does when the model changes.
class ModelListener {
 public:
  virtual ~ModelListener() = default;
  // The channel list changed: layout and scroll ranges are new, all redrawn.
  virtual void channels_changed() = 0;
  // Values changed: redraw once.
  virtual void values_changed() = 0;
};

class Oscillograph {
 public:
  Oscillograph();

  void set_listener(ModelListener* listener) { listener_ = listener; }
  // Seconds since 1970 for the signal file's header.
  void set_clock(std::function<std::int32_t()> clock) { clock_ = std::move(clock); }

  // The host's function that republishes the signal list; may be null.
  void set_refresh_callback(void (*callback)()) { refresh_ = callback; }
  void refresh() const {
    if (refresh_) refresh_();
  }

  // The signal list, published item by item.
  void set_list_size(int n);
  void set_list_item(int index, const char* name, const char* type);

  // Reads or writes the scheme's channel file; sets the default signal file.
  // False when the path is empty or the file could not be read or written.
  bool save_load(bool save, const char* scheme_path);

  void begin(double rate);
  // Returns the number of channels that took the value.
  int new_value(const char* name, double value);
  void next_step();
  void end();

  // Replaces the configuration entries (the channel page's apply) and
  // rebuilds the channels.
  void apply_entries(std::vector<ChannelEntry> entries, int selection);
  // The recording page's apply.
  void apply_recording(const RecordingOptions& options);
  // The general page's apply: buffers take the new size.
  void apply_settings(const Settings& settings);
  // The menu's toggle of recording in a running session.
  void set_recording_active(bool active);

  const Configuration& configuration() const { return configuration_; }
  const std::vector<Channel>& channels() const { return channels_; }
  const Layout& layout() const { return layout_; }
  const Settings& settings() const { return settings_; }
  Settings& settings() { return settings_; }
  bool running() const { return running_; }
  bool recording_enabled() const { return configuration_.recording.enabled != 0; }
  bool recording_active() const { return recording_active_; }
  const std::string& configuration_path() const { return configuration_path_; }
  const std::string& default_signal_file() const { return default_signal_file_; }
  // The file a recording goes to.
  std::string signal_file() const;
  int outstanding_items() const { return outstanding_; }

 private:
  void merge();
  void rebuild();

  ModelListener* listener_ = nullptr;
  std::function<std::int32_t()> clock_;
  void (*refresh_)() = nullptr;
  std::vector<ChannelEntry> signal_list_;
  int outstanding_ = 0;
  Configuration configuration_;
  std::vector<Channel> channels_;
  // The channels of each name: the host sends every value by name.
  struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view name) const { return std::hash<std::string_view>()(name); }
  };
  std::unordered_map<std::string, std::vector<int>, NameHash, std::equal_to<>> channels_by_name_;
  Layout layout_;
  Settings settings_;
  std::string configuration_path_;
  std::string default_signal_file_;
  bool running_ = false;
  bool recording_active_ = false;
  Recorder recorder_;
};

}  // namespace zelta::scope
