// SPDX-License-Identifier: Apache-2.0
#include "make/project_file.h"

#include <gtest/gtest.h>

#include "make/build_driver.h"

namespace zelta::make {
namespace {

TEST(ProjectFile, SectionsRepeatInAnyOrder) {
  Project project;
  EXPECT_FALSE(parse_project({"# a project", "", "[file]", "motor.y7", "[path]", "lib", "#std", "[file]", "PUMP.Y7",
                              "sub/valve.y7", "[path]", "other dir", ""},
                             project));
  EXPECT_EQ(project.include_paths, (std::vector<std::string>{"lib", "other dir"}));
  EXPECT_EQ(project.scheme_files, (std::vector<std::string>{"motor.y7", "PUMP.Y7", "sub/valve.y7"}));
}

// Parsing stops at the first bad line: in the last case b.y8 is reported, not the bad section
// after it.
TEST(ProjectFile, TheFirstBadLineIsTheError) {
  struct Case {
    std::vector<std::string> lines;
    int code;
    const char* subject;
  } cases[] = {
      {{"[paths]"}, kBadSection, "[paths]"},
      {{"[file]", "[FILE]"}, kBadSection, "[FILE]"},
      {{" [file]"}, kBadContent, " [file]"},
      {{"motor.y7"}, kBadContent, "motor.y7"},
      {{"[file]", "motor"}, kBadY7Name, "motor"},
      {{"[file]", "motor.txt"}, kBadY7Name, "motor.txt"},
      {{"[file]", "sub.dir\\motor.y7"}, kBadY7Name, "sub.dir\\motor.y7"},
      {{"[file]", "motor.y7 "}, kBadY7Name, "motor.y7 "},
      {{"[file]", "a.y7", "b.y8", "[x]"}, kBadY7Name, "b.y8"},
  };
  // Each case shows a rule: section names are case-sensitive, a line before any section or with a
  // leading blank is bad content, and a file name must end exactly in ".y7" with no trailing
  // blank.
  for (const Case& c : cases) {
    Project project;
    const auto error = parse_project(c.lines, project);
    ASSERT_TRUE(error) << c.subject;
    EXPECT_EQ(error->code, c.code) << c.subject;
    EXPECT_EQ(error->subject, c.subject);
  }
}

// The error number follows the code's order, 1 to 4, and every text begins and ends with a
// newline.
TEST(ProjectFile, ErrorLines) {
  EXPECT_EQ(make_error_text({kBadSection, "[x]"}), "\nERROR 1:Bad section [x]\n");
  EXPECT_EQ(make_error_text({kBadContent, "x"}), "\nERROR 2:Bad content x\n");
  EXPECT_EQ(make_error_text({kBadY7Name, "x.txt"}), "\nERROR 3:Bad Y7 name x.txt\n");
  EXPECT_EQ(make_error_text({kFileAbsent, "m.y7"}), "\nERROR 4:File m.y7 is absent\n");
}

// The options follow "y7comp " joined by blanks, and each folder adds " -I" plus the folder. With
// no options the blank after y7comp stays, so "y7comp  -Ilib" has two blanks.
TEST(CommonCommand, OptionsThenIncludeFolders) {
  EXPECT_EQ(common_command({"-d"}, {"lib", "std"}), "y7comp -d -Ilib -Istd");
  EXPECT_EQ(common_command({"-d", "-f"}, {}), "y7comp -d -f");
  EXPECT_EQ(common_command({}, {}), "y7comp ");
  EXPECT_EQ(common_command({}, {"lib"}), "y7comp  -Ilib");
}

}  // namespace
}  // namespace zelta::make
