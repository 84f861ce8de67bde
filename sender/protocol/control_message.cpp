// SPDX-License-Identifier: Apache-2.0
#include "sender/protocol/control_message.h"

#include <algorithm>
#include <string_view>

namespace zelta::sender {

namespace {

// These are the highest valid state and table bytes; the parsers reject anything larger before
// using it as an enum.
constexpr std::uint8_t kLastState = static_cast<std::uint8_t>(ProgramState::stopped);
constexpr std::uint8_t kLastTable = static_cast<std::uint8_t>(ItemTable::temp);

// The low 32 bits go first, then the high 32 bits, which is the order Reader::u64 reads them back
// in.
void put_u64(Bytes& out, std::uint64_t value) {
  put_u32(out, static_cast<std::uint32_t>(value));
  put_u32(out, static_cast<std::uint32_t>(value >> 32));
}

// Text up to its first NUL (which would end it early on the other side), cut
// to `longest` bytes, then the NUL.
void put_text(Bytes& out, std::string_view text, std::size_t longest = std::string_view::npos) {
  // find gives npos when there is no NUL, so the min keeps the text whole or cuts it: "ab\0cd"
  // with longest 1 becomes "a".
  text = text.substr(0, std::min(text.find('\0'), longest));
  out.insert(out.end(), text.begin(), text.end());
  out.push_back(0);
}

// This is the size put_text writes without a limit: the text up to its first NUL, plus the NUL.
// "abc" gives 4.
std::size_t text_size(std::string_view text) { return std::min(text.find('\0'), text.size()) + 1; }

// Room for the head, which finish() fills in once the answer is whole.
Bytes head_room() { return Bytes(kControlHeadSize, 0); }

// The head is copied over the first 8 reserved bytes. Its length counts the whole message, so a
// head alone says 8. out must already hold at least kControlHeadSize bytes.
Bytes finish(Bytes out, ControlResult result, std::uint16_t count = 0) {
  Bytes head;
  put_u16(head, static_cast<std::uint16_t>(result));
  put_u16(head, count);
  put_u32(head, static_cast<std::uint32_t>(out.size()));
  std::copy(head.begin(), head.end(), out.begin());
  return out;
}

// Reads fields front to back; any read past the end marks the whole read failed.
class Reader {
 public:
  explicit Reader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

  // A failed read returns 0 and makes every later take fail too, so callers read all their fields
  // and check just once at the end.
  std::uint8_t u8() { return take(1) ? bytes_[at_ - 1] : 0; }
  std::uint16_t u16() { return take(2) ? get_u16(&bytes_[at_ - 2]) : 0; }
  std::uint32_t u32() { return take(4) ? get_u32(&bytes_[at_ - 4]) : 0; }
  std::uint64_t u64() {
    const std::uint64_t low = u32();
    // low is read into its own variable first, which fixes the order of the two reads.
    return low | std::uint64_t{u32()} << 32;
  }
  // A text with no NUL before the end fails and moves nothing. On success the NUL is skipped but
  // not returned, so "\0" reads as an empty string.
  std::string text() {
    const auto begin = bytes_.begin() + static_cast<std::ptrdiff_t>(at_);
    const auto end = std::find(begin, bytes_.end(), std::uint8_t{0});
    if (end == bytes_.end()) {
      failed_ = true;
      return {};
    }
    at_ += static_cast<std::size_t>(end - begin) + 1;
    return {begin, end};
  }
  bool ok() const { return !failed_; }
  bool at_end() const { return at_ == bytes_.size(); }
  // True when every read succeeded and nothing is left over.
  bool whole() const { return !failed_ && at_end(); }

 private:
  bool take(std::size_t size) {
    // The remaining count is compared instead of at_ + size; at_ never passes the size, so the
    // subtraction cannot wrap.
    if (failed_ || bytes_.size() - at_ < size) {
      failed_ = true;
      return false;
    }
    at_ += size;
    return true;
  }

