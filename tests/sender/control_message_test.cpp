// SPDX-License-Identifier: Apache-2.0
#include "sender/protocol/control_message.h"

#include <gtest/gtest.h>

#include <functional>
#include <tuple>

#include "sender/protocol/transfer_message.h"
#include "tests/sender/fake_target.h"

namespace zelta::sender {
namespace {

// The listed members are tied into a tuple, so two statuses compare in one EXPECT_EQ and a
// mismatch prints each value.
auto fields(const ControllerStatus& s) {
  return std::tie(s.state, s.program, s.version, s.file_digest, s.cycles, s.period_us, s.last_cycle_us, s.max_cycle_us,
                  s.mean_cycle_us, s.overruns, s.load_errors, s.last_error);
}

auto fields(const ItemValue& item) { return std::tie(item.table, item.name, item.type, item.text); }

// The sizes are checked first so the loop never indexes past either vector; a mismatch prints its
// index.
void expect_items(const std::vector<ItemValue>& got, const std::vector<ItemValue>& expected) {
  ASSERT_EQ(got.size(), expected.size());
  for (std::size_t i = 0; i < got.size(); ++i) EXPECT_EQ(fields(got[i]), fields(expected[i])) << i;
}

// Copies each char, NULs included when the string_view was given an explicit length.
Bytes bytes(std::string_view text) { return Bytes(text.begin(), text.end()); }

// The answer with its length field set to its size again after a change.
Bytes with_own_length(Bytes message) {
  // The length is written little-endian at offsets 4..7; a size of 300 gives 0x2C, 0x01, 0, 0.
  const auto size = static_cast<std::uint32_t>(message.size());
  for (int i = 0; i < 4; ++i) message[4 + i] = static_cast<std::uint8_t>(size >> (8 * i));
  return message;
}

TEST(ControlMessage, StatusComesBackAsSent) {
  ControllerStatus status = testing_support::FakeTarget{}.current;
  status.program = "\x8C\x8E\x92\x8E\x90.y7";  // "МОТОР" in code page 866
  status.state = ProgramState::stopped;
  const Bytes message = status_answer(status);
  const std::optional<StatusAnswer> answer = parse_status_answer(message);
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->result, ControlResult::ok);
  EXPECT_EQ(fields(answer->status), fields(status));
  // The layout as documented: head, then the state at offset 8.
  EXPECT_EQ(get_u16(&message[0]), 0u);
  // The length field counts the whole message, head included.
  EXPECT_EQ(get_u32(&message[4]), message.size());
  // The stopped state is written as 2.
  EXPECT_EQ(message[8], 2u);
  EXPECT_EQ(get_u32(&message[9]), 3u);
}

TEST(ControlMessage, StatusTextsAreCutAtTheirLimitAndAtANul) {
  ControllerStatus status;
  status.program = std::string(kLongestStatusText + 100, 'p');
  // The explicit length 12 keeps the NUL and "second" in the string, so the reader must stop at
  // the NUL.
  status.last_error = std::string("first\0second", 12);
  const std::optional<StatusAnswer> answer = parse_status_answer(status_answer(status));
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->status.program, std::string(kLongestStatusText, 'p'));
  EXPECT_EQ(answer->status.last_error, "first");
}

TEST(ControlMessage, ValuesComeBackAsSent) {
  const std::vector<ItemValue> items = testing_support::FakeTarget{}.items;
  const std::optional<ValuesAnswer> answer = parse_values_answer(values_answer(items));
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->result, ControlResult::ok);
  expect_items(answer->items, items);
  // An empty list is still a valid ok answer with no items.
  const std::optional<ValuesAnswer> none = parse_values_answer(values_answer({}));
  ASSERT_TRUE(none);
  EXPECT_EQ(none->result, ControlResult::ok);
  EXPECT_TRUE(none->items.empty());
}

