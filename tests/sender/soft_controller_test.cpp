// SPDX-License-Identifier: Apache-2.0
#include "sender/ctl/soft_controller.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/core/temp_dir.h"
#include "tests/sender/controller_fixture.h"

namespace zelta::sender {
namespace {

using testing_support::read_bytes;
using testing_support::TempDir;

// A name as a sender gives it, paired with the name the controller stores the file under.
struct StoredNameCase {
  const char* sent;
  const char* stored;
};

class StoredName : public ::testing::TestWithParam<StoredNameCase> {};

// Only the text after the last '/' or '\\' is kept, so "../../etc/passwd" becomes "passwd". A name
// that is "." or "..", or that ends in a separator, comes out empty.
TEST_P(StoredName, KeepsTheLastPathPartOnly) { EXPECT_EQ(stored_name(GetParam().sent), GetParam().stored); }

INSTANTIATE_TEST_SUITE_P(Names, StoredName,
                         ::testing::Values(StoredNameCase{"C:\\work\\motor.y7", "motor.y7"},
                                           StoredNameCase{"a/b/pump.y7", "pump.y7"},
                                           StoredNameCase{"../../etc/passwd", "passwd"},
                                           StoredNameCase{"MOX.INI", "MOX.INI"}, StoredNameCase{"", ""},
                                           StoredNameCase{".", ""}, StoredNameCase{"..", ""},
                                           StoredNameCase{"dir\\..", ""}, StoredNameCase{"dir/", ""}));

// A 5000-byte file is written as chunks at 0, 2048 and 4096. The last chunk carries 5000 − 4096 =
// 904 bytes, and each answer echoes the offset and the length taken. The middle chunk carries an
// empty name.
TEST_F(ControllerTest, StoresAWrittenFileWhenItsLastChunkArrives) {
  Bytes answer;
  std::optional<TransferView> taken =
      answer_of(send(15, 10, write_chunk(0, 5000, kFirstChunk, "C:\\w\\m.y7")), 15, 10, answer);
  ASSERT_TRUE(taken);
  EXPECT_EQ(taken->header, (ChunkHeader{0, 2048, 5000, kFirstChunk}));
  ASSERT_TRUE(answer_of(send(15, 11, write_chunk(2048, 5000, kNextChunk, "")), 15, 11, answer));
  // The file does not exist until the last chunk arrives.
  EXPECT_FALSE(std::filesystem::exists(folder.path() / "m.y7"));
  taken = answer_of(send(15, 12, write_chunk(4096, 5000, kLastChunk, "C:\\w\\m.y7")), 15, 12, answer);
  ASSERT_TRUE(taken);
  EXPECT_EQ(taken->header, (ChunkHeader{4096, 904, 5000, kLastChunk}));
  EXPECT_EQ(read_bytes((folder.path() / "m.y7").string()), file);
  // The one log line comes when the file is stored.
  EXPECT_EQ(lines, std::vector<std::string>{"stored m.y7, 5000 bytes"});
}

TEST_F(ControllerTest, AnswersARepeatedRequestAgainWithoutApplyingItTwice) {
  Bytes first_answer, again;
  // The repeat reuses sequence 20. Its answers must equal the first ones byte for byte, and the
  // chunk must not be applied again.
  const std::vector<Bytes> first = send(15, 20, write_chunk(0, 5000, kFirstChunk, "m.y7"));
  send(15, 21, write_chunk(2048, 5000, kNextChunk, ""));
  // The first request again: applied anew it would start the file over and
  // the last chunk would no longer fit.
  const std::vector<Bytes> repeated = send(15, 20, write_chunk(0, 5000, kFirstChunk, "m.y7"));
  EXPECT_EQ(repeated, first);
  Bytes answer;
  const std::optional<TransferView> last =
      answer_of(send(15, 22, write_chunk(4096, 5000, kLastChunk, "m.y7")), 15, 22, answer);
  ASSERT_TRUE(last);
  // 904 taken at 4096 shows that the file still expects 5000 bytes from the first start.
  EXPECT_EQ(last->header.length, 904u);
  EXPECT_EQ(read_bytes((folder.path() / "m.y7").string()), file);
}

TEST_F(ControllerTest, RefusesNamesOutsideItsFolderAndChunksWithoutAStart) {
  struct Case {
    std::uint16_t phase;
    std::uint32_t offset;
    const char* name;
  };
  std::uint32_t sequence = 30;
  // The cases are a last chunk named "..", first chunks whose stored names are empty, a next chunk
  // with no start, and a last chunk with no start. Each one is refused with length 0. The sequence
  // number advances per case so that none is taken for a repeat.
  for (const Case c : {Case{kLastChunk, 0, ".."}, Case{kFirstChunk, 0, "dir/."}, Case{kFirstChunk, 0, ""},
                       Case{kNextChunk, 2048, ""}, Case{kLastChunk, 4096, "m.y7"}}) {
    Bytes answer;
    const std::optional<TransferView> taken =
        answer_of(send(15, sequence, write_chunk(c.offset, 5000, c.phase, c.name)), 15, sequence, answer);
    ++sequence;
    ASSERT_TRUE(taken) << c.name;
    EXPECT_EQ(taken->header.phase, kStatusRefused) << c.name;
    EXPECT_EQ(taken->header.length, 0u) << c.name;
  }
  // Nothing is written, but each refusal adds one log line.
  EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
  EXPECT_EQ(lines.size(), 5u);
}

TEST_F(ControllerTest, ServesReadsInChunksOfTheSizeAsked) {
  // The file is stored in lower case and asked for as "MOX.INI", and the read still finds it.
  testing_support::write_bytes((folder.path() / "mox.ini").string(), file);
  Bytes read_back;
  // Command 14 reads. Each request asks for 2048 bytes at the next offset without knowing the
  // total. The answers give total 5000 and lengths of 2048, 2048 and 904, and each one's data
  // starts at byte 17 of its payload.
  for (std::uint32_t offset = 0, sequence = 40; offset < 5000; offset += 2048, ++sequence) {
    Bytes answer;
    const std::optional<TransferView> chunk = answer_of(
        send(14, sequence, transfer_message({offset, 2048, kUnknownTotal, 0}, "MOX.INI")), 14, sequence, answer);
    ASSERT_TRUE(chunk);
    EXPECT_EQ(chunk->header.offset, offset);
    EXPECT_EQ(chunk->header.total, 5000u);
    EXPECT_EQ(chunk->header.phase, kStatusGood);
    EXPECT_EQ(chunk->header.length, std::min<std::uint32_t>(2048, 5000 - offset));
    read_back.insert(read_back.end(), answer.begin() + 17, answer.end());
  }
  EXPECT_EQ(read_back, file);
  // One log line, after the last chunk is served.
  EXPECT_EQ(lines, std::vector<std::string>{"sent MOX.INI, 5000 bytes"});
}

TEST_F(ControllerTest, AReadOfAMissingFileHasANonZeroStatus) {
  Bytes answer;
  const std::optional<TransferView> chunk =
      answer_of(send(14, 50, transfer_message({0, 2048, kUnknownTotal, 0}, "MOX.INI")), 14, 50, answer);
  ASSERT_TRUE(chunk);
  // Only a non-zero status is required, not a particular one.
  EXPECT_NE(chunk->header.phase, kStatusGood);
}

TEST_F(ControllerTest, IgnoresAnswersAndOtherCommands) {
  // No reply is given to a message flagged as an answer, to commands 13 and 21, or to command 15
  // with ten zero bytes.
  EXPECT_TRUE(
      controller.handle(split_message({15, 1, 0, 1, kAnswer}, write_chunk(0, 5000, 0, "m"))[0], kPeer, now).empty());
  EXPECT_TRUE(send(13, 2, write_chunk(0, 5000, 0, "m")).empty());
  EXPECT_TRUE(send(21, 4, write_chunk(0, 5000, 0, "m")).empty());
  EXPECT_TRUE(send(15, 3, Bytes(10, 0)).empty());
}

}  // namespace
}  // namespace zelta::sender
