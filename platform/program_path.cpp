// SPDX-License-Identifier: Apache-2.0
#include "platform/program_path.h"

#include <unistd.h>

#include <climits>

namespace zelta::platform {

std::string program_directory() {
  char path[PATH_MAX];
  const ssize_t length = ::readlink("/proc/self/exe", path, sizeof path);
  // readlink does not add a terminating NUL, and a length that fills the whole buffer may be cut
  // short, so both cases give an empty result.
  if (length <= 0 || static_cast<std::size_t>(length) >= sizeof path) return {};
  const std::string program(path, static_cast<std::size_t>(length));
  const std::size_t slash = program.rfind('/');
  if (slash == std::string::npos) return {};
  // /opt/tool/bin/prog gives /opt/tool/bin, and a program at /prog gives "/".
  return slash == 0 ? std::string("/") : program.substr(0, slash);
}

}  // namespace zelta::platform