TEST(ControlMessage, ValuesBeyondOneMessageAreCutToTheWholeItemsThatFit) {
  std::vector<ItemValue> items;
  // 2000 items are far more than one message holds.
  for (int i = 0; i < 2000; ++i) items.push_back({ItemTable::temp, "ITEM" + std::to_string(i), "LREAL", "123.456"});
  const Bytes message = values_answer(items);
  EXPECT_LE(message.size(), kMaxMessage);
  // Within 30 bytes of the limit, so the cut keeps as many items as fit. The items read back must
  // be the leading ones, and the result is truncated rather than ok.
  EXPECT_GT(message.size(), kMaxMessage - 30) << "as many as fit";
  const std::optional<ValuesAnswer> answer = parse_values_answer(message);
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->result, ControlResult::truncated);
  ASSERT_LT(answer->items.size(), items.size());
  expect_items(answer->items, std::vector<ItemValue>(items.begin(), items.begin() + answer->items.size()));
}

auto fields(const PinValue& pin) { return std::tie(pin.type, pin.text); }

// Compared block by block, then pin by pin; a failure names them as block.pin.
void expect_blocks(const std::vector<std::vector<PinValue>>& got, const std::vector<std::vector<PinValue>>& expected) {
  ASSERT_EQ(got.size(), expected.size());
  for (std::size_t block = 0; block < got.size(); ++block) {
    ASSERT_EQ(got[block].size(), expected[block].size()) << block;
    for (std::size_t pin = 0; pin < got[block].size(); ++pin) {
      EXPECT_EQ(fields(got[block][pin]), fields(expected[block][pin])) << block << "." << pin;
    }
  }
}

TEST(ControlMessage, PinValuesComeBackAsSent) {
  const std::vector<std::vector<PinValue>> blocks = testing_support::FakeTarget{}.pins;
  const Bytes message = pin_values_answer(blocks);
  const std::optional<PinValuesAnswer> answer = parse_pin_values_answer(message);
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->result, ControlResult::ok);
  expect_blocks(answer->blocks, blocks);
  // The layout as documented: the block count in the head, then the first
  // block's pin count and its first pin's type.
  EXPECT_EQ(get_u16(&message[2]), 3u);
  EXPECT_EQ(get_u16(&message[8]), 2u);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&message[10])), "INT");
  const std::optional<PinValuesAnswer> none = parse_pin_values_answer(pin_values_answer({}));
  ASSERT_TRUE(none);
  EXPECT_EQ(none->result, ControlResult::ok);
  EXPECT_TRUE(none->blocks.empty());
}

TEST(ControlMessage, PinValuesBeyondOneMessageAreCutToTheWholeBlocksThatFit) {
  // 1000 blocks of three pins each, far more than one message holds; whole blocks are kept up to
  // within 40 bytes of the limit.
  std::vector<std::vector<PinValue>> blocks(1000, {{"LREAL", "123.456"}, {"BOOL", "FALSE"}, {"TIME", "T#1.000s"}});
  const Bytes message = pin_values_answer(blocks);
  EXPECT_LE(message.size(), kMaxMessage);
  EXPECT_GT(message.size(), kMaxMessage - 40) << "as many as fit";
  const std::optional<PinValuesAnswer> answer = parse_pin_values_answer(message);
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->result, ControlResult::truncated);
  ASSERT_LT(answer->blocks.size(), blocks.size());
  expect_blocks(answer->blocks,
                std::vector<std::vector<PinValue>>(blocks.begin(), blocks.begin() + answer->blocks.size()));
}

TEST(ControlMessage, RequestsComeBackAsSent) {
  // One name holds bytes above 0x7F, which must pass through unchanged.
  const std::vector<std::string> names{"START", "\x91\x8A\x8E\x90\x8E\x91\x92\x9C", "T1"};
  EXPECT_EQ(parse_values_request(values_request(names)), names);
  EXPECT_EQ(parse_values_request(values_request({})), std::vector<std::string>{});
  const std::optional<ForceRequest> force = parse_force_request(force_request("SPEED", "-12"));
  ASSERT_TRUE(force);
  EXPECT_EQ(force->name, "SPEED");
  EXPECT_EQ(force->text, "-12");
  // An empty text is allowed as long as its NUL is there; the malformed "no text" case lacks that
  // NUL.
  const std::optional<ForceRequest> empty_text = parse_force_request(force_request("START", ""));
  ASSERT_TRUE(empty_text);
  EXPECT_EQ(empty_text->text, "");
  // The run flag is one byte that must be 0 or 1.
  EXPECT_EQ(parse_run_request(run_request(true)), true);
  EXPECT_EQ(parse_run_request(run_request(false)), false);
  // Status and pin value requests have an empty body; any byte makes them malformed.
  EXPECT_TRUE(is_status_request({}));
  EXPECT_TRUE(is_pin_values_request(pin_values_request()));
}

