// SPDX-License-Identifier: Apache-2.0
#include "plugins/basra/console.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

extern char** environ;

namespace zelta::basra {

namespace {

// How long a new terminal window may take to announce itself.
constexpr int kTerminalStartMs = 5000;

// A terminal window on a pseudo-terminal this plug-in owns. xterm reads and
// writes the master side; the console uses the slave side like any program
// in a terminal. Null when there is no xterm or no pseudo-terminal.
std::unique_ptr<Console> open_terminal_window() {
  const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
  if (master < 0) return nullptr;
  const char* slave_name = (::grantpt(master) == 0 && ::unlockpt(master) == 0) ? ::ptsname(master) : nullptr;
  const int slave = slave_name ? ::open(slave_name, O_RDWR | O_NOCTTY | O_CLOEXEC) : -1;
  if (slave < 0) {
    ::close(master);
    return nullptr;
  }
  const std::string channel = std::string("-S") + slave_name + "/" + std::to_string(master);
  char program[] = "xterm";
  char title_option[] = "-T";
  char utf8[] = "-u8";  // the console's texts are UTF-8 whatever the locale
  std::string title = kConsoleTitle;
  std::string channel_arg = channel;
  char* argv[] = {program, utf8, title_option, title.data(), channel_arg.data(), nullptr};
  // xterm first sends its window id as a line of input; it is neither echoed
  // nor taken for a typed command.
  termios modes{};
  const bool has_modes = ::tcgetattr(slave, &modes) == 0;
  if (has_modes) {
    termios silent = modes;
    silent.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    ::tcsetattr(slave, TCSANOW, &silent);
  }
  pid_t pid = 0;
  const bool started = ::posix_spawnp(&pid, program, nullptr, nullptr, argv, environ) == 0;
  ::close(master);
  if (!started) {
    ::close(slave);
    return nullptr;
  }
  auto console = std::make_unique<Console>(slave, slave, true, pid);
  pollfd ready{slave, POLLIN, 0};
  if (::poll(&ready, 1, kTerminalStartMs) > 0) console->read_line();
  if (has_modes) ::tcsetattr(slave, TCSANOW, &modes);
  return console;
}

}  // namespace

Console::Console(int input, int output, bool owned, pid_t terminal)
    : input_(input), output_(output), owned_(owned), terminal_(terminal) {
  if (::pipe2(wake_, O_CLOEXEC | O_NONBLOCK) != 0) wake_[0] = wake_[1] = -1;
}

Console::~Console() {
  if (owned_) {
    if (input_ >= 0) ::close(input_);
    if (output_ != input_) ::close(output_);
  }
  if (terminal_ > 0) {
    ::kill(terminal_, SIGTERM);
    while (::waitpid(terminal_, nullptr, 0) < 0 && errno == EINTR) {}
  }
  for (int fd : wake_) {
    if (fd >= 0) ::close(fd);
  }
}

void Console::write(std::string_view text) {
  std::lock_guard lock(write_mutex_);
  while (!text.empty()) {
    const ssize_t n = ::write(output_, text.data(), text.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    text.remove_prefix(static_cast<std::size_t>(n));
  }
}

bool Console::wait_readable() {
  pollfd fds[2] = {{input_, POLLIN, 0}, {wake_[0], POLLIN, 0}};
  for (;;) {
    const int n = ::poll(fds, wake_[0] >= 0 ? 2 : 1, -1);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 || (fds[1].revents & POLLIN)) return false;
    if (fds[0].revents) return true;
  }
}

std::optional<std::string> Console::read_line() {
  if (input_ < 0) return std::nullopt;
  std::string line;
  for (;;) {
    if (!wait_readable()) return std::nullopt;
    char c = 0;
    const ssize_t n = ::read(input_, &c, 1);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return line.empty() ? std::nullopt : std::optional<std::string>(line);
    if (c == '\n') return line;
    if (c != '\r' && line.size() < kMaxLineLength) line.push_back(c);
  }
}

void Console::interrupt() {
  if (wake_[1] >= 0) {
    const char c = 1;
    while (::write(wake_[1], &c, 1) < 0 && errno == EINTR) {}
  }
}

void Console::resume() {
  char drain[64];
  while (wake_[0] >= 0 && ::read(wake_[0], drain, sizeof drain) > 0) {}
}

std::unique_ptr<Console> open_console() {
  const char* display = std::getenv("DISPLAY");
  if (display && *display) {
    if (auto window = open_terminal_window()) return window;
  }
  const int tty = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (tty >= 0) return std::make_unique<Console>(tty, tty, true);
  // Commands come from a user at a terminal only: lines a script pipes into
  // the host are not for the command interpreter.
  return std::make_unique<Console>(::isatty(STDIN_FILENO) ? STDIN_FILENO : -1, STDERR_FILENO, false);
}

}  // namespace zelta::basra
