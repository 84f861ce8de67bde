// SPDX-License-Identifier: Apache-2.0
// The tool set as a user gets it: this build installed by `cmake --install`
// into a fresh DESTDIR under the prefix /usr, and the programs run from there
// with an environment that names nothing of the build.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace zelta::packaging {

// What this build has, as the build's configuration named it.
std::vector<std::string> built_programs();
std::vector<std::string> built_libraries();
std::vector<std::string> built_desktop_programs();
bool is_built(const std::vector<std::string>& list, const std::string& name);

class InstalledTree {
 public:
  InstalledTree();  // installs; ok() says whether it worked and log() what cmake said
  ~InstalledTree();
  InstalledTree(const InstalledTree&) = delete;
  InstalledTree& operator=(const InstalledTree&) = delete;

  bool ok() const { return ok_; }
  const std::string& log() const { return log_; }
  const std::filesystem::path& root() const { return root_; }  // the DESTDIR
  std::filesystem::path usr() const { return root_ / "usr"; }
  std::filesystem::path program(const std::string& name) const { return usr() / "bin" / name; }
  std::filesystem::path package_folder() const { return usr() / "lib/zelta"; }
  std::filesystem::path documentation() const { return usr() / "share/doc/zelta"; }
  std::filesystem::path examples() const { return documentation() / "examples"; }
  std::filesystem::path manual_folder() const { return usr() / "share/man/man1"; }
  std::filesystem::path manual_page(const std::string& program) const { return manual_folder() / (program + ".1.gz"); }
  // Every file and symbolic link put down, as "./usr/bin/y7sim".
  std::set<std::string> files() const;

 private:
  std::filesystem::path root_;
  bool ok_ = false;
  std::string log_;
};

// A test on a tree installed for it alone.
class InstalledTreeTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(tree_.ok()) << tree_.log(); }
  InstalledTree tree_;
};

struct Outcome {  // of a command run
  int exit_code = -1;
  std::string out;
  std::string err;
};

// Runs `command` (a shell line) in `folder` with only PATH=/usr/bin:/bin,
// HOME, the offscreen Qt platform and the `extra` assignments (NAME=VALUE
// words) in its environment.
Outcome run_clean(const std::filesystem::path& folder, const std::string& command, const std::string& extra = "");

// A copy of the installed examples in a fresh folder, as a user copies them
// to work on; removed with the object.
class ExampleCopy {
 public:
  explicit ExampleCopy(const InstalledTree& tree);
  ~ExampleCopy();
  ExampleCopy(const ExampleCopy&) = delete;
  ExampleCopy& operator=(const ExampleCopy&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

std::string read_text(const std::filesystem::path& file);
std::filesystem::path fresh_folder(const char* stem);

}  // namespace zelta::packaging
