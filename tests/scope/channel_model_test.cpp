// SPDX-License-Identifier: Apache-2.0
// The ring buffers, the merge of a published signal list and the publishing
// protocol of the signal list.
#include <gtest/gtest.h>

#include <vector>

#include "scope/model/channel.h"
#include "scope/model/configuration.h"
#include "scope/model/oscillograph.h"

namespace zelta::scope {
namespace {

// Gives an empty channel with a buffer of the given capacity.
Channel channel_of(int capacity) {
  Channel channel;
  resize_buffer(channel, capacity);
  return channel;
}

// sample_back(channel, 0) is the newest sample, so this lists the stored samples newest first.
std::vector<double> newest_first(const Channel& channel) {
  std::vector<double> values;
  for (int back = 0; back < channel.count; ++back) values.push_back(sample_back(channel, back));
  return values;
}

// range_down(40, 32) is 40, 39, ..., 9.
std::vector<double> range_down(int from, int n) {
  std::vector<double> values;
  for (int i = 0; i < n; ++i) values.push_back(from - i);
  return values;
}

// With 40 samples in 32 slots, count stops at capacity while total keeps counting every append,
// and the survivors are 40 down to 9.
TEST(RingBuffer, KeepsTheNewestCapacitySamplesAfterWrapping) {
  Channel channel = channel_of(32);
  for (int v = 1; v <= 40; ++v) append_sample(channel, v);
  EXPECT_EQ(channel.count, 32);
  EXPECT_EQ(channel.total, 40);
  EXPECT_EQ(newest_first(channel), range_down(40, 32));
}

// Resizing keeps at most new_capacity of the newest samples and lays them out oldest first from
// slot 0, so write_position equals the kept count; in the first case 40 down to 31 survive. The
// append of 1000 afterwards checks that writing goes on from there, including when the buffer is
// already full.
TEST(RingBuffer, ResizeKeepsTheNewestInTimeOrder) {
  struct Case {
    int capacity, appended, new_capacity, kept_count;
  } cases[] = {
      {32, 40, 10, 10},  // shrink after wrapping: the 10 newest
      {32, 5, 10, 5},    // shrink with fewer samples than the new size
      {10, 25, 64, 10},  // grow: nothing is lost, nothing invented
      {32, 0, 16, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.appended);
    Channel channel = channel_of(c.capacity);
    for (int v = 1; v <= c.appended; ++v) append_sample(channel, v);
    resize_buffer(channel, c.new_capacity);
    EXPECT_EQ(channel.capacity, c.new_capacity);
    EXPECT_EQ(channel.count, c.kept_count);
    EXPECT_EQ(channel.write_position, c.kept_count);
    EXPECT_EQ(newest_first(channel), range_down(c.appended, c.kept_count));
    append_sample(channel, 1000);
    EXPECT_EQ(sample_back(channel, 0), 1000);
  }
}

// With capacity 0 every counter is zero, and an append stores nothing.
TEST(RingBuffer, ResizeToZeroFreesAndZeroes) {
  Channel channel = channel_of(32);
  for (int v = 0; v < 5; ++v) append_sample(channel, v);
  resize_buffer(channel, 0);
  EXPECT_TRUE(channel.samples.empty());
  EXPECT_EQ(channel.count + channel.total + channel.write_position + channel.capacity, 0);
  append_sample(channel, 1);  // no buffer: nothing to write into
  EXPECT_EQ(channel.count, 0);
}

// shown and height default to 0: a hidden entry with no height.
ChannelEntry entry(const char* name, const char* type, int shown = 0, int height = 0) {
  ChannelEntry e;
  e.name = name;
  e.type = type;
  e.shown = shown;
  e.height = height;
  return e;
}

TEST(Merge, DropsVanishedAndRetypedEntriesAppendsNewOnesHidden) {
  Configuration configuration;
  configuration.entries = {entry("Level", "REAL", 1, 48), entry("Old", "BOOL", 1, 32), entry("Mode", "INT", 1, 48)};
  // The published list puts Mode first, yet surviving entries keep the configuration's order. Old
  // is dropped, Mode changed type and comes back as a new hidden entry, and new entries follow in
  // published order.
  merge_signal_list(configuration, {entry("Mode", "REAL"), entry("Level", "REAL"), entry("New", "BOOL")});
  ASSERT_EQ(configuration.entries.size(), 3u);
  EXPECT_EQ(configuration.entries[0].name, "Level");
  EXPECT_EQ(configuration.entries[0].shown, 1);  // the user's choice survives
  EXPECT_EQ(configuration.entries[0].height, 48);
  EXPECT_EQ(configuration.entries[1].name, "Mode");  // retyped: a new, hidden entry
  EXPECT_EQ(configuration.entries[1].type, "REAL");
  EXPECT_EQ(configuration.entries[1].shown, 0);
  EXPECT_EQ(configuration.entries[2].name, "New");
  EXPECT_EQ(configuration.entries[2].height, 0);
  EXPECT_TRUE(configuration.dirty);
}

TEST(Rebuild, ReusesChannelsByNameAndTypeKeepingSamples) {
  std::vector<ChannelEntry> entries = {entry("A", "REAL", 1, 40), entry("B", "BOOL", 1, 32)};
  // Only shown entries get channels, in entry order. After the second rebuild B is hidden, so two
  // channels remain: C, then A.
  std::vector<Channel> channels = rebuild_channels(entries, {}, 32);
  append_sample(channels[0], 7);
  entries[0].upper = 50;
  entries.insert(entries.begin(), entry("C", "INT", 1, 60));
  entries[2].shown = 0;
  channels = rebuild_channels(entries, std::move(channels), 32);
  ASSERT_EQ(channels.size(), 2u);
  EXPECT_EQ(channels[0].name, "C");
  EXPECT_EQ(channels[1].name, "A");
  // A keeps its one sample because its name and type match, yet it takes the new upper bound from
  // its entry.
  EXPECT_EQ(channels[1].count, 1);
  EXPECT_EQ(channels[1].upper, 50);
  // Each panel is 5 rows taller than its entry: 60 + 5 and 40 + 5, so the total is 110 and the
  // smallest is 45. No channels give a smallest height of 0.
  EXPECT_EQ(layout_of(channels).total_height, 65 + 45);
  EXPECT_EQ(layout_of(channels).smallest_height, 45);
  EXPECT_EQ(layout_of({}).smallest_height, 0);
}

TEST(ChannelDefaults, BitsGetTwoLinesNumbersThreeAndTheRange) {
  ChannelEntry bit = entry("B", "BOOL", 1);
  ChannelEntry number = entry("N", "REAL", 1);
  // With 14 as the second argument, a BOOL gets 2 × 14 = 28 and a number 3 × 14 = 42 with the
  // range 0 to 100. The bit's shown flag ends cleared.
  apply_channel_defaults(bit, 14);
  apply_channel_defaults(number, 14);
  EXPECT_EQ(bit.height, 28);
  EXPECT_EQ(bit.shown, 0);
  EXPECT_EQ(number.height, 42);
  EXPECT_EQ(number.lower, 0.0);
  EXPECT_EQ(number.upper, 100.0);
}

// Counts how often the model reports new channels and new values.
class CountingListener : public ModelListener {
 public:
  void channels_changed() override { ++changes; }
  void values_changed() override { ++redraws; }
  int changes = 0, redraws = 0;
};

TEST(SignalList, MergesOnlyAfterTheLastAnnouncedItem) {
  Oscillograph scope;
  CountingListener listener;
  scope.set_listener(&listener);
  // Announces three items; the merge waits until indices 0 to 2 have all arrived.
  scope.set_list_size(3);
  scope.set_list_item(0, "In", "REAL");
  scope.set_list_item(1, "Out", "BOOL");
  EXPECT_TRUE(scope.configuration().entries.empty());
  EXPECT_EQ(listener.changes, 0);
  // Indices outside 0..size-1 are ignored and leave the outstanding count at 1.
  scope.set_list_item(5, "Beyond", "REAL");  // outside the announced size
  scope.set_list_item(-1, "Before", "REAL");
  EXPECT_EQ(scope.outstanding_items(), 1);
  scope.set_list_item(2, "T", "INT");
  ASSERT_EQ(scope.configuration().entries.size(), 3u);
  EXPECT_EQ(scope.configuration().entries[2].name, "T");
  // The last item triggers one merge and one channels_changed.
  EXPECT_EQ(listener.changes, 1);
  scope.set_list_item(0, "Late", "REAL");  // nothing outstanding
  EXPECT_EQ(scope.configuration().entries[0].name, "In");
}

TEST(SignalList, SizeZeroEmptiesTheConfigurationAtOnce) {
  Oscillograph scope;
  scope.set_list_size(1);
  scope.set_list_item(0, "In", "REAL");
  // Size 0 empties the configuration without waiting for items.
  scope.set_list_size(0);
  EXPECT_TRUE(scope.configuration().entries.empty());
}

TEST(SignalList, TextsAreCopied) {
  Oscillograph scope;
  char name[] = "Pump";
  scope.set_list_size(1);
  scope.set_list_item(0, name, "BOOL");
  // Changing the caller's buffer after the call does not reach the stored name.
  name[0] = 'X';
  EXPECT_EQ(scope.configuration().entries[0].name, "Pump");
}

TEST(Session, ValuesGoToEveryChannelOfThatNameAndBeginRestarts) {
  Oscillograph scope;
  scope.set_list_size(2);
  scope.set_list_item(0, "A", "REAL");
  scope.set_list_item(1, "B", "REAL");
  std::vector<ChannelEntry> entries = scope.configuration().entries;
  for (ChannelEntry& e : entries) e.shown = 1;
  scope.apply_entries(entries, 0);
  scope.begin(10);
  // "a" does not match "A", so only channel A gets a sample; B, given no value, stays empty.
  scope.new_value("A", 1.5);
  scope.new_value("a", 9);  // names compare byte for byte
  scope.next_step();
  EXPECT_EQ(scope.channels()[0].count, 1);
  EXPECT_EQ(sample_back(scope.channels()[0], 0), 1.5);
  EXPECT_EQ(scope.channels()[1].count, 0);
  scope.end();
  // A new begin clears count and total of every channel and leaves the session running.
  scope.begin(10);
  EXPECT_EQ(scope.channels()[0].count, 0);
  EXPECT_EQ(scope.channels()[0].total, 0);
  EXPECT_TRUE(scope.running());
}

TEST(Session, AValueGoesToEveryChannelOfItsNameAfterEachRebuild) {
  Oscillograph scope;
  // A channel file may hold one name under two types.
  scope.apply_entries({entry("A", "REAL", 1, 48), entry("B", "BOOL", 1, 32), entry("A", "INT", 1, 48)}, -1);
  // new_value returns how many channels took the value: here both A channels, the REAL one and the
  // INT one.
  EXPECT_EQ(scope.new_value("A", 4), 2);
  EXPECT_EQ(scope.new_value("B", 1), 1);
  EXPECT_EQ(scope.channels()[0].count, 1);
  EXPECT_EQ(scope.channels()[2].count, 1);
  // After the rebuild the INT channel A is hidden and gets nothing, while B keeps its earlier
  // sample and adds one, making two.
  scope.apply_entries({entry("B", "BOOL", 1, 32), entry("A", "INT", 0, 48)}, -1);
  EXPECT_EQ(scope.new_value("A", 4), 0);
  EXPECT_EQ(scope.new_value("B", 0), 1);
  EXPECT_EQ(scope.channels()[0].count, 2);
}

TEST(Session, SmallerBufferSizeShrinksEveryChannel) {
  Oscillograph scope;
  scope.set_list_size(1);
  scope.set_list_item(0, "A", "REAL");
  std::vector<ChannelEntry> entries = scope.configuration().entries;
  entries[0].shown = 1;
  scope.apply_entries(entries, 0);
  for (int v = 1; v <= 32; ++v) scope.new_value("A", v);
  Settings settings = scope.settings();
  settings.buffer_size = 10;
  scope.apply_settings(settings);
  // Shrinking to 10 keeps the newest values, 32 down to 23.
  EXPECT_EQ(newest_first(scope.channels()[0]), range_down(32, 10));
}

}  // namespace
}  // namespace zelta::scope
