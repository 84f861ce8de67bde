// SPDX-License-Identifier: Apache-2.0
// Whether a controller runs the scheme file the editor has open: the program
// MOX.INI names must be that file and the file's bytes the ones it runs, or
// the values shown on the sheet would be another scheme's.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "sender/protocol/controller_status.h"

namespace zelta::online {

// Whether PROGRAM ("NAME.y7" as MOX.INI names it: code page 1251, or UTF-8
// left as typed) names the file at PATH (a path of the file system, UTF-8):
// the same name before the extension, ignoring ASCII case.
bool names_file(std::string_view program, std::string_view path);

// Nothing when STATUS says the controller runs the file at PATH whose bytes
// have DIGEST; else why not, for the user, naming the controller
// ("127.0.0.1:1973"), its program and the file.
std::optional<std::string> program_refusal(const sender::ControllerStatus& status, const std::string& controller,
                                           const std::string& path, std::uint64_t digest);

}  // namespace zelta::online
