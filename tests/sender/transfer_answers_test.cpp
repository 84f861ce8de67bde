// SPDX-License-Identifier: Apache-2.0
// The sender's checks of a controller's answers, answer by answer.
#include "sender/protocol/transfer_answers.h"

#include <gtest/gtest.h>

namespace zelta::sender {
namespace {

// Builds an answer with the given header, an empty name, and `data` bytes of 0x5A. The data count
// may differ from header.length, so a mismatch can be tested.
Bytes answer_with(const ChunkHeader& header, std::size_t data) {
  return transfer_message(header, "", Bytes(data, 0x5A));
}

struct ReadAnswerCase {
  const char* what;
  std::uint32_t have;                  // bytes fetched before
  std::optional<std::uint32_t> total;  // as earlier answers gave it
  ChunkHeader answer;
  std::size_t data;  // bytes of data the answer carries
  AnswerVerdict verdict;
};

class ReadAnswers : public ::testing::TestWithParam<ReadAnswerCase> {};

TEST_P(ReadAnswers, AreTakenOnlyWhenTheyFitTheRequest) {
  const ReadAnswerCase& c = GetParam();
  // Contents start with `have` bytes. A failed answer must leave them unchanged, and any other
  // answer must grow them by exactly the answer's length.
  Fetch fetch{10000, std::string(c.have, 'x'), c.total};
  EXPECT_EQ(take_read_answer(fetch, answer_with(c.answer, c.data)), c.verdict) << c.what;
  const std::size_t expected = c.verdict == AnswerVerdict::failed ? c.have : c.have + c.answer.length;
  EXPECT_EQ(fetch.contents.size(), expected) << c.what;
}

// Worked cases: 4096 + 904 reaches the total 5000, which is complete. A 1000-byte chunk that ends
// before 5000 fails. 4096 + 2048 passes 5000 and fails. A total of 6000 after an earlier 5000
// fails. An answer claiming 2048 bytes but carrying 100 fails. A non-zero status fails.
INSTANTIATE_TEST_SUITE_P(
    Answers, ReadAnswers,
    ::testing::Values(
        ReadAnswerCase{"the first chunk", 0, std::nullopt, {0, 2048, 5000, 0}, 2048, AnswerVerdict::more},
        ReadAnswerCase{"the last chunk", 4096, 5000, {4096, 904, 5000, 0}, 904, AnswerVerdict::complete},
        ReadAnswerCase{"a small file", 0, std::nullopt, {0, 39, 39, 0}, 39, AnswerVerdict::complete},
        ReadAnswerCase{"an empty file", 0, std::nullopt, {0, 0, 0, 0}, 0, AnswerVerdict::complete},
        ReadAnswerCase{"a bad status", 0, std::nullopt, {0, 0, 0, 1}, 0, AnswerVerdict::failed},
        ReadAnswerCase{"another offset", 2048, 5000, {0, 2048, 5000, 0}, 2048, AnswerVerdict::failed},
        ReadAnswerCase{"more than the chunk asked", 0, std::nullopt, {0, 4096, 9000, 0}, 4096, AnswerVerdict::failed},
        ReadAnswerCase{
            "a short chunk before the end", 0, std::nullopt, {0, 1000, 5000, 0}, 1000, AnswerVerdict::failed},
        ReadAnswerCase{"beyond the total", 4096, 5000, {4096, 2048, 5000, 0}, 2048, AnswerVerdict::failed},
        ReadAnswerCase{"another total", 2048, 5000, {2048, 2048, 6000, 0}, 2048, AnswerVerdict::failed},
        ReadAnswerCase{"a total above the cap", 0, std::nullopt, {0, 2048, 0x7FFFFFFF, 0}, 2048, AnswerVerdict::failed},
        ReadAnswerCase{"less data than claimed", 0, std::nullopt, {0, 2048, 5000, 0}, 100, AnswerVerdict::failed}));

struct WriteAnswerCase {
  const char* what;
  ChunkHeader sent;
  ChunkHeader answer;
  AnswerVerdict verdict;
  std::uint32_t next;
};

class WriteAnswers : public ::testing::TestWithParam<WriteAnswerCase> {};

TEST_P(WriteAnswers, MustTakePartOfTheChunkSent) {
  const WriteAnswerCase& c = GetParam();
  // The answer is judged against the chunk that was sent. next_offset is where the next chunk
  // starts, for example 2048 + 1000 = 3048 when only part was taken. It is checked only when the
  // verdict is not failed.
  const WriteProgress progress = take_write_answer(c.sent, transfer_message(c.answer, "m.y7"));
  EXPECT_EQ(progress.verdict, c.verdict) << c.what;
  if (c.verdict != AnswerVerdict::failed) {
    EXPECT_EQ(progress.next_offset, c.next) << c.what;
  }
}

// Failures: a refusal, zero bytes taken, more bytes than were sent, a total shrunk to 2048 so that
// 0 + 2048 would claim the end, and an offset of 5000 with no bytes behind it.
INSTANTIATE_TEST_SUITE_P(
    Answers, WriteAnswers,
    ::testing::Values(
        WriteAnswerCase{"a middle chunk", {2048, 2048, 5000, 1}, {2048, 2048, 5000, 1}, AnswerVerdict::more, 4096},
        WriteAnswerCase{"part of a chunk", {2048, 2048, 5000, 1}, {2048, 1000, 5000, 1}, AnswerVerdict::more, 3048},
        WriteAnswerCase{"the last chunk", {4096, 904, 5000, 2}, {4096, 904, 5000, 2}, AnswerVerdict::complete, 5000},
        WriteAnswerCase{"an empty file", {0, 0, 0, 2}, {0, 0, 0, 2}, AnswerVerdict::complete, 0},
        WriteAnswerCase{"a refusal", {0, 2048, 5000, 0}, {0, 0, 5000, kStatusRefused}, AnswerVerdict::failed, 0},
        WriteAnswerCase{"nothing taken", {2048, 2048, 5000, 1}, {2048, 0, 5000, 1}, AnswerVerdict::failed, 0},
        WriteAnswerCase{"more than sent", {2048, 2048, 5000, 1}, {2048, 4096, 5000, 1}, AnswerVerdict::failed, 0},
        WriteAnswerCase{
            "a smaller total that claims the end", {0, 2048, 5000, 0}, {0, 2048, 2048, 0}, AnswerVerdict::failed, 0},
        WriteAnswerCase{
            "the end without the bytes", {0, 2048, 5000, 0}, {5000, 0, 5000, 0}, AnswerVerdict::failed, 0}));

}  // namespace
}  // namespace zelta::sender
