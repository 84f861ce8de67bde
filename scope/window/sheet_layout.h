// SPDX-License-Identifier: Apache-2.0
// Which menu items are usable and which pages the property sheet holds, by
// the state of the session.
#pragma once

#include <vector>

namespace zelta::scope {

enum class Page { kChannels, kRecording, kGeneral };

struct MenuState {
  bool cursor_checked = false;
  bool record_checked = false;
  bool record_enabled = false;
  bool channels_enabled = false;
  bool recording_enabled = false;
};

MenuState menu_state(bool cursor_shown, bool running, bool recording_enabled, bool recording_active);

// The pages of the sheet: only the general page while a recording session
// runs; without the recording page while any session runs.
std::vector<Page> sheet_pages(bool running, bool recording_enabled);

// The tab to open for a menu's page, or the general page when that page is
// not in the sheet.
int start_tab(const std::vector<Page>& pages, Page wanted);

}  // namespace zelta::scope
