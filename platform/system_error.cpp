// SPDX-License-Identifier: Apache-2.0
#include "platform/system_error.h"

#include <cerrno>
#include <cstring>
#include <utility>

namespace zelta::platform {

SystemError error_from_errno(std::string_view what) {
  // errno is copied first because building the string may itself change errno.
  const int code = errno;
  return SystemError{code, std::string(what) + ": " + std::strerror(code)};
}

void report_error(SystemError* error, SystemError failure) {
  if (error) *error = std::move(failure);
}

}  // namespace zelta::platform
