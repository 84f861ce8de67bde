// SPDX-License-Identifier: Apache-2.0
// Writing a whole file so that a crash, a kill or a full disk never leaves a
// half-written file where a good one stood: the bytes go to a temporary file in
// the same folder, are flushed to disk, and only then replace the target.
#pragma once

#include <string>
#include <string_view>

#include "platform/system_error.h"

namespace zelta::platform {

enum class WriteStatus {
  ok,
  cannot_create,  // the temporary file could not be made (folder missing, no right to write)
  write_failed,   // writing or flushing failed (disk full, size limit); the target is untouched
  rename_failed,  // the finished file could not replace the target (the target is a folder...)
};

// Replaces PATH with BYTES. On any failure the target is as it was and no
// temporary file is left behind; ERROR (when given) gets the system's reason.
WriteStatus write_file_atomically(const std::string& path, std::string_view bytes, SystemError* error = nullptr);

// Reads a whole regular file. False when PATH is missing, a directory or unreadable.
bool read_regular_file(const std::string& path, std::string& bytes, SystemError* error = nullptr);

}  // namespace zelta::platform
