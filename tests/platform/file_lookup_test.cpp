// SPDX-License-Identifier: Apache-2.0
#include "platform/file_lookup.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace zelta::platform {
namespace {

// Each test gets a fresh folder under the system temporary folder, removed again afterwards.
class FileLookup : public testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "zelta-lookup-XXXXXX").string();
    // mkdtemp fills in the XXXXXX in place, so the pattern must be a writable buffer; the folder
    // name it returns becomes dir_.
    dir_ = ::mkdtemp(pattern.data());
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  // Creates a file holding "x" in the test folder and returns its full path.
  std::string touch(const std::string& name) {
    const std::string path = (dir_ / name).string();
    std::ofstream(path) << "x";
    return path;
  }
  std::filesystem::path dir_;
};

TEST(LowerFileName, OnlyTheFileNamePart) {
  // Only the part after the last slash or backslash is lowered; the folder part keeps its case.
  EXPECT_EQ(lower_file_name("Dir/Sub\\PUMP.Y7"), "Dir/Sub\\pump.y7");
  EXPECT_EQ(lower_file_name("PUMP"), "pump");
  // A trailing slash leaves an empty name part, so nothing changes.
  EXPECT_EQ(lower_file_name("A/"), "A/");
  EXPECT_EQ(lower_file_name("\xC0\xC1.Y7"), "\xC0\xC1.y7");  // only ASCII letters change
}

TEST(FileNameStart, AfterTheLastSlashOfEitherKind) {
  // "a/b\\c" has five characters with the last separator at index 3, so the name starts at 4.
  EXPECT_EQ(file_name_start("a/b\\c"), 4u);
  EXPECT_EQ(file_name_start("a\\b/c"), 4u);
  // With no separator at all the name starts at 0.
  EXPECT_EQ(file_name_start("c"), 0u);
}

TEST_F(FileLookup, ExactNameWins) {
  const std::string exact = touch("pump.y7");
  touch("Pump.y7");
  // When the exact spelling exists it is returned, even though another spelling of the same name
  // is also there.
  EXPECT_EQ(find_file_ignoring_case(exact), exact);
}

TEST_F(FileLookup, OtherCaseIsFoundAndTheSmallestSpellingChosen) {
  touch("PuMp.y7");
  touch("PUMP.Y7");
  // Both files match; "PUMP.Y7" sorts before "PuMp.y7" because 'U' comes before 'u' in byte order.
  EXPECT_EQ(find_file_ignoring_case((dir_ / "pump.y7").string()), (dir_ / "PUMP.Y7").string());
}

TEST_F(FileLookup, MissingFileOrFolderGivesThePathUnchanged) {
  EXPECT_EQ(find_file_ignoring_case((dir_ / "none.y7").string()), (dir_ / "none.y7").string());
  // A missing folder on the way gives back the path unchanged, just as a missing file does.
  EXPECT_EQ(find_file_ignoring_case((dir_ / "no" / "x.y7").string()), (dir_ / "no" / "x.y7").string());
}

// Kept listings answer as a fresh look-up does, in any folder.
TEST_F(FileLookup, KeptListingsAnswerAsAFreshLookUp) {
  std::filesystem::create_directory(dir_ / "Sub");
  touch("PuMp.y7");
  touch("PUMP.Y7");
  touch("valve.y7");
  touch("Sub/Motor.Y7");
  // FolderListings keeps each folder's listing it has read, and the loop checks it against a fresh
  // lookup for every kind of name.
  FolderListings listings;
  for (const std::string name :
       {"pump.y7", "valve.y7", "VALVE.Y7", "none.y7", "Sub/motor.y7", "sub/motor.y7", "Sub/none.y7", "no/x.y7"}) {
    const std::string path = (dir_ / name).string();
    EXPECT_EQ(listings.find(path), find_file_ignoring_case(path)) << name;
  }
}

// A folder is listed once: a file that appears after its listing was read
// stays unseen under another spelling (an exact name is still found).
TEST_F(FileLookup, AFolderIsListedOnce) {
  FolderListings listings;
  const std::string pump = (dir_ / "pump.y7").string();
  // A miss returns the path unchanged, and the folder's listing is kept from now on.
  EXPECT_EQ(listings.find(pump), pump);
  touch("PUMP.Y7");
  // PUMP.Y7 was created after the listing was read, so the kept listing does not see it.
  EXPECT_EQ(listings.find(pump), pump);
  // A fresh lookup reads the folder again and finds the new spelling.
  EXPECT_EQ(find_file_ignoring_case(pump), (dir_ / "PUMP.Y7").string());
  touch("pump.y7");
  EXPECT_EQ(listings.find(pump), pump);
}

}  // namespace
}  // namespace zelta::platform
