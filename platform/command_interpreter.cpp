#include "platform/command_interpreter.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

extern char** environ;

namespace zelta::platform {

namespace {

// Starts `interpreter -c line`; false when it cannot be started.
bool spawn(const char* interpreter, const std::string& line, const posix_spawn_file_actions_t* streams,
           pid_t& pid) {
  char dash_c[] = "-c";
  std::string text = line;
  char* argv[] = {const_cast<char*>(interpreter), dash_c, text.data(), nullptr};
  return ::posix_spawnp(&pid, interpreter, streams, nullptr, argv, environ) == 0;
}

int run(const std::string& line, const posix_spawn_file_actions_t* streams) {
  std::fflush(nullptr);
  pid_t pid = 0;
  const char* comspec = std::getenv("COMSPEC");
  if (!(comspec && spawn(comspec, line, streams, pid)) && !spawn("/bin/sh", line, streams, pid)) return -1;

  int status = 0;
  while (::waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return -1;
}

}  // namespace

int run_command_line(const std::string& line) { return run(line, nullptr); }

int run_command_line(const std::string& line, int input, int output) {
  posix_spawn_file_actions_t streams;
  if (::posix_spawn_file_actions_init(&streams) != 0) return -1;
  ::posix_spawn_file_actions_adddup2(&streams, input, STDIN_FILENO);
  ::posix_spawn_file_actions_adddup2(&streams, output, STDOUT_FILENO);
  ::posix_spawn_file_actions_adddup2(&streams, output, STDERR_FILENO);
  const int status = run(line, &streams);
  ::posix_spawn_file_actions_destroy(&streams);
  return status;
}

std::string shell_word(std::string_view word) {
  auto plain = [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           std::string_view("+,-./:=@_%").find(c) != std::string_view::npos;
  };
  bool all_plain = !word.empty();
  for (const char c : word) all_plain = all_plain && plain(c);
  if (all_plain) return std::string(word);
  std::string quoted = "'";
  for (const char c : word) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

}  // namespace zelta::platform
