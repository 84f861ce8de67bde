// SPDX-License-Identifier: Apache-2.0
#include "platform/file_size_signal.h"

#include <csignal>

namespace zelta::platform {

void ignore_file_size_signal() { std::signal(SIGXFSZ, SIG_IGN); }

}  // namespace zelta::platform
