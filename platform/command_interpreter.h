// SPDX-License-Identifier: Apache-2.0
// Running a command line through the command interpreter, as a make tool or a
// script's shell statement does.
#pragma once

#include <sys/types.h>

#include <string>
#include <string_view>

#include "platform/system_error.h"

namespace zelta::platform {

// Runs `line` through the program named by the environment variable COMSPEC
// (given "-c" and the line), or through /bin/sh -c when COMSPEC is not set or
// cannot be started, and waits for it. Standard output is flushed first, so
// that what the caller printed comes before what the command prints.
// Returns the command's exit status, 128 + the signal number when a signal
// ended it, or -1 when no interpreter could be started (ERROR says why).
int run_command_line(const std::string& line, SystemError* error = nullptr);

// The same with the command's standard input read from `input` and its
// standard output and error written to `output`, for a console of the
// caller's own.
int run_command_line(const std::string& line, int input, int output, SystemError* error = nullptr);

// Starts the line as the call above does, without waiting, in a session and
// process group of its own, so that the caller can end it with everything it
// started (kill(-pid, ...)) and the caller's terminal does not stop it. An
// `input` below 0 gives it nothing to read. Returns its process id, which the
// caller waits for, or -1 when no interpreter could be started.
pid_t start_command_group(const std::string& line, int input, int output, SystemError* error = nullptr);

// The word as the command interpreter reads it back as one argument with
// nothing in it interpreted: unchanged when it holds only letters, digits and
// "+,-./:=@_%", else in single quotes (a quote inside as '\''). An empty
// word is ''.
std::string shell_word(std::string_view word);

}  // namespace zelta::platform
