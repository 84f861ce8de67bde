// SPDX-License-Identifier: Apache-2.0
// How every platform function reports a failure. Its result says that it
// failed: false, a null handle, -1, or a kind of failure where callers must
// tell the kinds apart. An optional SystemError* as the last parameter, or
// error() on an object that owns a system resource, says why, in the
// system's own words (strerror, dlerror, the resolver's text).
#pragma once

#include <string>
#include <string_view>

namespace zelta::platform {

struct SystemError {
  int code = 0;        // errno where the system gives one; 0 for loader and resolver texts
  std::string reason;  // what failed and why: "cannot write: No space left on device"
};

// The failure errno describes now, as "WHAT: strerror(errno)".
SystemError error_from_errno(std::string_view what);

// Stores FAILURE in *ERROR when the caller asked for it (ERROR not null).
void report_error(SystemError* error, SystemError failure);

}  // namespace zelta::platform
