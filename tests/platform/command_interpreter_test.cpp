// SPDX-License-Identifier: Apache-2.0
#include "platform/command_interpreter.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/core/temp_dir.h"

namespace zelta::platform {
namespace {

using testing_support::TempDir;

// Reads the whole file into a string; a file that does not exist yet gives an empty string, which
// the polling loops below rely on.
std::string read_text(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Sets COMSPEC for one test and restores it afterwards.
class Comspec {
 public:
  // Saves the current value, if there is one, before setting or unsetting COMSPEC; when the
  // variable was unset, old_ stays empty.
  explicit Comspec(const char* value) {
    if (const char* old = std::getenv("COMSPEC")) old_ = old;
    if (value) {
      ::setenv("COMSPEC", value, 1);
    } else {
      ::unsetenv("COMSPEC");
    }
  }
  // An empty saved value unsets COMSPEC, so a variable that was unset before the test is unset
  // again after it.
  ~Comspec() {
    if (old_.empty()) {
      ::unsetenv("COMSPEC");
    } else {
      ::setenv("COMSPEC", old_.c_str(), 1);
    }
  }

 private:
  std::string old_;
};

TEST(CommandInterpreter, ShellRunsTheLineAndGivesItsStatus) {
  TempDir dir;
  Comspec comspec(nullptr);
  // With COMSPEC unset the line goes to the shell, so ";" and ">>" act as shell syntax and both
  // echoes land in one file.
  EXPECT_EQ(run_command_line("echo one > out.txt; echo two >> out.txt"), 0);
  EXPECT_EQ(read_text("out.txt"), "one\ntwo\n");
  EXPECT_EQ(run_command_line("exit 3"), 3);
  // The shell kills itself with signal 9, and a death by signal is reported as 128 plus the signal
  // number, 137 here.
  EXPECT_EQ(run_command_line("kill -9 $$"), 128 + 9);
}

TEST(CommandInterpreter, ACallersConsoleTakesTheCommandsStreams) {
  TempDir dir;
  Comspec comspec(nullptr);
  std::ofstream("in.txt") << "typed\n";
  // O_CLOEXEC keeps these descriptors from leaking into the child as extra open files; the command
  // reaches them only as its standard streams.
  const int input = ::open("in.txt", O_RDONLY | O_CLOEXEC);
  const int output = ::open("out.txt", O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  ASSERT_GE(input, 0);
  ASSERT_GE(output, 0);
  // The file is the command's standard input, and both its standard output and its standard error
  // go to the output file, as the expected text shows; its exit status 2 is the result.
  EXPECT_EQ(run_command_line("read line; echo \"got $line\"; echo error >&2; exit 2", input, output), 2);
  ::close(input);
  ::close(output);
  EXPECT_EQ(read_text("out.txt"), "got typed\nerror\n");
}

// The group is ended as a whole, the command and what it started, and the
// command reads nothing when given no input.
TEST(CommandInterpreter, AStartedGroupEndsWithEverythingItStarted) {
  TempDir dir;
  Comspec comspec(nullptr);
  const int output = ::open("out.txt", O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  ASSERT_GE(output, 0);
  // An input of -1 gives the command no input, so read finds end of file and line stays empty; the
  // background sleep's pid goes to child.txt so the test can find it.
  const pid_t pid =
      start_command_group("read line; echo \"read [$line]\"; sleep 30 & echo $! > child.txt; wait", -1, output);
  ::close(output);
  ASSERT_GT(pid, 0);
  // The started process leads its own session and its own process group, so both ids equal its
  // pid.
  EXPECT_EQ(::getsid(pid), pid);
  EXPECT_EQ(::getpgid(pid), pid);
  // Polls every 10 ms, up to 1000 times (about 10 s), until the shell has written the child's pid.
  for (int i = 0; i < 1000 && read_text("child.txt").empty(); ++i) ::usleep(10000);
  const pid_t child = std::atoi(read_text("child.txt").c_str());
  ASSERT_GT(child, 0);
  EXPECT_EQ(::getpgid(child), pid);
  // A negative pid sends the signal to the whole process group, which reaches the sleep as well as
  // the shell.
  ASSERT_EQ(::kill(-pid, SIGKILL), 0);
  int status = 0;
  // Reaps the shell so it does not linger as a zombie of the test.
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  EXPECT_TRUE(WIFSIGNALED(status));
  // The child, reparented, is gone once it has been reaped.
  bool child_gone = false;
  for (int i = 0; i < 1000 && !child_gone; ++i) {
    // kill with signal 0 only checks that the pid exists; a process left as a zombie (state Z in
    // /proc/<pid>/stat) also counts as gone, since whoever adopted it reaps it.
    child_gone =
        ::kill(child, 0) != 0 || read_text("/proc/" + std::to_string(child) + "/stat").find(" Z ") != std::string::npos;
    if (!child_gone) ::usleep(10000);
  }
  EXPECT_TRUE(child_gone);
  // Only the read line is in the file: the killed sleep never wrote anything.
  EXPECT_EQ(read_text("out.txt"), "read []\n");
}

TEST(CommandInterpreter, ComspecNamesTheInterpreter) {
  TempDir dir;
  std::ofstream("interp") << "#!/bin/sh\necho \"$1|$2\" > seen.txt\nexit 4\n";
  ::chmod("interp", 0755);
  Comspec comspec((dir.path() / "interp").c_str());
  EXPECT_EQ(run_command_line("y7comp -d a.y7"), 4);
  // The interpreter named by COMSPEC gets "-c" and then the whole line as a single argument.
  EXPECT_EQ(read_text("seen.txt"), "-c|y7comp -d a.y7\n");
}

TEST(CommandInterpreter, AnInterpreterThatCannotStartFallsBackToTheShell) {
  TempDir dir;
  // COMSPEC names a file that cannot be run, and the line still runs through the shell and gives
  // its status.
  Comspec comspec("/nonexistent/interpreter");
  EXPECT_EQ(run_command_line("exit 5"), 5);
}

TEST(ShellWord, EveryWordComesBackAsOneArgumentAndRunsNothing) {
  TempDir dir;
  Comspec comspec(nullptr);
  // Each word holds something the shell would otherwise act on: blanks, ";", command substitution,
  // quotes, backslash, newline, globs, "~", redirections, "$" expansion and "!".
  const char* words[] = {
      "motor.y7",
      "-Ilib",
      "",
      "with blank",
      "a;touch marker;b",
      "$(touch marker)",
      "`touch marker`",
      "it's",
      "'",
      "\\",
      "x\ny",
      "-d;touch marker;#",
      "*",
      "~",
      "a|b&c>d<e",
      "\"q\"",
      "$HOME",
      "!x",
  };
  for (const char* word : words) {
    std::filesystem::remove("arg.txt");
    // printf '%s|' prints each of its arguments followed by "|", so a word that was split, dropped
    // or expanded would show as extra, missing or different text.
    EXPECT_EQ(run_command_line("printf '%s|' " + shell_word(word) + " > arg.txt"), 0) << word;
    EXPECT_EQ(read_text("arg.txt"), std::string(word) + "|") << word;
  }
  // Any ";" or command substitution that had run would have created marker.
  EXPECT_FALSE(std::filesystem::exists("marker"));
  // Plain words stay as they are, so the usual command lines read as before.
  EXPECT_EQ(shell_word("-I../lib/std"), "-I../lib/std");
  // A word with a blank is wrapped in single quotes.
  EXPECT_EQ(shell_word("a b"), "'a b'");
}

}  // namespace
}  // namespace zelta::platform
