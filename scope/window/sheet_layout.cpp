// SPDX-License-Identifier: Apache-2.0
#include "scope/window/sheet_layout.h"

#include <algorithm>

namespace zelta::scope {

// Recording to file can be toggled only while a session runs with recording enabled. Channel
// parameters are blocked exactly then, and recording parameters whenever any session runs.
MenuState menu_state(bool cursor_shown, bool running, bool recording_enabled, bool recording_active) {
  MenuState state;
  state.cursor_checked = cursor_shown;
  state.record_checked = recording_active;
  state.record_enabled = running && recording_enabled;
  state.channels_enabled = !(running && recording_enabled);
  state.recording_enabled = !running;
  return state;
}

std::vector<Page> sheet_pages(bool running, bool recording_enabled) {
  if (running && recording_enabled) return {Page::kGeneral};
  if (running) return {Page::kChannels, Page::kGeneral};
  return {Page::kChannels, Page::kRecording, Page::kGeneral};
}

// Every list from sheet_pages holds kGeneral, so the fallback always finds it; a running recording
// session asking for kChannels gets tab 0.
int start_tab(const std::vector<Page>& pages, Page wanted) {
  auto found = std::find(pages.begin(), pages.end(), wanted);
  if (found == pages.end()) found = std::find(pages.begin(), pages.end(), Page::kGeneral);
  return static_cast<int>(found - pages.begin());
}

}  // namespace zelta::scope
