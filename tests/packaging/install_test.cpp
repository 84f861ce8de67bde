// SPDX-License-Identifier: Apache-2.0
// The installed tool set runs from where it was installed: programs in bin/
// find the plug-ins and the block library in lib/zelta/, never in the build.
#include <gtest/gtest.h>

#include <unistd.h>

#include <QImage>

#include <sstream>

#include "tests/packaging/installed_tree.h"

namespace zelta::packaging {
namespace {

namespace fs = std::filesystem;

// Each test gets a fixture of its own and so a tree installed for it alone, which lets a test
// delete parts of that tree without touching any other test.
class Installed : public InstalledTreeTest {};

// Only presence is checked here. Contents and behaviour are left to the tests below.
TEST_F(Installed, PutsEveryPartInItsFolder) {
  for (const std::string& program : built_programs()) {
    const fs::path file = tree_.program(program);
    EXPECT_TRUE(fs::is_regular_file(file)) << file;
    // X_OK asks whether the running user may execute the file, so a program installed without its
    // execute bit passes the line above but fails here.
    EXPECT_EQ(::access(file.c_str(), X_OK), 0) << file;
  }
  for (const std::string& library : built_libraries()) {
    EXPECT_TRUE(fs::is_regular_file(tree_.package_folder() / (library + ".so"))) << library;
  }
  // The block types are listed here, not taken from the build's configuration. A type dropped from
  // the install fails this check; a type that is added goes unchecked until it is named here.
  for (const char* type : {"SR", "RS", "TP", "TON", "TOF", "CTU", "CTD", "CTUD", "F_TRIG", "R_TRIG"}) {
    EXPECT_TRUE(fs::is_regular_file(tree_.package_folder() / "library" / (std::string(type) + ".y7"))) << type;
  }
  for (const char* header : {"sh_plc.h", "sh_fb.h", "ton.hpp", "ctud.hpp"}) {
    EXPECT_TRUE(fs::is_regular_file(tree_.usr() / "include/zelta" / header)) << header;
  }
  // Paths are relative to the installed examples folder, so "controller/MOX.INI" also checks that
  // the subfolder is installed.
  for (const char* example :
       {"README.md", "pump_station.y7", "pumpctl.y7", "motor.vis", "conveyor.a1", "controller/MOX.INI"}) {
    EXPECT_TRUE(fs::is_regular_file(tree_.examples() / example)) << example;
  }
  EXPECT_TRUE(fs::is_regular_file(tree_.usr() / "share/doc/zelta/README.md"));
  for (const std::string& program : built_programs()) {
    EXPECT_TRUE(fs::is_regular_file(tree_.manual_page(program))) << program;
  }
  EXPECT_TRUE(fs::is_regular_file(tree_.documentation() / "copyright"));
}

TEST_F(Installed, DefaultConfigurationNamesTheInstalledLibraryAndPlugins) {
  const std::string text = read_text(tree_.package_folder() / "Zelta.cfg");
  // The prefix is the package's, /usr, whatever DESTDIR stages it in.
  EXPECT_NE(text.find("[LIBPATH]\n/usr/lib/zelta/library\n"), std::string::npos) << text;
  // The section header "[DBG_DLL]\n" is ten characters, and the offset of 10 below skips it. The
  // module list then runs up to the next "[" or, if there is none, to the end of the text, because
  // substr clamps a length computed from npos.
  const std::size_t modules = text.find("[DBG_DLL]\n");
  ASSERT_NE(modules, std::string::npos) << text;
  const std::size_t end = text.find("[", modules + 1);
  std::istringstream list(text.substr(modules + 10, end - modules - 10));
  int named = 0;
  // Every line counts as one module and must name a regular file in the package folder. A blank
  // line before the next section would also be counted, and it fails because the folder itself is
  // no regular file.
  for (std::string module; std::getline(list, module); ++named) {
    EXPECT_TRUE(fs::is_regular_file(tree_.package_folder() / module)) << module;
  }
  EXPECT_EQ(named, 4);
}

// Any RPATH or RUNPATH entry fails the test, whatever path it holds, so the check is not limited
// to paths into the build.
TEST_F(Installed, ProgramsAndPluginsCarryNoPathOfTheBuild) {
  std::vector<fs::path> binaries;
  for (const std::string& program : built_programs()) binaries.push_back(tree_.program(program));
  for (const std::string& library : built_libraries()) binaries.push_back(tree_.package_folder() / (library + ".so"));
  for (const fs::path& binary : binaries) {
    const Outcome dynamic = run_clean(tree_.root(), "readelf -d '" + binary.string() + "'");
    ASSERT_EQ(dynamic.exit_code, 0) << binary << dynamic.err;
    EXPECT_EQ(dynamic.out.find("RPATH"), std::string::npos) << binary << dynamic.out;
    EXPECT_EQ(dynamic.out.find("RUNPATH"), std::string::npos) << binary << dynamic.out;
  }
}

TEST_F(Installed, Y7simRunsTheInstalledPluginsFromThePackageFolder) {
  // The run starts in a fresh copy of the installed examples, so neither the build folder nor the
  // current folder of the test can supply the model.
  ExampleCopy examples(tree_);
  const std::string y7sim = tree_.program("y7sim").string();
  // LD_DEBUG=files names every library the loader opens.
  const Outcome run =
      run_clean(examples.path(), y7sim + " -n 2 -s FlowA=30 -s FlowB=70 -s 2:FlowA=50 mixer", "LD_DEBUG=files");
  // The values set with -s fit these rows: FlowB keeps 70 from step 1, and "2:FlowA=50" takes
  // effect at step 2. ShareA is consistent with 100·FlowA/Total, so 30 of 100 gives 30.0000 and 50
  // of 120 gives 41.6667.
  ASSERT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(run.out,
            "step,FlowA,FlowB,Total,ShareA,Larger,OutOfBand\n"
            "0,0.0000s,0.0000s,0.0000s,0.0000s,0.0000s,FALSE\n"
            "1,30.0000s,70.0000s,100.0000s,30.0000s,70.0000s,TRUE\n"
            "2,50.0000s,70.0000s,120.0000s,41.6667s,70.0000s,FALSE\n");
  // The loader's trace goes to stderr, so it is searched there. The trailing space stops a longer
  // file name that starts with the same path from matching.
  EXPECT_NE(run.err.find("file=" + (tree_.package_folder() / "lumo.so").string() + " "), std::string::npos) << run.err;
  // ZELTA_BUILD_DIR is a string literal pasted onto "file=", so a single library opened from under
  // the build folder fails the test.
  EXPECT_EQ(run.err.find("file=" ZELTA_BUILD_DIR), std::string::npos) << run.err;
}

// The program in the build folder is the reference. Only the exit code of the installed run is
// checked.
TEST_F(Installed, Y7simGivesWhatTheBuiltOneGivesWithEachPlugin) {
  ExampleCopy examples(tree_);
  for (const char* plugin : {"lumo", "runa"}) {
    SCOPED_TRACE(plugin);
    const std::string arguments = std::string(" -p ") + plugin + " -n 3 -s Level=0.5 -s Enable=1 pump_station.y7";
    const Outcome installed = run_clean(examples.path(), tree_.program("y7sim").string() + arguments);
    const Outcome built = run_clean(examples.path(), ZELTA_BUILD_DIR "/bin/y7sim" + arguments);
    ASSERT_EQ(installed.exit_code, 0) << installed.err;
    EXPECT_EQ(installed.out, built.out);
    // Two runs that failed alike with empty output would still compare equal, so a row for step 3
    // must also be present.
    EXPECT_NE(installed.out.find("\n3,"), std::string::npos) << installed.out;
  }
}

TEST_F(Installed, Y7simWithoutThePackageFolderSaysWhereItLooked) {
  // The folder is removed before ExampleCopy is made. The examples live under the documentation
  // folder, so they survive the removal.
  fs::remove_all(tree_.package_folder());
  ExampleCopy examples(tree_);
  const Outcome run = run_clean(examples.path(), tree_.program("y7sim").string() + " mixer");
  EXPECT_EQ(run.exit_code, 2);
  // The path expected in the message is lumo.so in usr/bin, next to the program, not in the
  // package folder.
  EXPECT_NE(run.err.find(tree_.program("lumo.so").string()), std::string::npos) << run.err;
}

TEST_F(Installed, ZeltaCliExportsAPictureOfAnInstalledExample) {
  if (!is_built(built_programs(), "zelta-cli")) GTEST_SKIP() << "zelta-cli is not part of this build";
  ExampleCopy examples(tree_);
  // The block library is passed with -L from the package folder, so the export uses the installed
  // blocks.
  const std::string library = (tree_.package_folder() / "library").string();
  const Outcome run = run_clean(
      examples.path(), tree_.program("zelta-cli").string() + " export -L '" + library + "' -o motor.png motor.y7");
  ASSERT_EQ(run.exit_code, 0) << run.err;
  const QImage picture(QString::fromStdString((examples.path() / "motor.png").string()), "PNG");
  ASSERT_FALSE(picture.isNull());
  // Something is drawn: the picture is not one colour.
  const QRgb first = picture.pixel(0, 0);
  bool drawn = false;
  // The search stops at the first pixel that differs from the top-left one. The isNull assertion
  // above has already ruled out an empty picture.
  for (int y = 0; y < picture.height() && !drawn; ++y) {
    for (int x = 0; x < picture.width() && !drawn; ++x) drawn = picture.pixel(x, y) != first;
  }
  EXPECT_TRUE(drawn);
}

// Programs whose --version is part of this build's command lines.
TEST_F(Installed, ProgramsNameTheProjectsVersion) {
  // This list leaves out y7test, so y7test is not asked for --version.
  for (const char* program :
       {"y7dump", "y7sim", "y7comp", "y7make", "bxewin", "zelta", "zelta-cli", "y7send", "sg2conv", "y7ctl"}) {
    if (!is_built(built_programs(), program)) continue;
    SCOPED_TRACE(program);
    const Outcome run = run_clean(tree_.root(), tree_.program(program).string() + " --version");
    EXPECT_EQ(run.exit_code, 0) << run.err;
    // ZELTA_VERSION_TEXT is pasted in as a literal, so the output must be exactly the program
    // name, one space, the version and a single line feed.
    EXPECT_EQ(run.out, std::string(program) + " " ZELTA_VERSION_TEXT "\n");
  }
}

}  // namespace
}  // namespace zelta::packaging
