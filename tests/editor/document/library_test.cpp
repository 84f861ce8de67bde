// SPDX-License-Identifier: Apache-2.0
#include "editor/document/library.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "editor/document/builtin_types.h"
#include "editor/document/scheme_file.h"
#include "tests/core/temp_dir.h"
#include "tests/editor/document/document_fixture.h"

namespace zelta::editor {
namespace {

using testing::RecordedMessages;
using testing::write_type;
using testing_support::TempDir;

// Directories are scanned in the order given, and within each one its .y7 files by name, with the
// extension in either letter case. The first file to define a type name keeps it, and a file
// naming a built-in type is skipped.
TEST(EditorLibrary, DirectoriesInOrderFilesByNameFirstTypeWins) {
  TempDir dir;
  std::filesystem::create_directories("first");
  std::filesystem::create_directories("second");
  write_type("first/b.y7", "VALVE", 1);
  write_type("first/A.Y7", "ALPHA", 2);
  write_type("first/add.y7", "ADD", 3);  // a built-in name: left out
  std::ofstream("first/broken.y7") << "not a scheme";
  std::ofstream("first/notes.txt") << "ignored";
  std::filesystem::create_directory("first/folder.y7");  // cannot be read: skipped
  write_type("second/valve.y7", "VALVE", 2);
  write_type("second/zeta.y7", "ZETA", 1);

  PrototypeTable table;
  RecordedMessages messages;
  build_prototype_table(table, {"first", "second/", "missing"}, messages);

  // Only the file that opens but fails to parse is reported; notes.txt, the directory named
  // folder.y7 and the missing directory add no message.
  EXPECT_EQ(messages.texts(), std::vector<std::string>{"Файл first/broken.y7 поврежден!"});
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(messages.shown[0].icon, MessageIcon::stop);
  // The built-ins fill slots 0 to 38, so the three library types take 39 to 41. A.Y7 sorts before
  // b.y7, which puts ALPHA first.
  EXPECT_EQ(table.last_filled, 41);
  std::vector<std::string> types;
  for (int slot = kBuiltinTypeCount; slot <= table.last_filled; ++slot) types.push_back(table.slots[slot]->name(0));
  EXPECT_EQ(types, (std::vector<std::string>{"ALPHA", "VALVE", "ZETA"}));
  // VALVE comes from the first directory, so second/valve.y7 is ignored.
  EXPECT_EQ(table.slots[40]->path, "first/b.y7");
  EXPECT_EQ(table.slots[40]->inputs.size(), 1u);
  EXPECT_EQ(table.slots[40]->description, "VALVE");
  EXPECT_EQ(table.slots[41]->path, "second/zeta.y7");
  // ADD stays the built-in in slot 0 with its two inputs; first/add.y7 did not replace it.
  EXPECT_EQ(table.find("ADD"), 0);
  EXPECT_EQ(table.slots[0]->inputs.size(), 2u);
}

// There are three more files than free slots. The four-digit suffixes make name order match number
// order, so the last file that fits is numbered one less than the free slot count, and a full
// table raises no message.
TEST(EditorLibrary, ScanningStopsWhenTheTableIsFull) {
  TempDir dir;
  const int files = kPrototypeSlots - kBuiltinTypeCount + 3;
  for (int i = 0; i < files; ++i) write_type("t" + std::to_string(1000 + i) + ".y7", "T" + std::to_string(1000 + i), 1);
  PrototypeTable table;
  RecordedMessages messages;
  build_prototype_table(table, {"."}, messages);
  EXPECT_EQ(table.last_filled, kPrototypeSlots - 1);
  EXPECT_EQ(table.slots[kPrototypeSlots - 1]->name(0),
            "T" + std::to_string(1000 + kPrototypeSlots - kBuiltinTypeCount - 1));
  EXPECT_EQ(table.find("T" + std::to_string(1000 + files - 1)), -1);
  EXPECT_TRUE(messages.shown.empty());
}

TEST(EditorLibrary, StartReadsTheConfigurationThenTheLibraryThenTheProgramDirectory) {
  TempDir dir;
  std::filesystem::create_directories("prog");
  std::filesystem::create_directories("lib");
  write_type("prog/valve.y7", "VALVE", 2);
  write_type("prog/pump.y7", "PUMP", 1);
  write_type("lib/valve.y7", "VALVE", 1);
  const ConfigPlaces places{"prog", (dir.path() / "user").string()};

  // Without a configuration only the program directory is scanned.
  testing::DocumentFixture bare;
  bare.doc.start(places);
  // With no Zelta.cfg found, one message is shown and VALVE comes from the program directory.
  EXPECT_EQ(bare.messages.shown.size(), 1u);
  EXPECT_EQ(bare.doc.prototypes.slots[bare.doc.prototypes.find("VALVE")]->path, "prog/valve.y7");

  std::ofstream("prog/Zelta.cfg") << "[libpath]\nlib\n";
  testing::DocumentFixture f;
  // Zelta.cfg lists lib, which is scanned before prog, so lib's VALVE takes slot 39 and wins.
  // PUMP, found only in prog, follows in slot 40.
  f.doc.start(places);
  EXPECT_TRUE(f.messages.shown.empty());
  EXPECT_EQ(f.doc.config.library_paths, std::vector<std::string>{"lib"});
  EXPECT_EQ(f.doc.prototypes.slots[f.doc.prototypes.find("VALVE")]->path, "lib/valve.y7");
  EXPECT_EQ(f.doc.prototypes.find("PUMP"), 40);
}

}  // namespace
}  // namespace zelta::editor
