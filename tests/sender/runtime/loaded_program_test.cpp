// SPDX-License-Identifier: Apache-2.0
#include "sender/ctl/runtime/loaded_program.h"

#include <gtest/gtest.h>

#include "controller_folder.h"

namespace zelta::sender {
namespace {

using testing::ControllerFolder;
using testing::counter_and_timer;
using testing::kSampleSection;
using testing::write_mox_ini;

// The fixture adds nothing to ControllerFolder: every test gets a fresh folder "plc".
class LoadedProgramTest : public ControllerFolder {};

TEST_F(LoadedProgramTest, LoadsWhatMoxIniNamesWithItsItemsAndMap) {
  write_mox_ini(folder_, kSampleSection);
  save(counter_and_timer("plant"), "plant.y7");
  // The second argument lists the folders searched for block types.
  const ProgramLoad load = load_program(folder_, {folder_});
  ASSERT_TRUE(load.program) << load.error;
  // inputs holds Pulse and Start, and outputs holds Reached, Total and Late, so outputs[1] is
  // Total, of type INT.
  const ProgramShape& shape = *load.program->shape;
  EXPECT_EQ(shape.program, "plant.y7");
  ASSERT_EQ(shape.inputs.size(), 2u);
  EXPECT_EQ(shape.inputs[1].name, "Start");
  EXPECT_EQ(shape.outputs[1].type, IoType::INT);
  // One map entry for each of the five kd/ka lines in kSampleSection.
  EXPECT_EQ(shape.map.entries.size(), 5u);
  EXPECT_NE(load.program->digest, 0u);
  // The names are sorted because their order is not part of what is checked.
  std::vector<std::string> blocks = load.program->flat.block_names;
  std::sort(blocks.begin(), blocks.end());
  EXPECT_EQ(blocks, (std::vector<std::string>{"Count", "Delay"}));
}

// Whatever keeps a program from loading is said in one line, and only an
// absent program counts as "nothing named".
TEST_F(LoadedProgramTest, RefusalsSayWhy) {
  struct Case {
    const char* what;
    const char* section;  // nullptr: no MOX.INI
    bool save_scheme;
    const char* block_type;  // a nested block of this type in the scheme
    bool nothing_named;
    const char* error_part;
  };
  const Case cases[] = {
      {"no MOX.INI", nullptr, true, nullptr, true, "cannot be read"},
      {"no program line", "[a_user]\n kdi_Pulse=\n", true, nullptr, true, "names no program"},
      {"no scheme file", kSampleSection, false, nullptr, false, "plant.y7 cannot be loaded"},
      {"a line of the map", "[a_user]\n on=plant.y7\n kdi_Nothing=\n", true, nullptr, false, "line 5"},
      {"a missing block type", kSampleSection, true, "Mixer", false, "block type Mixer is not in the folder"},
  };
  for (const Case& c : cases) {
    // Each case starts from an empty folder, so no file left by an earlier case affects the load.
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directory(folder_);
    if (c.section) write_mox_ini(folder_, c.section);
    if (c.save_scheme) {
      SchemeBuilder s = counter_and_timer("plant");
      // Mixer is fed by a new LREAL input, Speed, and no scheme of that type is saved in the
      // folder.
      if (c.block_type) s.block(c.block_type, "M1", 30, 2, {s.input("Speed", "LREAL", 0, 10)});
      save(std::move(s), "plant.y7");
    }
    const ProgramLoad load = load_program(folder_, {folder_});
    EXPECT_FALSE(load.program) << c.what;
    EXPECT_EQ(load.nothing_named, c.nothing_named) << c.what;
    EXPECT_NE(load.error.find(c.error_part), std::string::npos) << c.what << ": " << load.error;
  }
}

TEST_F(LoadedProgramTest, BlockTypesComeFromTheFolderThenTheLibrary) {
  std::filesystem::create_directory("library");
  SchemeBuilder mixer("Mixer");
  mixer.output("Out", "LREAL", 20, 2, mixer.input("In", "LREAL", 0, 2));
  ASSERT_EQ(mixer.save("library/mixer.y7"), 0);
  write_mox_ini(folder_, kSampleSection);
  SchemeBuilder s = counter_and_timer("plant");
  s.block("Mixer", "M1", 30, 2, {s.input("Speed", "LREAL", 0, 10)});
  save(std::move(s), "plant.y7");
  // With only the program's folder searched, Mixer is not found and the load fails.
  EXPECT_FALSE(load_program(folder_, {folder_}).program);
  const ProgramLoad load = load_program(folder_, {folder_, "library"});
  ASSERT_TRUE(load.program) << load.error;
  // concerns() is given MIXER.Y7 in upper case; the Mixer type came from library/mixer.y7.
  EXPECT_TRUE(concerns(load.files, "MIXER.Y7"));
}

// The files to watch: what was loaded, and what a failed load looked for.
TEST_F(LoadedProgramTest, FilesThatConcernTheLoad) {
  write_mox_ini(folder_, kSampleSection);
  SchemeBuilder s = counter_and_timer("plant");
  s.block("Mixer", "M1", 30, 2, {s.input("Speed", "LREAL", 0, 10)});
  save(std::move(s), "plant.y7");
  const ProgramLoad failed = load_program(folder_, {folder_});
  ASSERT_FALSE(failed.program);
  // Names match regardless of case but only as whole names: "plant" without an extension and
  // "mox.ini.bak" are not concerned. mixer.y7 is concerned even though the load failed, because
  // the load looked for it.
  const std::pair<const char*, bool> cases[] = {
      {"MOX.INI", true},   {"mox.ini", true},    {"plant.y7", true}, {"PLANT.Y7", true},     {"mixer.y7", true},
      {"other.y7", false}, {"plant.vis", false}, {"plant", false},   {"mox.ini.bak", false},
  };
  for (const auto& [name, concerned] : cases) EXPECT_EQ(concerns(failed.files, name), concerned) << name;

  write_mox_ini(folder_, "[a_user]\n kdi_Pulse=\n");
  // When MOX.INI names no program, only MOX.INI matters, and it is listed in lower case.
  EXPECT_EQ(load_program(folder_, {folder_}).files, std::vector<std::string>{"mox.ini"});
}

}  // namespace
}  // namespace zelta::sender
