/*
 * Checks expand_command_template, which scans a command left to right and replaces "!/!" or "!\\!"
 * with the path's folder, a separator and the stem, "!.!" with the file name and a lone "!" with
 * the stem, never rescanning substituted text. It also checks that split_scheme_path splits at the
 * last slash or backslash.
 */
#include "editor/frame/command_template.h"

#include <gtest/gtest.h>

namespace zelta::editor {
namespace {

TEST(CommandTemplate, ExpandsTheThreeMarks) {
  struct Case {
    const char* templ;
    const char* path;
    const char* expected;
  };
  const Case cases[] = {
      {"y7comp !.!", "/home/op/pump.y7", "y7comp pump.y7"},
      {"!\\!.h", "/home/op/pump.y7", "/home/op/pump.h"},
      {"!/!.hpp", "/home/op/pump.y7", "/home/op/pump.hpp"},
      {"y7comp -f !", "C:\\work\\motor.y7", "y7comp -f motor"},
      {"cc !.!", "/home/op/makefile", "cc makefile."},  // no extension: the stem and "."
      {"!.!", "/home/op/a.b.y7", "a.b.y7"},
      {"x !/!.!", "pump.y7", "x ./pump.y7"},            // no folder: the current one
      {"x !/!.!", "/pump.y7", "x /pump.y7"},
      {"no marks", "/a/b.y7", "no marks"},
      {"!!.!!", "/a/b.y7", "bb.y7b"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(expand_command_template(c.templ, c.path), c.expected) << c.templ << " on " << c.path;
  }
}

TEST(CommandTemplate, TextFromThePathIsNotExpandedAgain) {
  // A folder holding marks would otherwise expand without end or be mangled.
  EXPECT_EQ(expand_command_template("!/!.!", "/tmp/x!/y!.!/p!.y7"), "/tmp/x!/y!.!/p!.y7");
  EXPECT_EQ(expand_command_template("run !", "/tmp/a!b.y7"), "run a!b");
}

TEST(CommandTemplate, SplitsAtTheLastSeparatorOfEitherKind) {
  const SchemePathParts parts = split_scheme_path("C:\\work/lib\\pump.v2.y7");
  // Both separator kinds survive in the folder, and only the last dot parts stem from extension:
  // "pump.v2.y7" gives stem "pump.v2".
  EXPECT_EQ(parts.folder, "C:\\work/lib");
  EXPECT_EQ(parts.stem, "pump.v2");
  EXPECT_EQ(parts.extension, "y7");
}

}  // namespace
}  // namespace zelta::editor
