// SPDX-License-Identifier: Apache-2.0
// The Debian package built by CPack holds exactly what the install puts down,
// under /usr, and depends on what the programs need to run.
#include <gtest/gtest.h>

#include <set>
#include <sstream>

#include "tests/packaging/installed_tree.h"

namespace zelta::packaging {
namespace {

namespace fs = std::filesystem;

// Installs a tree through the base fixture, then has cpack build a .deb from the same build into a
// fresh folder. Both out_ and the tree are removed after each test.
class Package : public InstalledTreeTest {
 protected:
  void SetUp() override {
    InstalledTreeTest::SetUp();
    // An assertion that fails in the base SetUp only returns from that function. This check stops
    // cpack from running after a failed install.
    if (HasFatalFailure()) return;
    const Outcome cpack = run_clean(
        out_, "'" ZELTA_CPACK "' --config '" ZELTA_BUILD_DIR "/CPackConfig.cmake' -G DEB -B '" + out_.string() + "'");
    ASSERT_EQ(cpack.exit_code, 0) << cpack.out << cpack.err;
    for (const fs::directory_entry& entry : fs::directory_iterator(out_)) {
      // If cpack wrote more than one .deb, the last one listed is used.
      if (entry.path().extension() == ".deb") deb_ = entry.path();
    }
    ASSERT_FALSE(deb_.empty()) << cpack.out;
  }
  void TearDown() override { fs::remove_all(out_); }
  std::string field(const char* name) const {
    const Outcome run = run_clean(out_, "dpkg-deb -f '" + deb_.string() + "' " + name);
    // dpkg-deb -f ends the field with a line feed, which is dropped here: "zelta\n" becomes
    // "zelta".
    return run.out.empty() ? std::string() : run.out.substr(0, run.out.size() - 1);
  }
  // Every file in the package, as "./usr/bin/y7sim".
  std::set<std::string> packaged() const {
    const Outcome contents = run_clean(out_, "dpkg-deb --fsys-tarfile '" + deb_.string() + "' | tar -t");
    EXPECT_EQ(contents.exit_code, 0) << contents.err;
    std::set<std::string> out;
    std::istringstream lines(contents.out);
    for (std::string line; std::getline(lines, line);) {
      // Folder entries end in '/' and are skipped, so the set lines up with
      // InstalledTree::files(), which skips folders too.
      if (!line.empty() && line.back() != '/') out.insert(line);
    }
    return out;
  }
  // The text of one packaged file.
  std::string packaged_text(const std::string& file) const {
    // tar -O writes the named member to stdout. The name must be in the "./usr/..." form that tar
    // -t lists.
    return run_clean(out_, "dpkg-deb --fsys-tarfile '" + deb_.string() + "' | tar -xO " + file).out;
  }
  // Initialised when the fixture is constructed, before SetUp, so cpack always has a fresh folder
  // to write into.
  fs::path out_ = fresh_folder("zelta-package");
  fs::path deb_;
};

TEST_F(Package, HoldsWhatTheInstallPutsDown) {
  EXPECT_EQ(deb_.filename().string(), "zelta_" ZELTA_VERSION_TEXT "_amd64.deb");
  // The sets must be equal, so one file missing from either side, or one extra file on either
  // side, fails the test.
  EXPECT_EQ(packaged(), tree_.files());
  // Both under /usr: the configuration names the same library folder.
  EXPECT_EQ(packaged_text("./usr/lib/zelta/Zelta.cfg"), read_text(tree_.package_folder() / "Zelta.cfg"));
}

TEST_F(Package, CarriesTheCopyrightAndAGzippedPageOfEveryProgram) {
  const std::set<std::string> files = packaged();
  EXPECT_TRUE(files.count("./usr/share/doc/zelta/copyright"));
  const std::string copyright = packaged_text("./usr/share/doc/zelta/copyright");
  EXPECT_NE(copyright, "");
  EXPECT_EQ(copyright, read_text(tree_.documentation() / "copyright"));
  for (const std::string& program : built_programs()) {
    EXPECT_TRUE(files.count("./usr/share/man/man1/" + program + ".1.gz")) << program;
  }
}

TEST_F(Package, NamesItselfAndWhatTheProgramsNeed) {
  EXPECT_EQ(field("Package"), "zelta");
  EXPECT_EQ(field("Version"), ZELTA_VERSION_TEXT);
  const std::string depends = field("Depends");
  // These are substring matches on the whole Depends field, so a name may also be found inside a
  // longer package name.
  for (const char* needed : {"fonts-liberation", "xterm", "libc6", "libstdc++6"}) {
    EXPECT_NE(depends.find(needed), std::string::npos) << needed << " in " << depends;
  }
  // Qt Widgets is only expected when one of the desktop programs is part of the build.
  if (is_built(built_programs(), "bxewin") || is_built(built_programs(), "zelta")) {
    EXPECT_NE(depends.find("libqt6widgets6"), std::string::npos) << depends;
  }
}

}  // namespace
}  // namespace zelta::packaging
