// SPDX-License-Identifier: Apache-2.0
#include "platform/command_interpreter.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

// The caller's own environment, handed unchanged to every command started here.
extern char** environ;

namespace zelta::platform {

namespace {

// Starts `interpreter -c line`; 0, or the error number when it cannot be started.
int spawn(const char* interpreter, const std::string& line, const posix_spawn_file_actions_t* streams,
          const posix_spawnattr_t* attributes, pid_t& pid) {
  // posix_spawnp takes a vector of non-const char*, so the "-c" and the line are held in writable
  // copies that live until the call returns.
  char dash_c[] = "-c";
  std::string text = line;
  char* argv[] = {const_cast<char*>(interpreter), dash_c, text.data(), nullptr};
  return ::posix_spawnp(&pid, interpreter, streams, attributes, argv, environ);
}

// Starts the line through COMSPEC, else /bin/sh; -1 when neither starts.
pid_t start(const std::string& line, const posix_spawn_file_actions_t* streams, const posix_spawnattr_t* attributes,
            SystemError* error) {
  // Flushing every stdio stream before the start keeps the caller's buffered output ahead of the
  // command's output on a shared descriptor.
  std::fflush(nullptr);
  pid_t pid = 0;
  const char* comspec = std::getenv("COMSPEC");
  // A COMSPEC that fails to start is passed over without a report; only the /bin/sh failure
  // reaches ERROR.
  if (comspec && spawn(comspec, line, streams, attributes, pid) == 0) return pid;
  const int code = spawn("/bin/sh", line, streams, attributes, pid);
  if (code == 0) return pid;
  // posix_spawnp returns its error number instead of setting errno, so it is put into errno for
  // error_from_errno to read.
  errno = code;
  report_error(error, error_from_errno("cannot start /bin/sh"));
  return -1;
}

// The standard streams of a command on a console of the caller's own.
class ConsoleStreams {
 public:
  // With init failed, ready_ stays false and actions() gives null, which the callers treat as a
  // failure. An input below 0 gives the command /dev/null as standard input, and output becomes
  // both its standard output and its standard error.
  ConsoleStreams(int input, int output) {
    ready_ = ::posix_spawn_file_actions_init(&actions_) == 0;
    if (!ready_) return;
    if (input >= 0) {
      ::posix_spawn_file_actions_adddup2(&actions_, input, STDIN_FILENO);
    } else {
      ::posix_spawn_file_actions_addopen(&actions_, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    }
    ::posix_spawn_file_actions_adddup2(&actions_, output, STDOUT_FILENO);
    ::posix_spawn_file_actions_adddup2(&actions_, output, STDERR_FILENO);
  }
  // Destroys the actions only when init succeeded, since destroying an uninitialised object is
  // undefined.
  ~ConsoleStreams() {
    if (ready_) ::posix_spawn_file_actions_destroy(&actions_);
  }
  ConsoleStreams(const ConsoleStreams&) = delete;
  ConsoleStreams& operator=(const ConsoleStreams&) = delete;

  // Null when the actions could not be set up.
  const posix_spawn_file_actions_t* actions() const { return ready_ ? &actions_ : nullptr; }

 private:
  posix_spawn_file_actions_t actions_;
  bool ready_ = false;
};

int run(const std::string& line, const posix_spawn_file_actions_t* streams, SystemError* error) {
  const pid_t pid = start(line, streams, nullptr, error);
  if (pid < 0) return -1;

  int status = 0;
  // waitpid is retried when a signal interrupts it; any other failure gives up with -1 and leaves
  // the child unreaped.
  while (::waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) {
      report_error(error, error_from_errno("waiting for the command"));
      return -1;
    }
  }
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  // A command ended by SIGKILL (9) yields 128 + 9 = 137, the same number a shell reports.
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return -1;
}

}  // namespace

// Null file actions let the command inherit all of the caller's standard streams.
int run_command_line(const std::string& line, SystemError* error) { return run(line, nullptr, error); }

int run_command_line(const std::string& line, int input, int output, SystemError* error) {
  const ConsoleStreams streams(input, output);
  if (!streams.actions()) {
    report_error(error, SystemError{0, "cannot set up the command's streams"});
    return -1;
  }
  return run(line, streams.actions(), error);
}

// POSIX_SPAWN_SETSID makes the child call setsid, so its process id is also its session and
// process-group id, which is what kill(-pid, ...) needs.
pid_t start_command_group(const std::string& line, int input, int output, SystemError* error) {
  const ConsoleStreams streams(input, output);
  posix_spawnattr_t attributes;
  // attributes is destroyed only on the paths where init succeeded; the early return skips it
  // because it was never set up.
  if (!streams.actions() || ::posix_spawnattr_init(&attributes) != 0) {
    report_error(error, SystemError{0, "cannot set up the command's streams"});
    return -1;
  }
  pid_t pid = -1;
  if (::posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID) == 0) {
    pid = start(line, streams.actions(), &attributes, error);
  } else {
    report_error(error, SystemError{0, "cannot start a session"});
  }
  ::posix_spawnattr_destroy(&attributes);
  return pid;
}

std::string shell_word(std::string_view word) {
  auto plain = [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           std::string_view("+,-./:=@_%").find(c) != std::string_view::npos;
  };
  // An empty word starts as not plain, so it is quoted as ''. Each ' inside is ended, escaped and
  // reopened, so it's becomes 'it'\''s'.
  bool all_plain = !word.empty();
  for (const char c : word) all_plain = all_plain && plain(c);
  if (all_plain) return std::string(word);
  std::string quoted = "'";
  for (const char c : word) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

}  // namespace zelta::platform
