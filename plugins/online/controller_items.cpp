// SPDX-License-Identifier: Apache-2.0
#include "plugins/online/controller_items.h"

#include <charconv>
#include <cmath>
#include <cstdint>

#include "core/code_page.h"
#include "sender/ctl/file_names.h"

namespace zelta::online {

namespace {

// The whole text as a number of that kind, nothing else around it.
template <typename Number>
std::optional<Number> whole_number(std::string_view text) {
  // std::from_chars must use up the whole text. "12x" stops at "x" and gives nothing, and a
  // leading space or "+" is refused too; for a double it also reads "inf" and "nan".
  Number number{};
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, number);
  // The empty check stands on its own, so an empty text never yields the zero that number starts
  // with.
  if (text.empty() || error != std::errc() || stop != end) return std::nullopt;
  return number;
}

// This is the word an item's table gets in messages. A value outside the three enumerators falls
// through the switch and gets "item".
const char* table_word(sender::ItemTable table) {
  switch (table) {
    case sender::ItemTable::input: return "input";
    case sender::ItemTable::output: return "output";
    case sender::ItemTable::temp: return "temp";
  }
  return "item";
}

// A name or text of the scheme or the controller for a message: control
// characters as \xNN, so that nothing a peer sends starts a line of its own.
std::string shown(std::string_view stored) { return cp866_to_utf8(sender::escaped(stored)); }

// "output Total (INT)"
std::string described(sender::ItemTable table, std::string_view name, std::string_view type) {
  return item_words(table, name) + " (" + shown(type) + ")";
}

}  // namespace

// Inputs come first, then outputs, then temps, and each loop keeps the scheme's record order.
// Names and types stay in the scheme's stored code page, so they compare byte for byte with the
// controller's.
std::vector<SchemeItem> scheme_items(const Scheme& scheme) {
  std::vector<SchemeItem> items;
  for (const InputRec& r : scheme.inputs)
    items.push_back({sender::ItemTable::input, scheme.name(r.name), scheme.name(r.type)});
  for (const OutputRec& r : scheme.outputs)
    items.push_back({sender::ItemTable::output, scheme.name(r.name), scheme.name(r.type)});
  for (const TempVarRec& r : scheme.temps)
    items.push_back({sender::ItemTable::temp, scheme.name(r.name), scheme.name(r.type)});
  return items;
}

std::optional<double> controller_number(std::string_view type, std::string_view text) {
  // Only the exact, case-sensitive texts count: "true" or "1" give nothing.
  if (type == "BOOL") {
    if (text == "TRUE") return -1.0;
    if (text == "FALSE") return 0.0;
    return std::nullopt;
  }
  // The text is read as a 64-bit integer, so one beyond that range, such as twenty digits, gives
  // nothing rather than a rounded double.
  if (type == "INT") {
    const std::optional<std::int64_t> number = whole_number<std::int64_t>(text);
    if (!number) return std::nullopt;
    return static_cast<double>(*number);
  }
  if (type == "LREAL") return whole_number<double>(text);
  if (type == "TIME") {
    // "T#1.5s" loses two leading characters and one trailing one, leaving "1.5", which gives 1500.
    // "T#s" leaves an empty text and gives nothing.
    if (!text.starts_with("T#") || !text.ends_with("s")) return std::nullopt;
    const std::optional<double> seconds = whole_number<double>(text.substr(2, text.size() - 3));
    // The controller writes whole milliseconds; lumo counts them.
    if (!seconds || !std::isfinite(*seconds)) return std::nullopt;
    return std::round(*seconds * 1000.0);
  }
  // Any other type takes only the empty text, as 0; a non-empty text of such a type gives nothing.
  if (text.empty()) return 0.0;
  return std::nullopt;
}

bool take_values(const std::vector<SchemeItem>& items, const std::vector<sender::ItemValue>& answer,
                 std::vector<double>& values, std::string& mismatch) {
  // Numbers gather in a local vector and replace values only after every item and the count have
  // matched, so a failed answer leaves the previous values in place.
  std::vector<double> taken;
  taken.reserve(items.size());
  // Only the shorter length is walked, so a differing item is reported before a differing count.
  // The item number in the message counts from 1.
  for (std::size_t i = 0; i < items.size() && i < answer.size(); ++i) {
    const SchemeItem& mine = items[i];
    const sender::ItemValue& theirs = answer[i];
    if (theirs.table != mine.table || theirs.name != mine.name || theirs.type != mine.type) {
      mismatch = "its item " + std::to_string(i + 1) + " is " + described(theirs.table, theirs.name, theirs.type) +
                 ", the scheme's is " + described(mine.table, mine.name, mine.type);
      return false;
    }
    const std::optional<double> number = controller_number(theirs.type, theirs.text);
    if (!number) {
      mismatch = "the value of " + item_words(mine.table, mine.name) + " is \"" + shown(theirs.text) + "\", no " +
                 shown(mine.type) + " value";
      return false;
    }
    taken.push_back(*number);
  }
  // A scheme of 3 items and an answer of 2 matching ones gives "it has 2 items, the scheme 3".
  if (answer.size() != items.size()) {
    mismatch = "it has " + std::to_string(answer.size()) + " items, the scheme " + std::to_string(items.size());
    return false;
  }
  values = std::move(taken);
  return true;
}

std::string item_words(sender::ItemTable table, std::string_view stored_name) {
  return std::string(table_word(table)) + " " + shown(stored_name);
}

}  // namespace zelta::online
