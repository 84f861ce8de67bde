// SPDX-License-Identifier: Apache-2.0
// A built program run in the background for a test (a server), its standard
// output read line by line; it is killed when the test is done with it.
#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace zelta::testing_support {

class BackgroundProgram {
 public:
  explicit BackgroundProgram(const std::vector<std::string>& argv) {
    int out[2];
    if (::pipe(out) != 0) {
      ended_ = true;
      return;
    }
    pid_ = ::fork();
    if (pid_ == 0) {
      ::dup2(out[1], STDOUT_FILENO);
      ::close(out[0]);
      ::close(out[1]);
      std::vector<char*> args;
      for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
      args.push_back(nullptr);
      ::execv(args[0], args.data());
      ::_exit(127);
    }
    ::close(out[1]);
    // Its output is read all the time, whether the test reads it or not: a
    // program that logs much would otherwise fill the pipe and stop in the
    // middle of a line, deaf to the test and to SIGTERM alike.
    reader_ = std::thread([this, fd = out[0]] { collect(fd); });
  }
  ~BackgroundProgram() {
    stop();
    if (reader_.joinable()) reader_.join();
  }
  BackgroundProgram(const BackgroundProgram&) = delete;
  BackgroundProgram& operator=(const BackgroundProgram&) = delete;

  // The next line of its output without the line feed; empty at the end.
  std::string read_line() {
    std::unique_lock lock(mutex_);
    arrived_.wait(lock, [&] { return ended_ || output_.find('\n', taken_) != std::string::npos; });
    const std::size_t end = std::min(output_.find('\n', taken_), output_.size());
    std::string line = output_.substr(taken_, end - taken_);
    taken_ = std::min(end + 1, output_.size());
    return line;
  }
  // Ends the program with SIGTERM; what it printed can still be read. Its
  // exit status, or -1 when it did not exit by itself (or was ended before).
  int stop() {
    if (pid_ <= 0) return -1;
    ::kill(pid_, SIGTERM);
    int status = 0;
    ::waitpid(pid_, &status, 0);
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

 private:
  void collect(int fd) {
    char buffer[4096];
    for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) != 0;) {
      if (n < 0) {
        if (errno == EINTR) continue;
        break;
      }
      const std::lock_guard lock(mutex_);
      output_.append(buffer, static_cast<std::size_t>(n));
      arrived_.notify_all();
    }
    ::close(fd);
    const std::lock_guard lock(mutex_);
    ended_ = true;
    arrived_.notify_all();
  }

  pid_t pid_ = -1;
  std::thread reader_;
  std::mutex mutex_;
  std::condition_variable arrived_;
  std::string output_;     // everything it printed so far
  std::size_t taken_ = 0;  // of which read_line has given this much
  bool ended_ = false;     // its output is closed
};

}  // namespace zelta::testing_support
