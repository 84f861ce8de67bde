// SPDX-License-Identifier: Apache-2.0
#include "platform/atomic_file.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace zelta::platform {
namespace {

namespace fs = std::filesystem;

// Each test works in a fresh temporary folder that is removed afterwards.
class AtomicFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "zelta-atomic-XXXXXX").string();
    dir_ = ::mkdtemp(pattern.data());
  }
  void TearDown() override {
    // The owner's permissions are restored first, so a folder whose permissions were taken away
    // can still be removed.
    fs::permissions(dir_, fs::perms::owner_all);
    fs::remove_all(dir_);
  }
  std::string read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  std::size_t entries() {
    // The number of entries in the folder shows whether a temporary file was left behind next to
    // the target.
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(dir_), fs::directory_iterator{}));
  }
  fs::path dir_;
};

TEST_F(AtomicFileTest, WritesANewFileAndReplacesAnOldOneKeepingItsMode) {
  const std::string path = (dir_ / "a.y7").string();
  // The length of 7 is given explicitly so the embedded NUL is written. Without it the string
  // would end after "one".
  ASSERT_EQ(write_file_atomically(path, std::string("one\0two", 7)), WriteStatus::ok);
  EXPECT_EQ(read(path), std::string("one\0two", 7));
  ::chmod(path.c_str(), 0640);
  ASSERT_EQ(write_file_atomically(path, "new"), WriteStatus::ok);
  EXPECT_EQ(read(path), "new");
  struct stat st {};
  ::stat(path.c_str(), &st);
  // The replaced file keeps the 0640 set on the old one instead of getting a new mode.
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  EXPECT_EQ(entries(), 1u) << "no temporary file is left";
}

TEST_F(AtomicFileTest, FailuresLeaveTheTargetAsItWas) {
  const std::string folder_target = (dir_ / "sub").string();
  fs::create_directory(folder_target);
  fs::create_directory(dir_ / "sub" / "inner");
  SystemError error;
  // The target is a folder that is not empty. The status shows the write got as far as the rename,
  // the error code is EISDIR, and the folder is still there afterwards.
  EXPECT_EQ(write_file_atomically(folder_target, "x", &error), WriteStatus::rename_failed);
  EXPECT_EQ(error.code, EISDIR);
  EXPECT_NE(error.reason.find("cannot replace the file: "), std::string::npos) << error.reason;
  EXPECT_TRUE(fs::is_directory(folder_target));
  // A missing parent folder fails at the start of the write, with cannot_create.
  EXPECT_EQ(write_file_atomically((dir_ / "missing" / "f").string(), "x"), WriteStatus::cannot_create);
  // Only "sub" remains in the folder, so neither failed write left a temporary file.
  EXPECT_EQ(entries(), 1u);
}

TEST_F(AtomicFileTest, AWriteBeyondTheSizeLimitKeepsTheOldFile) {
  // A file-size limit fails the write as a full disk does, even for root.
  const std::string path = (dir_ / "keep.txt").string();
  ASSERT_EQ(write_file_atomically(path, "good"), WriteStatus::ok);
  // The limit is set in a forked child so it never affects the test process itself.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::signal(SIGXFSZ, SIG_IGN);
    // A 16-byte limit lets 4096 bytes fail partway through the write.
    const rlimit limit{16, 16};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    // _exit stops the child from running gtest's exit handlers inherited from the parent. The exit
    // code of 0 or 1 carries the result back.
    _exit(write_file_atomically(path, std::string(4096, 'b')) == WriteStatus::write_failed ? 0 : 1);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(read(path), "good");
  EXPECT_EQ(entries(), 1u);
}

TEST_F(AtomicFileTest, NamesUpToTheLongestAFolderTakes) {
  // The names go up to 255 characters and all must succeed. So the temporary name used next to the
  // target must fit too, even when the target's own name is already that long.
  for (const std::size_t length : {200u, 247u, 248u, 255u}) {
    const std::string path = (dir_ / std::string(length, 'n')).string();
    SystemError error;
    ASSERT_EQ(write_file_atomically(path, "long", &error), WriteStatus::ok) << length << ": " << error.reason;
    EXPECT_EQ(read(path), "long");
    fs::remove(path);
  }
  // A 256-character name fails at the rename, not at creation, and the temporary file is removed.
  // The next line shows the folder is empty.
  EXPECT_EQ(write_file_atomically((dir_ / std::string(256, 'n')).string(), "x"), WriteStatus::rename_failed);
  EXPECT_EQ(entries(), 0u) << "no temporary file is left";
}

TEST_F(AtomicFileTest, ReadsOnlyRegularFiles) {
  std::string bytes = "untouched";
  SystemError error;
  // A folder is refused with EISDIR. A missing file is refused with ENOENT and a reason that
  // starts with "cannot open: ".
  EXPECT_FALSE(read_regular_file(dir_.string(), bytes, &error));
  EXPECT_EQ(error.code, EISDIR);
  EXPECT_FALSE(read_regular_file((dir_ / "none").string(), bytes, &error));
  EXPECT_EQ(error.code, ENOENT);
  EXPECT_NE(error.reason.find("cannot open: "), std::string::npos) << error.reason;
  // A named pipe with no writer is refused at once instead of waited on.
  const std::string pipe = (dir_ / "pipe").string();
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  // If this waited for a writer, the test would hang here instead of failing.
  EXPECT_FALSE(read_regular_file(pipe, bytes));
  const std::string path = (dir_ / "f").string();
  // A 100000-byte file is written and then read back whole, unchanged.
  ASSERT_EQ(write_file_atomically(path, std::string(100000, 'z')), WriteStatus::ok);
  ASSERT_TRUE(read_regular_file(path, bytes));
  EXPECT_EQ(bytes, std::string(100000, 'z'));
}

}  // namespace
}  // namespace zelta::platform
