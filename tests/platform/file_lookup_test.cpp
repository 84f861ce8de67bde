#include "platform/file_lookup.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace zelta::platform {
namespace {

class FileLookup : public testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "zelta-lookup-XXXXXX").string();
    dir_ = ::mkdtemp(pattern.data());
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::string touch(const std::string& name) {
    const std::string path = (dir_ / name).string();
    std::ofstream(path) << "x";
    return path;
  }
  std::filesystem::path dir_;
};

TEST(LowerFileName, OnlyTheFileNamePart) {
  EXPECT_EQ(lower_file_name("Dir/Sub\\PUMP.Y7"), "Dir/Sub\\pump.y7");
  EXPECT_EQ(lower_file_name("PUMP"), "pump");
  EXPECT_EQ(lower_file_name("A/"), "A/");
  EXPECT_EQ(lower_file_name("\xC0\xC1.Y7"), "\xC0\xC1.y7");  // only ASCII letters change
}

TEST(FileNameStart, AfterTheLastSlashOfEitherKind) {
  EXPECT_EQ(file_name_start("a/b\\c"), 4u);
  EXPECT_EQ(file_name_start("a\\b/c"), 4u);
  EXPECT_EQ(file_name_start("c"), 0u);
}

TEST_F(FileLookup, ExactNameWins) {
  const std::string exact = touch("pump.y7");
  touch("Pump.y7");
  EXPECT_EQ(find_file_ignoring_case(exact), exact);
}

TEST_F(FileLookup, OtherCaseIsFoundAndTheSmallestSpellingChosen) {
  touch("PuMp.y7");
  touch("PUMP.Y7");
  EXPECT_EQ(find_file_ignoring_case((dir_ / "pump.y7").string()), (dir_ / "PUMP.Y7").string());
}

TEST_F(FileLookup, MissingFileOrFolderGivesThePathUnchanged) {
  EXPECT_EQ(find_file_ignoring_case((dir_ / "none.y7").string()), (dir_ / "none.y7").string());
  EXPECT_EQ(find_file_ignoring_case((dir_ / "no" / "x.y7").string()), (dir_ / "no" / "x.y7").string());
}

}  // namespace
}  // namespace zelta::platform
