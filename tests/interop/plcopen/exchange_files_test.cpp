// SPDX-License-Identifier: Apache-2.0
// From file to files: the project read with its reasons for refusing, the
// POUs written only as plain files of the chosen folder, the files an import
// would replace, and the export written whole.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "editor/document/builtin_types.h"
#include "editor/document/library.h"
#include "interop/plcopen/exchange_files.h"
#include "tests/core/temp_dir.h"
#include "tests/interop/plcopen/plcopen_support.h"

namespace zelta::interop::plcopen {
namespace {

using zelta::testing_support::TempDir;
namespace fs = std::filesystem;

// A table holding only the built-in types. Against it, a scheme that places user block types
// cannot be exported, which the export test relies on.
editor::PrototypeTable builtins_only() {
  editor::PrototypeTable table;
  editor::add_builtin_types(table);
  return table;
}

// This counts every file and folder below folder at any depth, not folder itself, so it shows
// whether anything besides the expected entries was written.
std::size_t entries(const fs::path& folder) {
  return static_cast<std::size_t>(
      std::distance(fs::recursive_directory_iterator(folder), fs::recursive_directory_iterator()));
}

// Each case is read from the last component after either kind of slash, with a final .y7 dropped
// in any case. Other dots stay, as in "x.tar.y7" giving "x.tar", and ".y7" alone is kept whole.
TEST(PlcopenExchangeFiles, ThePouIsNamedAfterTheSchemeFile) {
  const struct {
    const char* path;
    const char* name;
  } cases[] = {{"examples/pump_station.y7", "pump_station"},
               {"a.b/Mixer.Y7", "Mixer"},
               {"x.tar.y7", "x.tar"},
               {"dir/.y7", ".y7"},
               {"Plain", "Plain"},
               {"c:\\work\\motor.y7", "motor"}};
  for (const auto& c : cases) EXPECT_EQ(pou_name_of(c.path), c.name) << c.path;
}

// rfind(prefix, 0) == 0 checks that the error starts with "cannot read <path>: ", whatever reason
// follows. A folder fails like a missing file.
TEST(PlcopenExchangeFiles, AFileThatCannotBeReadOrIsNoProjectSaysWhere) {
  TempDir dir;
  const ProjectFile missing = read_project_file("absent.xml", builtins_only());
  EXPECT_FALSE(missing.read);
  EXPECT_EQ(missing.error.rfind("cannot read absent.xml: ", 0), 0u) << missing.error;
  const ProjectFile folder = read_project_file(".", builtins_only());
  EXPECT_FALSE(folder.read);
  EXPECT_EQ(folder.error.rfind("cannot read .: ", 0), 0u) << folder.error;
  const std::string malformed = testing::data_file("malformed.xml");
  const ProjectFile bad = read_project_file(malformed, builtins_only());
  EXPECT_FALSE(bad.read);
  EXPECT_EQ(bad.error, malformed + ":5: not well-formed XML: Start-end tags mismatch");
  EXPECT_TRUE(bad.pous.empty());
  const ProjectFile good = read_project_file(testing::data_file("elements.xml"), builtins_only());
  ASSERT_TRUE(good.read) << good.error;
  ASSERT_EQ(good.pous.size(), 1u);
  EXPECT_TRUE(good.pous[0].ok);
}

// A file from elsewhere names its POUs as it likes: none may write outside
// the chosen folder, over a hidden file, or under an empty name.
TEST(PlcopenExchangeFiles, PouNamesThatAreNoPlainFileNamesAreSkipped) {
  // The relative paths below land in dir, as entries(dir.path()) counting only out shows.
  TempDir dir;
  fs::create_directory("out");
  ProjectFile project = read_project_file(testing::data_file("elements.xml"), builtins_only());
  ASSERT_TRUE(project.read) << project.error;
  const ImportedPou pou = project.pous.at(0);
  // The names cover a parent step, both separator kinds, empty, hidden, "..", and a line break.
  for (const char* name : {"../Escape", "sub/Name", "", ".hidden", "..", "back\\slash", "line\nbreak"}) {
    std::vector<ImportedPou> pous{pou};
    pous[0].name = name;
    EXPECT_EQ(imported_file_path(pous[0], "out"), "") << name;
    EXPECT_TRUE(files_replaced(pous, "out").empty()) << name;
    const std::vector<WrittenPou> written = write_imported(pous, "out");
    ASSERT_EQ(written.size(), 1u);
    EXPECT_EQ(written[0].path, "") << name;
    EXPECT_EQ(written[0].reason, "its name is no plain file name") << name;
    EXPECT_EQ(first_written(written), "");
    // The one entry is out itself, so nothing was created inside it, not even a partial file.
    EXPECT_EQ(entries(dir.path()), 1u) << name << ": only the empty out folder";
  }
  std::vector<ImportedPou> pous{pou};
  // This checks that a name with non-ASCII letters and a space is written as given.
  pous[0].name = "Станция 1";  // UTF-8 and a space are a plain name
  EXPECT_EQ(first_written(write_imported(pous, "out")), "out/Станция 1.y7");
}

TEST(PlcopenExchangeFiles, OnlyExistingTargetsOfWrittenPousWouldBeReplaced) {
  TempDir dir;
  ProjectFile project = read_project_file(testing::data_file("refusals.xml"), builtins_only());
  ASSERT_TRUE(project.read) << project.error;
  // With no files in the folder yet, no POU's target exists, so nothing would be replaced.
  EXPECT_TRUE(files_replaced(project.pous, ".").empty());
  // Jumps is skipped: its file is no target, whatever is there.
  std::ofstream("Small.y7") << "old";
  std::ofstream("Jumps.y7") << "old";
  EXPECT_EQ(files_replaced(project.pous, "."), std::vector<std::string>{"./Small.y7"});
  const std::vector<WrittenPou> written = write_imported(project.pous, ".");
  EXPECT_EQ(first_written(written), "./Small.y7");
  // Small.y7 grew past 3 bytes, so it was replaced, while Jumps.y7, whose POU is refused, keeps
  // its 3 bytes.
  EXPECT_GT(fs::file_size("Small.y7"), 3u);
  EXPECT_EQ(fs::file_size("Jumps.y7"), 3u);
}

TEST(PlcopenExchangeFiles, ExportWritesTheProjectWholeOrSaysWhyNot) {
  TempDir dir;
  testing::Loaded loaded;
  ASSERT_TRUE(testing::load(testing::examples_dir() + "/pump_station.y7",
                            {testing::examples_dir(), testing::standard_library_dir()}, loaded));
  std::string error;
  EXPECT_EQ(export_file(loaded.scheme, "Station", loaded.types, "station.xml", error), ExportStatus::ok) << error;
  EXPECT_NE(testing::read_text("station.xml").find("<pou name=\"Station\" pouType=\"functionBlock\">"),
            std::string::npos);
  // The folder gone does not exist, so the export cannot write and its error names the path.
  EXPECT_EQ(export_file(loaded.scheme, "Station", loaded.types, "gone/station.xml", error), ExportStatus::cannot_write);
  EXPECT_EQ(error.rfind("cannot write gone/station.xml: ", 0), 0u) << error;
  // Without the user types the scheme places it cannot be written.
  const std::string before = testing::read_text("station.xml");
  // The refusal leaves the earlier station.xml byte for byte, and the count of 1 shows no other
  // file was left beside it.
  EXPECT_EQ(export_file(loaded.scheme, "Station", builtins_only(), "station.xml", error), ExportStatus::refused);
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(testing::read_text("station.xml"), before);
  EXPECT_EQ(entries(dir.path()), 1u);
}

}  // namespace
}  // namespace zelta::interop::plcopen