TEST(ControlMessage, EveryResultComesBackAsSent) {
  // Result codes 0..8 all round-trip through a bare head.
  for (std::uint16_t code = 0; code <= 8; ++code) {
    const auto result = static_cast<ControlResult>(code);
    EXPECT_EQ(parse_result_answer(result_answer(result)), result) << code;
    // A status or values answer that is ok comes with a body, so a head alone
    // is none.
    const std::optional<StatusAnswer> status = parse_status_answer(result_answer(result));
    EXPECT_EQ(status ? std::optional(status->result) : std::nullopt,
              result == ControlResult::ok ? std::nullopt : std::optional(result))
        << code;
    const std::optional<ValuesAnswer> values = parse_values_answer(result_answer(result));
    const std::optional<PinValuesAnswer> pins = parse_pin_values_answer(result_answer(result));
    // ok and truncated are left out here. Any other result must be read from a bare head by both
    // readers.
    if (result != ControlResult::ok && result != ControlResult::truncated) {
      ASSERT_TRUE(values) << code;
      EXPECT_EQ(values->result, result) << code;
      ASSERT_TRUE(pins) << code;
      EXPECT_EQ(pins->result, result) << code;
    }
  }
}

// The transfer's "busy" answer has zeros at offsets 4 to 7 and 0xFFFE at 12;
// the length in the head keeps any answer from being taken for it.
TEST(ControlMessage, NoAnswerReadsAsBusy) {
  ControllerStatus status;
  status.version = 0xFE000000;
  status.file_digest = 0xFF;
  // These values put 0xFE, 0xFF at offsets 12 and 13, the little-endian 0xFFFE of the busy answer,
  // so only the length field tells the status apart.
  EXPECT_EQ(status_answer(status)[12], 0xFE);
  EXPECT_EQ(status_answer(status)[13], 0xFF);
  // The remaining answers carry 0xFE 0xFF in a name, a type or a text, or come from default
  // values.
  const std::vector<Bytes> answers{status_answer(status),
                                   status_answer({}),
                                   values_answer({{ItemTable::input, "\xFE\xFF", "", ""}}),
                                   values_answer({{ItemTable::input, "ABC", "\xFE\xFF", ""}}),
                                   pin_values_answer({{{"\xFE\xFF", ""}}}),
                                   pin_values_answer({{}, {{"", "\xFE\xFF"}}})};
  for (const Bytes& answer : answers) EXPECT_FALSE(is_busy_answer(answer));
}

// A message that one reader must not take.
struct Malformed {
  const char* what;
  std::function<bool(std::span<const std::uint8_t>)> parses;
  Bytes message;
};

TEST(ControlMessage, MalformedRequestsAreNotRead) {
  const auto values = [](std::span<const std::uint8_t> m) { return parse_values_request(m).has_value(); };
  const auto force = [](std::span<const std::uint8_t> m) { return parse_force_request(m).has_value(); };
  const auto run = [](std::span<const std::uint8_t> m) { return parse_run_request(m).has_value(); };
  const std::vector<Malformed> cases{
      {"values: an empty name", values, bytes(std::string_view("A\0\0", 3))},
      {"values: a name without its NUL", values, bytes(std::string_view("A\0B", 3))},
      {"values: only a NUL", values, Bytes{0}},
      {"force: nothing", force, {}},
      {"force: no text", force, bytes(std::string_view("A\0", 2))},
      {"force: a text without its NUL", force,
       bytes(std::string_view("A\0"
                              "1",
                              3))},
      {"force: an empty name", force,
       bytes(std::string_view("\0"
                              "1\0",
                              3))},
      {"force: bytes after the text", force,
       bytes(std::string_view("A\0"
                              "1\0x",
                              5))},
      {"run: nothing", run, {}},
      {"run: neither 0 nor 1", run, Bytes{2}},
      {"run: two bytes", run, Bytes{1, 0}},
      {"status: any byte", [](std::span<const std::uint8_t> m) { return is_status_request(m); }, Bytes{0}},
      {"pin values: any byte", [](std::span<const std::uint8_t> m) { return is_pin_values_request(m); }, Bytes{0}},
  };
  for (const Malformed& c : cases) EXPECT_FALSE(c.parses(c.message)) << c.what;
}

