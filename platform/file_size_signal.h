// SPDX-License-Identifier: Apache-2.0
// Writing past a file-size limit (ulimit -f) raises SIGXFSZ, whose default
// action ends the process without a word and leaves the temporary file of an
// atomic write behind. Every program ignores it, so the write fails with
// EFBIG and the normal error path reports it, removes the temporary file and
// keeps the old one.
#pragma once

namespace zelta::platform {

void ignore_file_size_signal();

}  // namespace zelta::platform
