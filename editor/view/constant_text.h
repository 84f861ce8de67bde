// SPDX-License-Identifier: Apache-2.0
// The text a constant shows on the sheet.
#pragma once

#include <string_view>

namespace zelta::view {

// A constant's literal is stored with a leading "=" once the scheme has been
// saved (or when inserted), but not in files other tools wrote; the sheet
// shows the literal alike either way.
inline std::string_view constant_shown(std::string_view text) {
  if (!text.empty() && text.front() == '=') text.remove_prefix(1);
  return text;
}

}  // namespace zelta::view