TEST(ControlMessage, MalformedAnswersAreNotRead) {
  const auto status = [](std::span<const std::uint8_t> m) { return parse_status_answer(m).has_value(); };
  const auto values = [](std::span<const std::uint8_t> m) { return parse_values_answer(m).has_value(); };
  const auto result = [](std::span<const std::uint8_t> m) { return parse_result_answer(m).has_value(); };
  const auto pins = [](std::span<const std::uint8_t> m) { return parse_pin_values_answer(m).has_value(); };
  const Bytes good_pins = pin_values_answer(testing_support::FakeTarget{}.pins);
  const Bytes good_status = status_answer(testing_support::FakeTarget{}.current);
  const Bytes good_values = values_answer(testing_support::FakeTarget{}.items);
  const Bytes refused = result_answer(ControlResult::refused);
  // at() throws on an offset outside the message instead of writing past it. cut and grown set the
  // length field again, so only the body change is tested.
  const auto changed = [](Bytes message, std::size_t at, std::uint8_t value) {
    message.at(at) = value;
    return message;
  };
  const auto cut = [](Bytes message, std::size_t drop) {
    message.resize(message.size() - drop);
    return with_own_length(message);
  };
  const auto grown = [](Bytes message, Bytes more) {
    message.insert(message.end(), more.begin(), more.end());
    return with_own_length(message);
  };
  const std::vector<Malformed> cases{
      {"status: empty", status, {}},
      {"status: half a head", status, Bytes(refused.begin(), refused.begin() + 4)},
      {"status: the length field short by one", status, changed(good_status, 4, good_status[4] - 1)},
      {"status: the length field long by one", status, changed(good_status, 4, good_status[4] + 1)},
      {"status: the last NUL missing", status, cut(good_status, 1)},
      {"status: no last error field", status, cut(good_status, 24)},
      {"status: a byte after the last text", status, grown(good_status, {0})},
      {"status: a state beyond stopped", status, changed(good_status, 8, 3)},
      {"status: an item count", status, changed(good_status, 2, 1)},
      {"status: a refusal with a body", status, grown(refused, {0})},
      {"values: one item fewer than counted", values, changed(good_values, 2, 6)},
      {"values: one item more than counted", values, changed(good_values, 2, 4)},
      {"values: a table beyond temp", values, changed(good_values, 8, 3)},
      {"values: the last NUL missing", values, cut(good_values, 1)},
      {"values: a byte after the items", values, grown(good_values, {0})},
      {"values: the length field wrong", values, changed(good_values, 5, good_values[5] + 1)},
      {"values: a refusal with an item count", values, changed(refused, 2, 1)},
      {"pin values: one block fewer than counted", pins, changed(good_pins, 2, 4)},
      {"pin values: one block more than counted", pins, changed(good_pins, 2, 2)},
      {"pin values: a pin count beyond the texts", pins, changed(good_pins, 8, 3)},
      {"pin values: the last NUL missing", pins, cut(good_pins, 1)},
      {"pin values: a byte after the blocks", pins, grown(good_pins, {0})},
      {"pin values: half a pin count", pins, changed(grown(result_answer(ControlResult::ok), {1}), 2, 1)},
      {"pin values: the length field wrong", pins, changed(good_pins, 4, good_pins[4] + 1)},
      {"pin values: a refusal with a block count", pins, changed(refused, 2, 1)},
      {"result: a body", result, grown(refused, {0})},
      {"result: an item count", result, changed(refused, 2, 1)},
      {"result: the length field wrong", result, changed(refused, 4, 9)},
      {"result: seven bytes", result, Bytes(refused.begin(), refused.end() - 1)},
  };
  // Each case prints its label when the reader wrongly accepts it.
  for (const Malformed& c : cases) EXPECT_FALSE(c.parses(c.message)) << c.what;
  // The unchanged answers are read, so each case fails for its change alone.
  EXPECT_TRUE(status(good_status));
  EXPECT_TRUE(values(good_values));
  EXPECT_TRUE(result(refused));
  EXPECT_TRUE(pins(good_pins));
}

}  // namespace
}  // namespace zelta::sender
