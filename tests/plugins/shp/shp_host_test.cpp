// SPDX-License-Identifier: Apache-2.0
#include "plugins/shp/shp_host.h"

#include <gtest/gtest.h>

#include <fstream>

#include "tests/core/temp_dir.h"

namespace shp {
namespace {

using zelta::testing_support::TempDir;

// The stub plug-ins are built beside this test.
std::string stub(const std::string& name) { return std::string(STUB_DIR) + "/" + name + ".so"; }

// Each function pointer is called once and answers with its export's number from the stub, so a
// pointer bound to the wrong symbol shows. Unbinding clears the library handle and the function
// pointers.
TEST(BindPlugin, ReachesEachExportThroughItsOwnEntry) {
  Plugin p;
  ASSERT_EQ(bind_plugin(p, stub("stub_complete")), kBound);
  char buffer[kValueBufferSize];
  EXPECT_STREQ(p.get_name(), "1");
  EXPECT_STREQ(p.get_version(), "2");
  EXPECT_EQ(p.start(""), 3);
  EXPECT_EQ(p.step(), 4);
  EXPECT_EQ(p.load_shema(""), 5);
  EXPECT_EQ(p.set_input(0, ""), 6);
  EXPECT_EQ(p.get_input(0, buffer), 7);
  EXPECT_EQ(p.get_output(0, buffer), 8);
  EXPECT_EQ(p.get_tempo(0, buffer), 9);
  EXPECT_EQ(p.get_value(""), 10);
  EXPECT_EQ(p.get_y7_file(buffer), 11);
  EXPECT_EQ(p.get_step(), 12);
  EXPECT_EQ(p.stop(), 13);
  EXPECT_EQ(p.func(), 14);
  unbind_plugin(p);
  EXPECT_EQ(p.library, nullptr);
  EXPECT_EQ(p.func, nullptr);
}

// get_message and get_pin_value may be missing: binding still succeeds, they stay null, and
// plugin_message then returns an empty text.
TEST(BindPlugin, BindsAPluginWithoutTheOptionalExports) {
  Plugin p;
  ASSERT_EQ(bind_plugin(p, stub("stub_complete")), kBound);
  EXPECT_EQ(p.get_message, nullptr);
  EXPECT_EQ(p.get_pin_value, nullptr);
  EXPECT_EQ(plugin_message(p), "");
  unbind_plugin(p);
}

// The result is the number of the first required export not found, counting in the stub's order 1
// to 14. A failed bind leaves the library unset, and even exports found earlier, such as
// get_version (export 2), stay null.
TEST(BindPlugin, GivesTheNumberOfTheFirstMissingExport) {
  struct Case {
    const char* stub;
    int result;
  } cases[] = {
      {"stub_without_1", 1},
      {"stub_without_5_9", 5},
      {"stub_without_13", 13},
      {"stub_without_14", 14},
  };
  for (const Case& c : cases) {
    Plugin p;
    EXPECT_EQ(bind_plugin(p, stub(c.stub)), c.result) << c.stub;
    EXPECT_EQ(p.library, nullptr) << c.stub;
    EXPECT_EQ(p.get_version, nullptr) << c.stub;
  }
}

// A missing file and a file that is no shared library both give kLibraryNotLoaded, with no handle
// kept.
TEST(BindPlugin, GivesMinusOneWhenTheLibraryDoesNotLoad) {
  TempDir dir;
  std::ofstream("text.so") << "not a library";
  Plugin p;
  EXPECT_EQ(bind_plugin(p, "missing.so"), kLibraryNotLoaded);
  EXPECT_EQ(bind_plugin(p, (dir.path() / "text.so").string()), kLibraryNotLoaded);
  EXPECT_EQ(p.library, nullptr);
}

// On failure the reason string is overwritten with the dynamic loader's message, which names the
// missing symbol when the library itself loaded. On success the string is left as it was.
TEST(BindPlugin, KeepsTheSystemsReasonForAFailure) {
  TempDir dir;
  std::ofstream("text.so") << std::string(100, 'x');  // long enough to have a header
  const std::string text = (dir.path() / "text.so").string();
  struct Case {
    std::string file;
    int result;
    std::string reason;
  } cases[] = {
      {"missing.so", kLibraryNotLoaded, "missing.so: cannot open shared object file: No such file or directory"},
      {text, kLibraryNotLoaded, text + ": invalid ELF header"},
      {stub("stub_without_13"), 13, stub("stub_without_13") + ": undefined symbol: ShP_Stop"},
      {stub("stub_without_5_9"), 5, stub("stub_without_5_9") + ": undefined symbol: ShP_LoadShema"},
  };
  for (const Case& c : cases) {
    Plugin p;
    std::string reason = "old";
    EXPECT_EQ(bind_plugin(p, c.file, &reason), c.result) << c.file;
    EXPECT_EQ(reason, c.reason);
  }
  Plugin p;
  std::string reason = "untouched";
  ASSERT_EQ(bind_plugin(p, stub("stub_complete"), &reason), kBound);
  EXPECT_EQ(reason, "untouched");
}

// A failed rebind still drops the library bound before, so p ends with no library rather than the
// older one.
TEST(BindPlugin, RebindingReleasesTheFormerLibrary) {
  Plugin p;
  ASSERT_EQ(bind_plugin(p, stub("stub_complete")), kBound);
  EXPECT_EQ(bind_plugin(p, stub("stub_without_13")), 13);
  EXPECT_EQ(p.library, nullptr);
}

}  // namespace
}  // namespace shp
