// SPDX-License-Identifier: Apache-2.0
// The scheme's channel file: its name, its bytes and its failures.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/atomic_file.h"
#include "scope/model/osc_file.h"
#include "scope/model/oscillograph.h"
#include "scope/model/settings.h"
#include "tests/core/temp_dir.h"

namespace zelta::scope {
namespace {

using testing_support::TempDir;

TEST(ConfigurationFileName, ReplacesTheExtensionOfTheFileNameOnly) {
  struct Case {
    const char* scheme;
    const char* osc;
  } cases[] = {
      {"work/pump.y7", "work/pump.osc"},
      {"work\\pump.y7", "work\\pump.osc"},
      {"work.d\\pump", "work.d\\pump.osc"},
      {"work.d/pump", "work.d/pump.osc"},
      {"pump", "pump.osc"},
      {"a.b.y7", "a.b.osc"},
  };
  for (const Case& c : cases) EXPECT_EQ(configuration_file_name(c.scheme), c.osc) << c.scheme;
  EXPECT_EQ(with_extension("work/pump.y7", "sg2"), "work/pump.sg2");
}

// dirty is set so that save_configuration really writes this sample, since a clean configuration
// is skipped.
Configuration sample_configuration() {
  Configuration c;
  c.entries = {{"Level", "REAL", -5.5, 20.25, 48, 1}, {"Run", "BOOL", 0, 0, 32, 0}};
  c.selection = 1;
  c.recording = {1, "out.sg2", "test run", 512};
  c.dirty = true;
  return c;
}

// Traced layout: "Osc\0" and "001\0"; then the entry count 1 and four bytes of -1. Each string is
// a little-endian 32-bit length that counts its terminating zero, followed by the bytes and the
// zero, so "A" is 02 00 00 00 'A' 00. Then come 1 and 32 as 32-bit integers, the doubles 2.0 and
// 1.0 (in the reverse of their aggregate order), the recording's 1, an empty string of length 1,
// "x" and 256 (00 01 00 00): 74 bytes in all.
TEST(ConfigurationFile, BytesAreTheDocumentedLayout) {
  Configuration c;
  c.entries = {{"A", "BOOL", 1.0, 2.0, 32, 1}};
  c.recording = {1, "", "x", 256};
  const std::string bytes = encode_configuration(c);
  const std::string expected = std::string(
                                   "Osc\0"
                                   "001\0",
                                   8) +
                               std::string(
                                   "\x01\0\0\0"
                                   "\xff\xff\xff\xff",
                                   8) +
                               std::string(
                                   "\x02\0\0\0"
                                   "A\0"
                                   "\x05\0\0\0"
                                   "BOOL\0"
                                   "\x01\0\0\0"
                                   "\x20\0\0\0",
                                   23) +
                               std::string(
                                   "\0\0\0\0\0\0\0\x40"
                                   "\0\0\0\0\0\0\xf0\x3f",
                                   16) +
                               std::string(
                                   "\x01\0\0\0"
                                   "\x01\0\0\0\0"
                                   "\x02\0\0\0x\0"
                                   "\0\x01\0\0",
                                   19);
  EXPECT_EQ(bytes, expected);
}

// Saving clears dirty on the saved object and loading clears it on the target, even though the
// target started dirty. Equality is checked through the encoded bytes, not on the structs.
TEST(ConfigurationFile, RoundTripsAndClearsTheDirtyFlag) {
  TempDir dir;
  Configuration written = sample_configuration();
  ASSERT_TRUE(save_configuration("pump.osc", written));
  EXPECT_FALSE(written.dirty);
  Configuration read;
  read.dirty = true;
  ASSERT_TRUE(load_configuration("pump.osc", read));
  EXPECT_FALSE(read.dirty);
  EXPECT_EQ(encode_configuration(read), encode_configuration(sample_configuration()));
}

// A clean configuration counts as saved: true is returned, yet no file is created.
TEST(ConfigurationFile, IsWrittenOnlyWhenDirty) {
  TempDir dir;
  Configuration c = sample_configuration();
  c.dirty = false;
  EXPECT_TRUE(save_configuration("pump.osc", c));
  EXPECT_FALSE(std::filesystem::exists("pump.osc"));
}

// Byte 6 is the last digit of the version "001", and byte 11 is the high byte of the 32-bit entry
// count at bytes 8 to 11. With 0x7f there, the count is at least 0x7f000000, more entries than the
// bytes can hold. Each rejection resets entries to empty and selection to -1, although c began
// with the sample's selection 1.
TEST(ConfigurationFile, RejectsWrongMagicAndCutFilesWithAnEmptyConfiguration) {
  const std::string good = encode_configuration(sample_configuration());
  std::string wrong_magic = good;
  wrong_magic[0] = 'o';
  std::string wrong_version = good;
  wrong_version[6] = '2';
  std::string huge_count = good;
  huge_count[11] = '\x7f';
  for (const std::string& bytes :
       {wrong_magic, wrong_version, huge_count, good.substr(0, good.size() - 1), good.substr(0, 20), std::string()}) {
    Configuration c = sample_configuration();
    EXPECT_FALSE(decode_configuration(bytes, c));
    EXPECT_TRUE(c.entries.empty());
    EXPECT_EQ(c.selection, -1);
  }
}

// The target's folder "missing" does not exist, so the write fails. The second configuration stays
// dirty and will be written by a later save, while pump.osc still holds the first save's bytes.
TEST(ConfigurationFile, AFailedWriteKeepsThePreviousFile) {
  TempDir dir;
  Configuration first = sample_configuration();
  ASSERT_TRUE(save_configuration("pump.osc", first));
  std::filesystem::create_directory("locked");
  Configuration second = sample_configuration();
  EXPECT_FALSE(save_configuration("locked/missing/pump.osc", second));
  EXPECT_TRUE(second.dirty);  // still to be saved
  std::string bytes;
  ASSERT_TRUE(platform::read_regular_file("pump.osc", bytes));
  EXPECT_EQ(bytes, encode_configuration(sample_configuration()));
}

// An empty path and a null path both leave configuration_path empty. Loading "pump.y7" reads
// pump.osc beside it. The default signal file takes the scheme's name with .sg2, while signal_file
// is the recording's own "out.sg2". A scheme without an .osc file replaces the loaded channels
// with none instead of keeping them.
TEST(SaveLoad, LoadsTheSchemesFileAndIgnoresAnEmptyPath) {
  TempDir dir;
  Configuration c = sample_configuration();
  ASSERT_TRUE(save_configuration("pump.osc", c));
  Oscillograph scope;
  scope.save_load(false, "");
  scope.save_load(false, nullptr);
  EXPECT_TRUE(scope.configuration_path().empty());
  scope.save_load(false, "pump.y7");
  EXPECT_EQ(scope.configuration().entries.size(), 2u);
  EXPECT_EQ(scope.default_signal_file(), "pump.sg2");
  EXPECT_EQ(scope.signal_file(), "out.sg2");
  scope.save_load(false, "other.y7");  // no such file: empty
  EXPECT_TRUE(scope.configuration().entries.empty());
}

// Per the asserts, ticks go to 3..20, buffer sizes to 32..32767 and heights to 32..256, and a
// block length of 10 is raised to 32.
TEST(PageLimits, ClampAsTheEditsDo) {
  EXPECT_EQ(clamp_tick(25), 20);
  EXPECT_EQ(clamp_tick(1), 3);
  EXPECT_EQ(clamp_tick(7), 7);
  EXPECT_EQ(clamp_buffer_size(5), 32);
  EXPECT_EQ(clamp_buffer_size(40000), 32767);
  EXPECT_EQ(clamp_block_length(40000), 4096);
  EXPECT_EQ(clamp_block_length(10), 32);
  EXPECT_EQ(clamp_block_length(32767), 32767);
  EXPECT_EQ(clamp_height(300), 256);
  EXPECT_EQ(clamp_height(10), 32);
}

// As the results show, an upper bound edited to at most the lower bound 5 becomes 6, and a lower
// bound edited to at least the upper bound 5 becomes 4. Values already clear of the other bound
// stay as they are.
TEST(PageLimits, BoundEditsNeverCrossOrMeet) {
  EXPECT_EQ(upper_after_edit(5, 5), 6);
  EXPECT_EQ(upper_after_edit(2, 5), 6);
  EXPECT_EQ(upper_after_edit(9, 5), 9);
  EXPECT_EQ(lower_after_edit(5, 5), 4);
  EXPECT_EQ(lower_after_edit(8, 5), 4);
  EXPECT_EQ(lower_after_edit(1, 5), 1);
}

// Bounds given high first come back in order, 10 and 0 becoming 0..10; equal bounds 5 and 5 are
// widened by one each way to 4..6.
TEST(PageLimits, DrawingBoundsSwapAndWiden) {
  EXPECT_EQ(drawing_bounds(10, 0).lower, 0);
  EXPECT_EQ(drawing_bounds(10, 0).upper, 10);
  EXPECT_EQ(drawing_bounds(5, 5).lower, 4);
  EXPECT_EQ(drawing_bounds(5, 5).upper, 6);
}

}  // namespace
}  // namespace zelta::scope