  std::span<const std::uint8_t> bytes_;
  std::size_t at_ = 0;
  bool failed_ = false;
};

struct Head {
  ControlResult result;
  std::uint16_t count;
};

// The head, checked to give the message's own length.
std::optional<Head> read_head(Reader& reader, std::span<const std::uint8_t> message) {
  // Initializers in a brace list run in order, so the result code is read before the count.
  const Head head{static_cast<ControlResult>(reader.u16()), reader.u16()};
  // For an empty message the failed u32 read gives 0, which equals the size 0; the second test is
  // what rejects it.
  if (reader.u32() != message.size() || message.size() < kControlHeadSize) return std::nullopt;
  return head;
}

// True when the count is zero and nothing follows the head.
bool head_only(const Head& head, const Reader& reader) { return head.count == 0 && reader.at_end(); }

// The head of an answer that lists items or blocks: one of any result but ok
// or truncated stands alone.
std::optional<Head> read_list_head(Reader& reader, std::span<const std::uint8_t> message) {
  const std::optional<Head> head = read_head(reader, message);
  if (!head) return std::nullopt;
  // Only ok and truncated may carry items. Any other result must be a head alone.
  const bool listed = head->result == ControlResult::ok || head->result == ControlResult::truncated;
  if (!listed && !head_only(*head, reader)) return std::nullopt;
  return head;
}

}  // namespace

// This covers the five commands from status (16) to pin values (20).
bool is_control_command(std::uint16_t command) { return command >= kStatusRequest && command <= kPinValuesRequest; }

bool changes_controller(std::uint16_t command) { return command == kForceRequest || command == kRunRequest; }

Bytes values_request(const std::vector<std::string>& names) {
  Bytes out;
  // Each name ends in a NUL. No names gives an empty payload, and a name holding a NUL is cut
  // there.
  for (const std::string& name : names) put_text(out, name);
  return out;
}

Bytes force_request(const std::string& name, const std::string& text) {
  Bytes out;
  put_text(out, name);
  put_text(out, text);
  return out;
}

// One byte: 1 to run, 0 to stop.
Bytes run_request(bool running) { return Bytes{static_cast<std::uint8_t>(running ? 1 : 0)}; }

Bytes pin_values_request() { return {}; }

// Status and pin-values requests are both empty, so only the command tells them apart.
bool is_status_request(std::span<const std::uint8_t> message) { return message.empty(); }

bool is_pin_values_request(std::span<const std::uint8_t> message) { return message.empty(); }

std::optional<std::vector<std::string>> parse_values_request(std::span<const std::uint8_t> message) {
  Reader reader(message);
  std::vector<std::string> names;
  while (!reader.at_end()) {
    // Also what a name without its NUL reads as.
    std::string name = reader.text();
    if (name.empty()) return std::nullopt;
    names.push_back(std::move(name));
  }
  return names;
}

std::optional<ForceRequest> parse_force_request(std::span<const std::uint8_t> message) {
  Reader reader(message);
  // The name is read before the text. whole() requires both NULs and nothing after them. An empty
  // text is allowed; an empty name is not.
  ForceRequest request{reader.text(), reader.text()};
  if (!reader.whole() || request.name.empty()) return std::nullopt;
  return request;
}

std::optional<bool> parse_run_request(std::span<const std::uint8_t> message) {
  // The message must be exactly one byte, 0 or 1; a byte of 2 is rejected.
  if (message.size() != 1 || message[0] > 1) return std::nullopt;
  return message[0] == 1;
}

Bytes status_answer(const ControllerStatus& status) {
  // parse_status_answer reads the fields back in this same order. The fixed part is 49 bytes; with
  // the head and two texts of at most 2049 bytes each, the answer is at most 4155 bytes.
  Bytes out = head_room();
  out.push_back(static_cast<std::uint8_t>(status.state));
  put_u32(out, status.version);
  put_u64(out, status.file_digest);
  put_u64(out, status.cycles);
  put_u32(out, status.period_us);
  put_u32(out, status.last_cycle_us);
  put_u32(out, status.max_cycle_us);
  put_u32(out, status.mean_cycle_us);
  put_u64(out, status.overruns);
  put_u32(out, status.load_errors);
  put_text(out, status.program, kLongestStatusText);
  put_text(out, status.last_error, kLongestStatusText);
  return finish(std::move(out), ControlResult::ok);
}

Bytes values_answer(const std::vector<ItemValue>& items) {
  Bytes out = head_room();
  std::uint16_t count = 0;
  for (const ItemValue& item : items) {
    // The size is found before writing: a table byte plus three NUL-ended texts. Name "a", type
    // "b" and text "" need 1 + 2 + 2 + 1 = 6 bytes.
    const std::size_t size = 1 + text_size(item.name) + text_size(item.type) + text_size(item.text);
    // Filling stops at the first item that does not fit; smaller items after it are not tried, so
    // the items sent are a prefix of the list.
    if (out.size() + size > kMaxMessage) break;
    out.push_back(static_cast<std::uint8_t>(item.table));
    put_text(out, item.name);
    put_text(out, item.type);
    put_text(out, item.text);
    ++count;
  }
  return finish(std::move(out), count == items.size() ? ControlResult::ok : ControlResult::truncated, count);
}

Bytes pin_values_answer(const std::vector<std::vector<PinValue>>& blocks) {
  Bytes out = head_room();
  std::uint16_t count = 0;
  for (const std::vector<PinValue>& pins : blocks) {
    // A block of more pins than the count holds is none a scheme has.
    if (pins.size() > 0xFFFF) break;
    // Two bytes for the block's pin count, followed by each pin's type and text.
    std::size_t size = 2;
    for (const PinValue& pin : pins) size += text_size(pin.type) + text_size(pin.text);
    if (out.size() + size > kMaxMessage) break;
    put_u16(out, static_cast<std::uint16_t>(pins.size()));
    for (const PinValue& pin : pins) {
      put_text(out, pin.type);
      put_text(out, pin.text);
    }
    ++count;
  }
  return finish(std::move(out), count == blocks.size() ? ControlResult::ok : ControlResult::truncated, count);
}

// A head alone, whose length field says 8.
Bytes result_answer(ControlResult result) { return finish(head_room(), result); }

std::optional<StatusAnswer> parse_status_answer(std::span<const std::uint8_t> message) {
  Reader reader(message);
  const std::optional<Head> head = read_head(reader, message);
  if (!head) return std::nullopt;
  StatusAnswer answer{head->result, {}};
  // A status answer with any result other than ok must be a head alone.
  if (head->result != ControlResult::ok) {
    if (!head_only(*head, reader)) return std::nullopt;
    return answer;
  }
  ControllerStatus& status = answer.status;
  const std::uint8_t state = reader.u8();
  status.state = static_cast<ProgramState>(state);
  status.version = reader.u32();
  status.file_digest = reader.u64();
  status.cycles = reader.u64();
  status.period_us = reader.u32();
  status.last_cycle_us = reader.u32();
  status.max_cycle_us = reader.u32();
  status.mean_cycle_us = reader.u32();
  status.overruns = reader.u64();
  status.load_errors = reader.u32();
  status.program = reader.text();
  status.last_error = reader.text();
  // These checks come after all the reads: no read failed, nothing is left over, the count is zero
  // and the state is in range. A state out of range is cast above but rejected here.
  if (!reader.whole() || head->count != 0 || state > kLastState) return std::nullopt;
  return answer;
}

std::optional<ValuesAnswer> parse_values_answer(std::span<const std::uint8_t> message) {
  Reader reader(message);
  const std::optional<Head> head = read_list_head(reader, message);
  if (!head) return std::nullopt;
  ValuesAnswer answer{head->result, {}};
  // The head's count bounds the loop, which ends early once a read fails; whole() below then
  // rejects the message.
  for (std::uint16_t i = 0; i < head->count && reader.ok(); ++i) {
    const std::uint8_t table = reader.u8();
    // The table byte is checked before it is cast to ItemTable.
    if (table > kLastTable) return std::nullopt;
    // Reads run in brace order: name, then type, then text.
    ItemValue item{static_cast<ItemTable>(table), reader.text(), reader.text(), reader.text()};
    answer.items.push_back(std::move(item));
  }
  if (!reader.whole()) return std::nullopt;
  return answer;
}

std::optional<PinValuesAnswer> parse_pin_values_answer(std::span<const std::uint8_t> message) {
  Reader reader(message);
  const std::optional<Head> head = read_list_head(reader, message);
  if (!head) return std::nullopt;
  PinValuesAnswer answer{head->result, {}};
  for (std::uint16_t i = 0; i < head->count && reader.ok(); ++i) {
    // Each block opens with its own pin count, read as a u16.
    const std::uint16_t count = reader.u16();
    std::vector<PinValue>& pins = answer.blocks.emplace_back();
    for (std::uint16_t pin = 0; pin < count && reader.ok(); ++pin) {
      PinValue value{reader.text(), reader.text()};
      pins.push_back(std::move(value));
    }
  }
  if (!reader.whole()) return std::nullopt;
  return answer;
}

std::optional<ControlResult> parse_result_answer(std::span<const std::uint8_t> message) {
  Reader reader(message);
  const std::optional<Head> head = read_head(reader, message);
  // The answer must be a head alone, and any result code is accepted.
  if (!head || !head_only(*head, reader)) return std::nullopt;
  return head->result;
}

std::string result_text(ControlResult result) {
  switch (result) {
    case ControlResult::ok: return "ok";
    case ControlResult::no_program: return "no program";
    case ControlResult::unknown_input: return "no input of that name";
    case ControlResult::bad_value: return "not a value of the input's type";
    case ControlResult::refused: return "refused";
    case ControlResult::malformed: return "a request the controller could not read";
    case ControlResult::truncated: return "only the items or blocks that fit in one answer";
  }
  // A code that no case names reads as its number: 9 gives "result 9".
  return "result " + std::to_string(static_cast<std::uint16_t>(result));
}

}  // namespace zelta::sender
