// SPDX-License-Identifier: Apache-2.0
// The signal file a recorded session leaves, byte for byte, and reading it back.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <cmath>
#include <csignal>
#include <cstring>
#include <filesystem>

#include "platform/atomic_file.h"
#include "scope/model/oscillograph.h"
#include "scope/model/sg2_format.h"
#include "tests/core/temp_dir.h"

namespace zelta::scope {
namespace {

using testing_support::TempDir;

// The value is copied with memcpy, so any offset works regardless of alignment. An offset that
// runs past the end fails the test and yields a zero-initialised T instead of reading out of
// bounds.
template <typename T>
T at(const std::string& bytes, std::size_t offset) {
  T value{};
  EXPECT_LE(offset + sizeof(T), bytes.size());
  if (offset + sizeof(T) <= bytes.size()) std::memcpy(&value, bytes.data() + offset, sizeof(T));
  return value;
}

// A file that cannot be read gives an empty string; the result of read_regular_file is ignored.
std::string read(const std::string& path) {
  std::string bytes;
  platform::read_regular_file(path, bytes);
  return bytes;
}

// Two analog and nine digital channels, every one shown, recording on.
void configure(Oscillograph& scope, int block_length) {
  // REAL at positions 0 and 5 makes two analog channels. The other nine, B0..B8, are BOOL, so B8
  // sits at list position 10.
  const char* names[] = {"Level", "B0", "B1", "B2", "B3", "Flow", "B4", "B5", "B6", "B7", "B8"};
  scope.set_list_size(11);
  for (int i = 0; i < 11; ++i) scope.set_list_item(i, names[i], i == 0 || i == 5 ? "REAL" : "BOOL");
  std::vector<ChannelEntry> entries = scope.configuration().entries;
  for (ChannelEntry& e : entries) {
    e.shown = 1;
    e.height = 32;
  }
  entries[0].lower = 0;
  entries[0].upper = 100;
  entries[5].lower = -10;
  entries[5].upper = 10;
  // The whole edited list is applied at once, with selection -1.
  scope.apply_entries(entries, -1);
  scope.apply_recording({1, "run.sg2", "pump test", block_length});
  // A fixed clock makes the header's 32-bit time field at offset 25 predictable.
  scope.set_clock([] { return 1700000000; });
}

void run_steps(Oscillograph& scope, int steps) {
  scope.begin(4.0);
  for (int s = 0; s < steps; ++s) {
    // Flow cycles through -10..10 every 21 steps. Channel Bb gets bit b of the step number, with
    // -1 for a set bit.
    scope.new_value("Level", s % 120);  // above 100 from step 101: clamped
    scope.new_value("Flow", -10 + s % 21);
    for (int b = 0; b < 9; ++b) scope.new_value(("B" + std::to_string(b)).c_str(), (s >> b) & 1 ? -1 : 0);
    scope.next_step();
  }
  scope.end();
}

// The header takes 39 bytes, the title record 82 and the next record 12, which gives 133. The text
// record adds 18, putting descriptors at 151. Two 160-byte analog and nine 71-byte digital
// descriptors put the blocks at 1110. A step holds two 2-byte samples and two bytes for nine bits:
// 6.
constexpr std::size_t kText = 39 + 82 + 12;  // where the text record starts
constexpr std::size_t kDescriptors = kText + 9 + 9;
constexpr std::size_t kBlocks = kDescriptors + 2 * 160 + 9 * 71;
constexpr std::size_t kBytesPerStep = 6;

// A sample is the value's distance above lower divided by scale, truncated and clamped to
// 0..32767. For 0: 10 / (20/32767) = 16383.5, which gives 16383. Out-of-range values clamp, and a
// NaN value or a NaN descriptor gives 0.
TEST(SignalFile, AnalogSamplesSpanTheRangeAndStayInItWhateverComes) {
  sg2::Analog analog;
  analog.lower = -10;
  analog.upper = 10;
  analog.scale = 20.0 / 32767;
  analog.offset_value = -10 / analog.scale;
  struct Case {
    double value;
    std::int16_t sample;
  } cases[] = {{-10, 0}, {10, 32767}, {0, 16383}, {-50, 0}, {1e300, 32767}, {std::nan(""), 0}};
  for (const Case& c : cases) EXPECT_EQ(sg2::analog_sample(c.value, analog), c.sample) << c.value;
  analog.scale = analog.offset_value = std::nan("");  // a damaged descriptor
  EXPECT_EQ(sg2::analog_sample(3, analog), 0);
}

TEST(SignalFile, SessionOf300StepsIsByteExact) {
  TempDir dir;
  Oscillograph scope;
  configure(scope, 256);
  run_steps(scope, 300);
  const std::string bytes = read("run.sg2");
  // 300 steps in blocks of 256 make one full block and one of 44, each with an 18-byte header:
  // block2 is 1110 + 18 + 1536 = 2664, and the file is 2664 + 18 + 264 = 2946 bytes.
  const std::size_t block2 = kBlocks + 18 + 256 * kBytesPerStep;
  ASSERT_EQ(bytes.size(), block2 + 18 + 44 * kBytesPerStep);

  const std::string header = std::string(
      "SGN_FILE\0"
      "\x27\0",
      11);
  // 0x27 is 39, the offset where the title record begins.
  EXPECT_EQ(bytes.substr(0, 11), header);
  // Offset 11 holds the file's whole length, 15 the block length 256, 17 the 4.0 passed to begin,
  // and 25 the clock's time.
  EXPECT_EQ(at<std::int32_t>(bytes, 11), static_cast<std::int32_t>(bytes.size()));
  EXPECT_EQ(at<std::int16_t>(bytes, 15), 256);
  EXPECT_EQ(at<double>(bytes, 17), 4.0);
  EXPECT_EQ(at<std::int32_t>(bytes, 25), 1700000000);
  EXPECT_EQ(bytes.substr(29, 10), std::string("\0\0\0\0\0\0\0\0\x01\0", 10));

  // Type 1 with length 0x52 = 82, which counts its own 8 bytes, then ten zeros and the title
  // padded with zeros to 64 bytes: 8 + 10 + 64 = 82.
  const std::string title = std::string(
                                "\x01\0\0\0"
                                "\x52\0\0\0",
                                8) +
                            std::string(10, '\0') + "Oscillograph of Zelta" + std::string(64 - 21, '\0');
  EXPECT_EQ(bytes.substr(39, 82), title);
  EXPECT_EQ(bytes.substr(121, 12), std::string("\x05\0\0\0"
                                               "\x0c\0\0\0"
                                               "\x01\0"
                                               "\x06\0",
                                               12));
  // Type 7, length 18: the 8-byte head plus "pump test" with its zero.
  EXPECT_EQ(bytes.substr(kText, 18), std::string("\x07\0\0\0"
                                                 "\x12\0\0\0"
                                                 "pump test\0",
                                                 18));

  // Analog descriptors: channel 0 in slot 0, channel 5 in slot 1.
  const std::size_t a1 = kDescriptors + 160;
  // The second analog descriptor records list position 5 and the name "A5". The label "Flow" is
  // right-aligned in a 15-character field and zero-filled to 32. The scale 20/32767 and offset
  // -10/scale are the ones analog_sample uses. The 0.25 at +112 is 1/4.0, the rate given to begin,
  // and the bounds are -10 and 10.
  EXPECT_EQ(at<std::int32_t>(bytes, a1), 2);
  EXPECT_EQ(at<std::int32_t>(bytes, a1 + 4), 160);
  EXPECT_EQ(at<std::int16_t>(bytes, a1 + 8), 5);
  EXPECT_EQ(bytes.substr(a1 + 16, 16), std::string("A5\0", 3) + std::string(13, '\0'));
  EXPECT_EQ(bytes.substr(a1 + 32, 32), "           Flow" + std::string(17, '\0'));
  EXPECT_EQ(at<std::int16_t>(bytes, a1 + 64), 2);
  EXPECT_EQ(at<std::int32_t>(bytes, a1 + 66), 65535);
  EXPECT_EQ(at<std::int16_t>(bytes, a1 + 78), 2);
  EXPECT_DOUBLE_EQ(at<double>(bytes, a1 + 80), 20.0 / 32767);
  EXPECT_DOUBLE_EQ(at<double>(bytes, a1 + 88), -10 / (20.0 / 32767));
  EXPECT_EQ(at<double>(bytes, a1 + 96), 1.0);
  EXPECT_EQ(at<double>(bytes, a1 + 112), 0.25);
  EXPECT_EQ(at<double>(bytes, a1 + 120), -10.0);
  EXPECT_EQ(at<double>(bytes, a1 + 128), 10.0);
  EXPECT_EQ(at<double>(bytes, a1 + 152), 1.0);

  // The ninth digital channel (list position 10) uses byte 5, mask 1.
  const std::size_t d9 = kDescriptors + 2 * 160 + 8 * 71;
  // Type 3, length 0x47 = 71, list position 10 and the name "D10". The label B8 is right-aligned
  // in 15 characters. At +64, byte index 5 and mask 1.
  EXPECT_EQ(bytes.substr(d9, 32), std::string("\x03\0\0\0"
                                              "\x47\0\0\0"
                                              "\x0a\0\0\0\0\0\0\0"
                                              "D10\0",
                                              20) +
                                      std::string(12, '\0'));
  EXPECT_EQ(bytes.substr(d9 + 32, 32), "             B8" + std::string(17, '\0'));
  EXPECT_EQ(bytes.substr(d9 + 64, 7), std::string("\x05\0\x01\0\0\0\0", 7));

  // Blocks: 256 steps numbered 0, then 44 numbered 1.
  EXPECT_EQ(bytes.substr(kBlocks, 18), std::string("\x04\0\0\0"
                                                   "\x12\x06\0\0"
                                                   "\0\0\0\0\x01\0"
                                                   "\0\x01\0\0",
                                                   18));
  // The first block's length 0x0612 = 1554 = 18 + 256 × 6 and it is numbered 0. The second's
  // length 0x011a = 282 = 18 + 44 × 6; it is numbered 1 and holds 0x2c = 44 steps.
  EXPECT_EQ(bytes.substr(block2, 18), std::string("\x04\0\0\0"
                                                  "\x1a\x01\0\0"
                                                  "\x01\0\0\0\x01\0"
                                                  "\x2c\0\0\0",
                                                  18));

  // Step 257 (the second block's first): Level 257 % 120 = 17, Flow -10 + 5,
  // bits of 257 = 1 0000 0001: B0 and B8.
  const std::size_t step = block2 + 18 + 1 * kBytesPerStep;
  // Samples truncate: 17 / (100/32767) = 5570.39 gives 5570, and Flow -5 gives 5 / (20/32767) =
  // 8191.75, so 8191. Byte 4 holds B0..B7 with B0 at mask 1, and byte 5 holds B8 at mask 1.
  EXPECT_EQ(at<std::int16_t>(bytes, step), static_cast<std::int16_t>(17 / (100.0 / 32767)));
  EXPECT_EQ(at<std::int16_t>(bytes, step + 2), static_cast<std::int16_t>(5 / (20.0 / 32767)));
  EXPECT_EQ(static_cast<unsigned char>(bytes[step + 4]), 0x01);
  EXPECT_EQ(static_cast<unsigned char>(bytes[step + 5]), 0x01);
  // Step 110: Level 110 clamps to the upper bound.
  EXPECT_EQ(at<std::int16_t>(bytes, kBlocks + 18 + 110 * kBytesPerStep), 32767);
}

// 70 steps in blocks of 32 make blocks of 32, 32 and 6. A sample step of 100/32767, about 0.003,
// keeps step 33's Level within 0.01.
TEST(SignalFile, ReadsBackWhatWasRecorded) {
  TempDir dir;
  Oscillograph scope;
  configure(scope, 32);
  run_steps(scope, 70);
  sg2::File file;
  sg2::ReadError error;
  ASSERT_TRUE(sg2::read_file(read("run.sg2"), file, error)) << error.what;
  EXPECT_EQ(file.steps.size(), 70u);
  EXPECT_EQ(file.text, "pump test");
  ASSERT_EQ(file.analogs.size(), 2u);
  ASSERT_EQ(file.digitals.size(), 9u);
  EXPECT_EQ(file.digitals[8].channel, 10);
  EXPECT_NEAR(sg2::analog_value(at<std::int16_t>(file.steps[33], 0), file.analogs[0]), 33, 0.01);
}

// Dropping the last byte cuts the third block, which starts at 1110 + 2 × 210 = 1530. The two
// whole blocks before it still give 64 steps. "SGN_FIL" is shorter than the magic and fails at
// offset 0.
TEST(SignalFile, ReaderNamesTheOffsetOfACutOffBlockAndKeepsTheBlocksBefore) {
  TempDir dir;
  Oscillograph scope;
  configure(scope, 32);
  run_steps(scope, 70);
  const std::string bytes = read("run.sg2");
  const std::size_t third_block = kBlocks + 2 * (18 + 32 * kBytesPerStep);
  sg2::File file;
  sg2::ReadError error;
  EXPECT_FALSE(sg2::read_file(bytes.substr(0, bytes.size() - 1), file, error));
  EXPECT_EQ(error.offset, third_block);
  EXPECT_EQ(file.steps.size(), 64u);
  sg2::File other;
  EXPECT_FALSE(sg2::read_file("SGN_FIL", other, error));
  EXPECT_EQ(error.offset, 0u);
}

// The folder "missing" does not exist, so begin cannot open the file. Recording stays off while
// the display buffers keep filling.
TEST(SignalFile, AnUnwritableFileLeavesTheSessionWithoutRecording) {
  TempDir dir;
  Oscillograph scope;
  configure(scope, 256);
  scope.apply_recording({1, "missing/run.sg2", "", 256});
  scope.begin(4.0);
  EXPECT_FALSE(scope.recording_active());
  scope.new_value("Level", 3);
  EXPECT_EQ(scope.channels()[0].count, 1);  // the buffers still fill
  scope.end();
}

// After 32 steps the first block is on disk and the length field at offset 11 matches the file.
TEST(SignalFile, ABlockThatCannotBeAppendedKeepsTheFileConsistent) {
  TempDir dir;
  Oscillograph scope;
  configure(scope, 32);
  scope.begin(4.0);
  for (int s = 0; s < 32; ++s) scope.next_step();  // first block written
  const std::string after_first = read("run.sg2");
  ASSERT_EQ(at<std::int32_t>(after_first, 11), static_cast<std::int32_t>(after_first.size()));
  // While a folder stands in the file's place the next block cannot be written.
  std::filesystem::rename("run.sg2", "kept.sg2");
  // A folder with the file's name makes appending the second block fail; the file itself is kept
  // aside and restored.
  std::filesystem::create_directory("run.sg2");
  for (int s = 0; s < 32; ++s) scope.next_step();
  std::filesystem::remove("run.sg2");
  std::filesystem::rename("kept.sg2", "run.sg2");
  for (int s = 0; s < 5; ++s) scope.next_step();
  scope.end();
  const std::string bytes = read("run.sg2");
  // 5 more steps and end write a short block. The length field still matches the bytes, and 32 + 5
  // = 37 steps read back.
  EXPECT_EQ(at<std::int32_t>(bytes, 11), static_cast<std::int32_t>(bytes.size()));
  sg2::File file;
  sg2::ReadError error;
  ASSERT_TRUE(sg2::read_file(bytes, file, error)) << error.what;
  EXPECT_EQ(file.steps.size(), 37u);  // the dropped block is missing, nothing else
}

TEST(SignalFile, ABlockCutShortByAFullDiskIsTakenBackWhole) {
  TempDir dir;
  Oscillograph scope;
  configure(scope, 32);
  scope.begin(4.0);
  for (int s = 0; s < 32; ++s) scope.next_step();
  const std::string after_first = read("run.sg2");
  // A file size limit stands in for a full disk: half the next block fits.
  rlimit old_limit{};
  ::getrlimit(RLIMIT_FSIZE, &old_limit);
  // SIGXFSZ is ignored, so going over the size limit makes the write fail instead of ending the
  // process.
  const auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit limit = old_limit;
  // 100 bytes of room is less than the 18 + 32 × 6 = 210 bytes of the next block, so it is only
  // partly written.
  limit.rlim_cur = after_first.size() + 100;
  ::setrlimit(RLIMIT_FSIZE, &limit);
  for (int s = 0; s < 32; ++s) scope.next_step();
  ::setrlimit(RLIMIT_FSIZE, &old_limit);
  std::signal(SIGXFSZ, old_handler);
  // The limit and the handler are restored first; then the file must equal its bytes after the
  // first block, so the part written of the second was removed.
  EXPECT_EQ(read("run.sg2"), after_first);
  scope.end();
}

}  // namespace
}  // namespace zelta::scope
