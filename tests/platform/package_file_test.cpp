// SPDX-License-Identifier: Apache-2.0
#include "platform/package_file.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/program_path.h"

namespace zelta::platform {
namespace {

namespace fs = std::filesystem;

// An installed tree: prefix/bin for the programs, prefix/lib/zelta for what
// they load.
class PackageFile : public testing::Test {
 protected:
  // Each test gets its own prefix holding the bin and lib/zelta folders.
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "zelta-package-XXXXXX").string();
    prefix_ = ::mkdtemp(pattern.data());
    fs::create_directories(prefix_ / "bin");
    fs::create_directories(prefix_ / "lib/zelta");
  }
  void TearDown() override { fs::remove_all(prefix_); }
  // The file's folder must already exist, since an ofstream does not create folders.
  void touch(const std::string& relative) { std::ofstream(prefix_ / relative) << "x"; }
  std::string bin() const { return (prefix_ / "bin").string(); }
  fs::path prefix_;
};

TEST_F(PackageFile, FoundBesideTheProgramFirstThenInThePackageFolder) {
  struct Case {
    const char* what;
    std::vector<const char*> files;  // relative to the prefix
    const char* name;
    const char* expected;  // relative to the prefix
  } cases[] = {
      {"only in the package folder", {"lib/zelta/lumo.so"}, "lumo.so", "lib/zelta/lumo.so"},
      {"beside the program wins", {"bin/lumo.so", "lib/zelta/lumo.so"}, "lumo.so", "bin/lumo.so"},
      {"only beside the program", {"bin/lumo.so"}, "lumo.so", "bin/lumo.so"},
      {"nowhere: the first place looked at", {}, "lumo.so", "bin/lumo.so"},
      {"a folder in the package folder", {"lib/zelta/library/TON.y7"}, "library", "lib/zelta/library"},
  };
  // Each case rebuilds the tree: it removes what an earlier case left beside the program and in
  // the package folder, then makes lib/zelta/library again.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(prefix_ / "bin" / c.name);
    fs::remove_all(prefix_ / "lib/zelta");
    fs::create_directories(prefix_ / "lib/zelta/library");
    for (const char* file : c.files) touch(file);
    // Only the program's folder is passed; the package folder is found from it, at lib/zelta under
    // its parent, as the expected paths show.
    EXPECT_EQ(find_package_file(bin(), c.name), (prefix_ / c.expected).string());
  }
}

// The one-argument form looks beside the running test program and, finding nothing, falls back to
// that first place.
TEST(PackageFileOfThisProgram, StartsBesideTheRunningProgram) {
  // This test program has no plug-ins beside it nor a package folder above it.
  EXPECT_EQ(find_package_file("no-such-plugin.so"), program_directory() + "/no-such-plugin.so");
}

}  // namespace
}  // namespace zelta::platform
