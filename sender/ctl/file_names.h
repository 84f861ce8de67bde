// SPDX-License-Identifier: Apache-2.0
// Names a peer sends for the controller's files: where they are stored, which
// are refused, and how they are shown in the controller's log.
#pragma once

#include <string>
#include <string_view>

namespace zelta::sender {

// The longest name field taken (a whole path as the user typed it) and the
// longest name stored (what a folder takes).
constexpr std::size_t kLongestSentName = 4096;
constexpr std::size_t kLongestStoredName = 255;

// The name a file is stored under: the last part of the name sent (after the
// last "/" or "\"); empty when that is empty, "." or "..".
std::string stored_name(const std::string& sent_name);

// Why the name sent cannot name a stored file (empty when it can): no stored
// name, too long, or a control character anywhere in it.
std::string name_problem(const std::string& sent_name);

// The name for a log line: control characters as \xNN, so that a name never
// starts a line of its own.
std::string escaped(std::string_view name);

}  // namespace zelta::sender
