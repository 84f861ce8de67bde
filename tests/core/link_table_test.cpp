// SPDX-License-Identifier: Apache-2.0
#include "core/link_table.h"

#include <gtest/gtest.h>

#include "core/scheme_builder.h"
#include "core/y7_file.h"

namespace zelta {
namespace {

// Builds and orders the link table of a composed scheme, as a load does.
Scheme ordered(const SchemeBuilder& builder) {
  // Copies the builder's scheme and then orders it. count_links returns false when the order does
  // not settle; EXPECT lets the calling test go on to check the table anyway.
  Scheme s = builder.scheme();
  build_link_table(s);
  EXPECT_TRUE(count_links(s));
  return s;
}

// Position of the link into a sink.
std::size_t position_of_sink(const Scheme& s, std::uint8_t kind, std::uint8_t index) {
  // Returns the first link whose sink matches.
  for (std::size_t i = 0; i < s.links.size(); ++i) {
    if (s.links[i].sink_kind == kind && s.links[i].sink_index == index) return i;
  }
  ADD_FAILURE() << "no link into " << int(kind) << ":" << int(index);
  // Returns 0 after recording the failure, so the calling test keeps running.
  return 0;
}

// Every non-feedback read of a block or temp comes after every write into it.
void expect_produced_before_consumed(const Scheme& s) {
  // Compares every pair of links. A reader is flagged when any later link writes into its source,
  // so this is quadratic in the table size.
  for (std::size_t i = 0; i < s.links.size(); ++i) {
    const Link& reader = s.links[i];
    if (reader.feedback) continue;
    for (std::size_t j = i + 1; j < s.links.size(); ++j) {
      const Link& writer = s.links[j];
      // A source kind up to kMaxBlockKind is a block index. Any link whose sink is that block
      // feeds it and therefore must come earlier.
      const bool block_source = reader.source_kind <= kMaxBlockKind && writer.sink_kind == reader.source_kind;
      // All temps share the sink kind kSinkTemp, so temps are also matched by index.
      const bool temp_source = reader.source_kind == kSourceTemp && writer.sink_kind == kSinkTemp &&
                               writer.sink_index == reader.source_index;
      EXPECT_FALSE(block_source || temp_source) << "link " << i << " reads before link " << j << " writes";
    }
  }
}

TEST(LinkTable, InputStraightToOutput) {
  SchemeBuilder b("S");
  b.output("O", "BOOL", 10, 0, b.input("I", "BOOL", 0, 0));
  const Scheme s = ordered(b);
  ASSERT_EQ(s.links.size(), 1u);
  EXPECT_EQ(s.links[0], (Link{0, 0, kSourceInput, 0, kSinkOutput, 0, 0}));
}

// Without count_links, links follow a fixed order: block inputs by pin, then temps, then outputs.
// Each order field equals the link's position.
TEST(LinkTable, BuiltInRecordOrderWithPositions) {
  SchemeBuilder b("S");
  const SourceRef in = b.input("I", "INT", 0, 0);
  const int add = b.block("ADD", "A", 10, 0, {in, in});
  const SourceRef t = b.temp("T", "INT", block_output(add));
  b.output("O", "INT", 20, 0, t);
  Scheme s = b.scheme();
  build_link_table(s);
  ASSERT_EQ(s.links.size(), 4u);
  EXPECT_EQ(s.links[0].sink_kind, 0);
  EXPECT_EQ(s.links[1].sink_index, 1);
  EXPECT_EQ(s.links[2].sink_kind, kSinkTemp);
  EXPECT_EQ(s.links[3].sink_kind, kSinkOutput);
  for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(s.links[i].order, i);
}

// B has block index 0 and reads A at index 1, so A's input link must move ahead of B's. The order
// field keeps the position each link came from: after one exchange, links 0 and 1 carry orders 1
// and 0.
TEST(LinkTable, BlocksStoredOutOfOrderAreExchangedOnce) {
  SchemeBuilder b("S");
  const SourceRef in = b.input("I", "BOOL", 0, 0);
  // B (column 20) is stored first and reads A (column 10), which reads the input.
  const int blk_b = b.block("NOT", "B", 20, 0, {unconnected()});
  const int blk_a = b.block("NOT", "A", 10, 0, {in});
  b.connect(blk_b, 0, block_output(blk_a));
  b.output("O", "BOOL", 30, 0, block_output(blk_b));
  const Scheme s = ordered(b);
  EXPECT_LT(position_of_sink(s, static_cast<std::uint8_t>(blk_a), 0),
            position_of_sink(s, static_cast<std::uint8_t>(blk_b), 0));
  EXPECT_EQ(s.links[0].order, 1);  // the input link of A came from position 1
  EXPECT_EQ(s.links[1].order, 0);
  expect_produced_before_consumed(s);
}

// A block reading its own output cannot be ordered after itself. Its link is flagged as feedback
// instead of being moved.
TEST(LinkTable, SelfFeedingBlockIsFeedbackAndStaysPut) {
  SchemeBuilder b("S");
  const int n = b.block("NOT", "N", 10, 0, {unconnected()});
  b.connect(n, 0, block_output(n));
  b.output("O", "BOOL", 20, 0, block_output(n));
  const Scheme s = ordered(b);
  EXPECT_EQ(s.links[0].feedback, 1);
  EXPECT_EQ(s.links[0].sink_kind, 0);
  EXPECT_EQ(s.links[1].feedback, 0);
}

// A link is flagged as feedback when its source's column is at or right of its sink's column, and
// a temp counts at its driver's column. The input at 30 feeding L at 10 is feedback. R at 20
// driving T, read by X at 20, is feedback; read by Y at 25, it is not.
TEST(LinkTable, FeedbackFlagsFollowColumns) {
  SchemeBuilder b("S");
  const SourceRef in = b.input("I", "INT", 30, 0);  // an input right of its reader
  const int left = b.block("MOVE", "L", 10, 0, {in});
  const int right = b.block("MOVE", "R", 20, 0, {block_output(left)});
  const SourceRef t = b.temp("T", "INT", block_output(right));
  const int reader = b.block("MOVE", "X", 20, 4, {t});  // same column as the temp's driver
  const int later = b.block("MOVE", "Y", 25, 4, {t});
  b.output("O", "INT", 5, 0, block_output(reader));  // an output left of its source
  b.output("P", "INT", 40, 0, block_output(later));
  Scheme s = b.scheme();
  build_link_table(s);
  auto flag = [&s](std::uint8_t kind, std::uint8_t index) {
    return s.links[position_of_sink(s, kind, index)].feedback;
  };
  EXPECT_EQ(flag(static_cast<std::uint8_t>(left), 0), 1);
  EXPECT_EQ(flag(static_cast<std::uint8_t>(right), 0), 0);
  EXPECT_EQ(flag(kSinkTemp, 0), 0);  // a link into a temp never is
  EXPECT_EQ(flag(static_cast<std::uint8_t>(reader), 0), 1);
  EXPECT_EQ(flag(static_cast<std::uint8_t>(later), 0), 0);
  EXPECT_EQ(flag(kSinkOutput, 0), 1);
  EXPECT_EQ(flag(kSinkOutput, 1), 0);
}

// The temp takes column 12 from its input. A reads it from column 12 and is feedback; B reads it
// from column 13 and is not.
TEST(LinkTable, TempFedByAnInputTakesTheInputsColumn) {
  SchemeBuilder b("S");
  const SourceRef t = b.temp("T", "INT", b.input("I", "INT", 12, 0));
  const int before = b.block("MOVE", "A", 12, 0, {t});
  const int after = b.block("MOVE", "B", 13, 0, {t});
  b.output("O", "INT", 20, 0, block_output(before));
  b.output("P", "INT", 20, 2, block_output(after));
  Scheme s = b.scheme();
  build_link_table(s);
  EXPECT_EQ(s.links[position_of_sink(s, static_cast<std::uint8_t>(before), 0)].feedback, 1);
  EXPECT_EQ(s.links[position_of_sink(s, static_cast<std::uint8_t>(after), 0)].feedback, 0);
}

TEST(LinkTable, TempsAreWrittenBeforeTheyAreRead) {
  SchemeBuilder b("S");
  const int driver = b.block("MOVE", "D", 10, 0, {b.input("I", "INT", 0, 0)});
  const SourceRef t2 = b.temp("T2", "INT", unconnected());
  const SourceRef t1 = b.temp("T1", "INT", block_output(driver));
  const int reader = b.block("MOVE", "R", 30, 0, {t2});
  b.output("O", "INT", 40, 0, block_output(reader));
  Scheme s = b.scheme();
  // T2 (temp 0) is repointed after building to read T1 (temp 1). The link into temp 1 must
  // therefore move ahead of the link into temp 0.
  s.temps[0].source = t1;  // T2 reads T1, which is stored after it
  build_link_table(s);
  ASSERT_TRUE(count_links(s));
  expect_produced_before_consumed(s);
  EXPECT_LT(position_of_sink(s, kSinkTemp, 1), position_of_sink(s, kSinkTemp, 0));
}

// A chain of NOT blocks, each reading the next one stored, columns rising
// along the chain: stored backwards, it needs many exchanges.
SchemeBuilder reversed_chain(int length) {
  SchemeBuilder b("Chain");
  const SourceRef in = b.input("I", "BOOL", 0, 0);
  // Block i sits at column 10 + length − i, so block 0 has the highest column. With length 40, the
  // columns run from 50 down to 11.
  for (int i = 0; i < length; ++i) b.block("NOT", "N", 10 + length - i, 0, {unconnected()});
  // Block i reads block i + 1, and the last block reads the input. The stored order is the exact
  // reverse of the data flow, while the output at column 250 lies right of every block.
  for (int i = 0; i < length - 1; ++i) b.connect(i, 0, block_output(i + 1));
  b.connect(length - 1, 0, in);
  b.output("O", "BOOL", 250, 0, block_output(0));
  return b;
}

TEST(Counting, LongReversedChainSettlesInOrder) {
  Scheme s = reversed_chain(40).scheme();
  build_link_table(s);
  ASSERT_TRUE(count_links(s));
  expect_produced_before_consumed(s);
}

// Going by the test names, 40 blocks stay within the exchange limit and 60 blocks go past a
// thousand.
TEST(Counting, MoreThanAThousandExchangesDoNotSettle) {
  Scheme s = reversed_chain(60).scheme();
  build_link_table(s);
  EXPECT_FALSE(count_links(s));
}

TEST(Counting, ConstructRefusesAndReportsASchemeThatDoesNotSettle) {
  const Scheme chain = reversed_chain(60).scheme();
  // Serialises the chain and hands it to construct inline, as base64 after "c=". The whole load
  // path, counting included, therefore runs.
  const std::vector<std::uint8_t> bytes = scheme_bytes(chain);
  testing::internal::CaptureStdout();
  const Scheme s = construct("c=" + base64_encode(bytes.data(), bytes.size()));
  // The refusal is reported on standard output and also recorded in the status.
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "\nCounting Error !!!\n");
  EXPECT_EQ(s.status, kStatusCountingError);
}

}  // namespace
}  // namespace zelta
