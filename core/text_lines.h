// SPDX-License-Identifier: Apache-2.0
// Cutting a text into lines at its line feeds, as views into the text.
#pragma once

#include <string_view>
#include <vector>

namespace zelta {

// Calls EACH(line) for every piece of TEXT between line feeds, the piece
// after the last one included (empty when TEXT ends with a line feed, and
// for an empty TEXT). Nothing is removed from a line.
template <class Each>
void for_each_line(std::string_view text, Each each) {
  for (;;) {
    const std::size_t end = text.find('\n');
    each(text.substr(0, end));
    if (end == std::string_view::npos) return;
    text.remove_prefix(end + 1);
  }
}

// The lines of a file as a person sees them: a final line feed ends the last
// line instead of starting an empty one, and the carriage return that a
// Windows editor puts before each line feed is dropped.
inline std::vector<std::string_view> split_lines(std::string_view text) {
  std::vector<std::string_view> lines;
  for_each_line(text, [&](std::string_view line) {
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
  });
  const bool ended_by_line_feed = !text.empty() && text.back() == '\n';
  if (text.empty() || ended_by_line_feed) lines.pop_back();
  return lines;
}

}  // namespace zelta
