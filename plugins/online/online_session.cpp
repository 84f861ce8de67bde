// SPDX-License-Identifier: Apache-2.0
#include "plugins/online/online_session.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <optional>

#include "core/code_page.h"
#include "core/literal.h"
#include "core/y7_file.h"
#include "plugins/lumo/value_text.h"
#include "plugins/online/program_check.h"
#include "plugins/shp/shp.h"
#include "sender/ctl/file_names.h"
#include "sender/protocol/control_message.h"

namespace zelta::online {

namespace {

// The editor's timer never steps faster than this.
constexpr double kShortestStepSeconds = 0.055;

// The file is read whole and in binary, so the digest covers its exact bytes. False when it cannot
// be opened or a read fails.
bool read_bytes(const std::string& path, std::string& bytes) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return false;
  bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  return !file.bad();
}

// The link's error texts end with a line feed of their own.
std::string without_line_end(std::string text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  return text;
}

// A typed value for a message (the editor's texts are in code page 1251).
std::string shown_typed(const std::string& text) { return cp1251_to_utf8(sender::escaped(text)); }

// The plug-in interface's refusal of a value text, by the input's type, as
// runa gives it.
int refusal_code(std::string_view type) {
  // BOOL and any type not listed here get kBadBool.
  if (type == "INT") return shp::kBadInt;
  if (type == "LREAL") return shp::kLoadFailed;
  if (type == "TIME") return shp::kBadTime;
  return shp::kBadBool;
}

}  // namespace

OnlineSession::OnlineSession(const char* parameters, std::chrono::milliseconds status_check_interval)
    : status_check_interval_(status_check_interval) {
  const std::string text = parameters ? parameters : "";
  // The port becomes sender::kControllerPort when PARAMETERS gives none.
  std::optional<sender::ControllerAddress> address = sender::split_controller_address(text, sender::kControllerPort);
  if (!address) {
    // On failure address_ keeps its default and controller_ stays empty, so each later load
    // returns kLoadFailed and leaves this message.
    message_ = "\"" + shown_typed(text) + "\" is not the controller's address HOST[:PORT]";
    return;
  }
  if (address->host.empty()) address->host = "127.0.0.1";
  address_ = *address;
  controller_ = address_.host + ":" + std::to_string(address_.port);
}

// Each failure path can set message_ and return its code in one statement.
int OnlineSession::refuse(int code, std::string message) {
  message_ = std::move(message);
  return code;
}

int OnlineSession::request(std::uint16_t command, const sender::Bytes& payload, sender::Bytes& answer) {
  // Only an answered request yields kOk. A request that could not be sent reports the link's own
  // error text, and one sent but never answered falls through to the wait below.
  switch (connection_->request(command, payload, answer)) {
    case sender::RequestStatus::answered: return shp::kOk;
    case sender::RequestStatus::not_sent:
      return refuse(shp::kNoAnswer, "the controller " + controller_ +
                                        " cannot be reached: " + without_line_end(connection_->error_text()));
    case sender::RequestStatus::no_answer: break;
  }
  // This is the wait the retry policy allows: one send plus max_repeats repeats, each waiting one
  // period. 3 repeats of 250 ms give 4 × 250 = 1000 ms.
  const int waited_ms = (kOnlineRetry.max_repeats + 1) * kOnlineRetry.period_ms;
  return refuse(shp::kNoAnswer,
                "no answer from the controller " + controller_ + " within " + std::to_string(waited_ms) + " ms");
}

int OnlineSession::load(const std::string& name) {
  // All state of a previous load is dropped first, so a load that fails midway leaves loaded_
  // false and no old items, values or pins behind.
  loaded_ = false;
  pins_.clear();
  pins_fetched_ = false;
  pins_untold_ = false;
  items_.clear();
  values_.clear();
  by_name_.clear();
  if (!has_address()) return shp::kLoadFailed;  // the constructor said why
  file_ = scheme_file_path(name);
  std::string bytes;
  // The bytes are read here only for the digest; construct reads the file again to build the
  // scheme.
  if (!read_bytes(file_, bytes)) return refuse(shp::kLoadFailed, "cannot read " + file_);
  Scheme scheme;
  construct(scheme, file_);
  if (!scheme.ok()) {
    return refuse(shp::kLoadFailed,
                  file_ + " does not load as a scheme (load status " + std::to_string(scheme.status) + ")");
  }

  // Each load opens a new connection and drops the previous one.
  connection_ = std::make_unique<sender::Connection>(protocol_, kOnlineRetry);
  if (!connection_->connect(address_.host, address_.port)) {
    return refuse(shp::kNoAnswer, "the controller " + controller_ +
                                      " cannot be reached: " + without_line_end(connection_->error_text()));
  }
  sender::Bytes answer;
  // request has already set message_ when it fails.
  if (request(sender::kStatusRequest, {}, answer) != shp::kOk) return shp::kNoAnswer;
  const std::optional<sender::StatusAnswer> status = sender::parse_status_answer(answer);
  if (!status) return refuse(shp::kNoAnswer, controller_ + " answered something other than a controller's status");
  if (status->result != sender::ControlResult::ok) {
    return refuse(shp::kLoadFailed, "the controller " + controller_ +
                                        " answered the status request: " + sender::result_text(status->result));
  }
  // The digest is kept for the later status checks, which compare it with the file the controller
  // runs.
  digest_ = sender::scheme_digest(bytes);
  if (const std::optional<std::string> why = program_refusal(status->status, controller_, file_, digest_)) {
    return refuse(shp::kLoadFailed, *why);
  }
  // The first periodic status check comes one interval after this one.
  next_status_check_ = std::chrono::steady_clock::now() + status_check_interval_;

  items_ = scheme_items(scheme);
  // With 2 inputs, 3 outputs and 1 temp, first_output_ is 2, first_temp_ is 5 and items_ holds 6.
  first_output_ = scheme.inputs.size();
  first_temp_ = first_output_ + scheme.outputs.size();
  values_.assign(items_.size(), 0.0);
  // The first item of a name, as lumo looks names up: inputs, outputs, temps.
  for (std::size_t i = 0; i < items_.size(); ++i) by_name_.emplace(items_[i].name, i);
  // A period of 10000 µs is 0.01 s and becomes 0.055; one of 200000 µs stays 0.2.
  step_seconds_ = std::max(status->status.period_us / 1e6, kShortestStepSeconds);
  // The values must match the scheme item for item before the load counts. A controller that goes
  // silent here gives kNoAnswer, and one that lists other items gives kLoadFailed.
  switch (fetch_values()) {
    case Fetch::ok: break;
    case Fetch::silent: return shp::kNoAnswer;
    case Fetch::refused: return shp::kLoadFailed;
  }
  // loaded_ is set only after the program check and the first values.
  loaded_ = true;
  message_.clear();
  return shp::kOk;
}

OnlineSession::Fetch OnlineSession::fetch_values() {
  sender::Bytes answer;
  // The first request carries no names. An answer with a truncated result is completed by
  // fetch_rest, asking the missing items by name.
  if (request(sender::kValuesRequest, sender::values_request({}), answer) != shp::kOk) return Fetch::silent;
  std::optional<sender::ValuesAnswer> values = sender::parse_values_answer(answer);
  if (!values) {
    message_ = controller_ + " answered something other than values";
    return Fetch::silent;
  }
  if (values->result == sender::ControlResult::truncated) {
    const Fetch rest = fetch_rest(values->items);
    if (rest != Fetch::ok) return rest;
  } else if (values->result != sender::ControlResult::ok) {
    // A refusal gets its own words, naming the --allow option; any other result gives the
    // controller's result text.
    message_ = values->result == sender::ControlResult::refused
                   ? "the controller " + controller_ +
                         " shows its values only to its own machine and the peers it names with --allow"
                   : "the controller " + controller_ + " answered: " + sender::result_text(values->result);
    return Fetch::refused;
  }
  std::string mismatch;
  // Matching every item's table, name and type also catches a controller that runs another
  // program. values_ changes only when all of them match.
  if (!take_values(items_, values->items, values_, mismatch)) {
    message_ = "the controller " + controller_ + " runs another program than " + file_ + ": " + mismatch;
    return Fetch::refused;
  }
  return Fetch::ok;
}

// The items beyond those one answer holds, asked for by name, as many names
// as one request holds at a time.
OnlineSession::Fetch OnlineSession::fetch_rest(std::vector<sender::ItemValue>& items) {
  // The loop repeats until the list is as long as the scheme's or an answer adds nothing.
  while (items.size() < items_.size()) {
    std::vector<std::string> names;
    std::size_t bytes = 0;
    // Names are packed while they fit kMaxMessage, each counted as one byte more than its length:
    // names of 3 and 4 bytes take 4 + 5 = 9.
    for (std::size_t i = items.size(); i < items_.size() && bytes + items_[i].name.size() + 1 <= sender::kMaxMessage;
         ++i) {
      names.push_back(items_[i].name);
      bytes += items_[i].name.size() + 1;
    }
    sender::Bytes answer;
    if (request(sender::kValuesRequest, sender::values_request(names), answer) != shp::kOk) return Fetch::silent;
    std::optional<sender::ValuesAnswer> more = sender::parse_values_answer(answer);
    if (!more) {
      message_ = controller_ + " answered something other than values";
      return Fetch::silent;
    }
    // A truncated answer here only means the loop asks again for what is still missing.
    if (more->result != sender::ControlResult::ok && more->result != sender::ControlResult::truncated) {
      message_ = "the controller " + controller_ + " answered: " + sender::result_text(more->result);
      return Fetch::refused;
    }
    // Nothing more comes: the match tells which item is missing.
    if (more->items.empty()) break;
    // Items are appended in answer order, after those already held.
    std::move(more->items.begin(), more->items.end(), std::back_inserter(items));
  }
  return Fetch::ok;
}

int OnlineSession::step() {
  if (!loaded_) return refuse(shp::kNotLoaded, "no scheme is loaded");
  message_.clear();
  // Pin values are marked stale, so the first pin read after this step asks again.
  pins_fetched_ = false;
  Fetch fetched = fetch_values();
  // The status is asked only when the values came and the interval is over, so a silent controller
  // is not asked twice in one step.
  if (fetched == Fetch::ok && std::chrono::steady_clock::now() >= next_status_check_) fetched = check_status();
  switch (fetched) {
    case Fetch::ok: return shp::kOk;
    case Fetch::silent: return shp::kNoAnswer;
    case Fetch::refused: break;
  }
  // A refused fetch or status check leaves loaded_ true but answers 1, the code for a scheme the
  // controller no longer runs.
  return shp::kNotLoaded;
}

OnlineSession::Fetch OnlineSession::check_status() {
  // The next check is scheduled before asking, so after a failed check the next one also waits a
  // whole interval.
  next_status_check_ = std::chrono::steady_clock::now() + status_check_interval_;
  sender::Bytes answer;
  if (request(sender::kStatusRequest, {}, answer) != shp::kOk) return Fetch::silent;
  const std::optional<sender::StatusAnswer> status = sender::parse_status_answer(answer);
  if (!status) {
    message_ = controller_ + " answered something other than a controller's status";
    return Fetch::silent;
  }
  if (const std::optional<std::string> why = program_refusal(status->status, controller_, file_, digest_)) {
    message_ = *why;
    return Fetch::refused;
  }
  return Fetch::ok;
}

int OnlineSession::set_input(int index, const char* text) {
  if (!loaded_) return refuse(shp::kNotLoaded, "no scheme is loaded");
  // Only inputs can be forced: their indexes run from 0 to first_output_ - 1. Since inputs come
  // first in items_, the index is also the item's position.
  if (index < 0 || static_cast<std::size_t>(index) >= first_output_) return shp::kBadIndex;
  const SchemeItem& input = items_[static_cast<std::size_t>(index)];
  const std::string typed = text ? text : "";
  sender::Bytes answer;
  // The name goes out in the scheme's stored form, and TEXT as typed.
  if (request(sender::kForceRequest, sender::force_request(input.name, typed), answer) != shp::kOk) {
    return shp::kNoAnswer;
  }
  const std::optional<sender::ControlResult> result = sender::parse_result_answer(answer);
  if (!result) return refuse(shp::kNoAnswer, controller_ + " answered something other than a force's result");
  const std::string what = item_words(input.table, input.name);
  switch (*result) {
    case sender::ControlResult::ok: {
      // Shown at once; the next step shows what the controller's cycle made of it.
      const std::string normalised = normalise_literal(input.type, typed);
      // A text that normalise_literal marks as an error leaves the shown value as it was;
      // otherwise it is parsed into lumo's units at once.
      if (!is_error_marker(normalised)) values_[static_cast<std::size_t>(index)] = parse_number(normalised);
      message_.clear();
      return shp::kOk;
    }
    case sender::ControlResult::bad_value:
      // The code depends on the input's type, as refusal_code maps it.
      return refuse(refusal_code(input.type), "the controller " + controller_ + " takes no value from \"" +
                                                  shown_typed(typed) + "\" for " + what);
    case sender::ControlResult::unknown_input:
      // An unknown input means the controller's program lacks it, so the message points to a
      // program mismatch.
      return refuse(shp::kBadIndex,
                    "the controller " + controller_ + " has no " + what + ": it runs another program than " + file_);
    case sender::ControlResult::refused:
      return refuse(shp::kNotLoaded, "the controller " + controller_ +
                                         " lets only its own machine and the peers it names with --allow force inputs");
    default: break;
  }
  return refuse(shp::kNotLoaded, "the controller " + controller_ + " answered: " + sender::result_text(*result));
}

int OnlineSession::write_text(sender::ItemTable table, int index, char* buffer) const {
  if (!loaded_) return shp::kNotLoaded;
  // Inputs are items [0, first_output_), outputs [first_output_, first_temp_) and temps
  // [first_temp_, size). With 2, 3 and 1 items, output index 1 is item 3 and temp index 1 is out
  // of range.
  std::size_t first = 0, end = first_output_;
  if (table == sender::ItemTable::output) {
    first = first_output_;
    end = first_temp_;
  } else if (table == sender::ItemTable::temp) {
    first = first_temp_;
    end = items_.size();
  }
  // The index is checked before the buffer, so a null buffer still gets kBadIndex or kOk.
  if (index < 0 || static_cast<std::size_t>(index) >= end - first) return shp::kBadIndex;
  const std::size_t item = first + static_cast<std::size_t>(index);
  if (buffer) lumo::format_value_text(items_[item].type, values_[item], buffer, shp::kValueBufferSize);
  return shp::kOk;
}

int OnlineSession::write_pin_text(int block, int pin, char* buffer, std::size_t size) {
  if (!loaded_) return shp::kNotLoaded;
  if (block < 0 || pin < 0) return shp::kBadIndex;
  if (!pins_fetched_) {
    // Pins are fetched at most once per load or step and the result is cached. A failed fetch
    // therefore returns the same code without a new request until then.
    pins_result_ = fetch_pins();
    pins_fetched_ = true;
  }
  if (pins_result_ != shp::kOk) return pins_result_;
  std::string_view type, text;
  const auto b = static_cast<std::size_t>(block), p = static_cast<std::size_t>(pin);
  // A block among the told ones must have the pin. A block beyond them is an empty pin only when
  // the controller does not tell pins or its answer was cut short; otherwise the answer is
  // kBadIndex.
  if (b < pins_.size()) {
    if (p >= pins_[b].size()) return shp::kBadIndex;
    type = pins_[b][p].type;
    text = pins_[b][p].text;
  } else if (!pins_untold_ && !pins_truncated_) {
    return shp::kBadIndex;
  }
  // A pin without a value, or one the controller did not tell, is empty.
  const std::optional<double> number = type.empty() ? std::nullopt : controller_number(type, text);
  // A value text that controller_number cannot read is shown empty too. With no buffer or a size
  // of 0 only the code is returned.
  if (buffer && size > 0) {
    if (number) {
      lumo::format_value_text(type, *number, buffer, size);
    } else {
      buffer[0] = '\0';
    }
  }
  return shp::kOk;
}

int OnlineSession::fetch_pins() {
  // Old pins are dropped first, so a failed fetch leaves no earlier step's values.
  pins_.clear();
  pins_truncated_ = false;
  // After one silent or unreadable answer, pins are not asked for again, and every pin reads empty
  // with kOk.
  if (pins_untold_) return shp::kOk;
  sender::Bytes answer;
  if (request(sender::kPinValuesRequest, sender::pin_values_request(), answer) != shp::kOk) {
    // The step's values came, so the controller is there and ignores the
    // request, as one older than it does: not asked again until a load.
    pins_untold_ = true;
    return shp::kNoAnswer;
  }
  std::optional<sender::PinValuesAnswer> pins = sender::parse_pin_values_answer(answer);
  // An unreadable answer, or one neither ok nor truncated, also marks pins as untold. It answers
  // kOk, so pins read empty instead of failing.
  if (!pins || (pins->result != sender::ControlResult::ok && pins->result != sender::ControlResult::truncated)) {
    pins_untold_ = true;
    return shp::kOk;
  }
  pins_truncated_ = pins->result == sender::ControlResult::truncated;
  pins_ = std::move(pins->blocks);
  return shp::kOk;
}

double OnlineSession::value(std::string_view name) const {
  auto found = by_name_.find(name);
  // The map's std::less<> lets both lookups take a string_view without building a string. The
  // second tries the name converted from code page 1251 into the stored form.
  if (found == by_name_.end()) found = by_name_.find(cp1251_to_stored(name));
  // An unknown name reads 0.0; a found value goes through lumo's two-decimal form.
  return found == by_name_.end() ? 0.0 : lumo::two_decimal_value(values_[found->second]);
}

}  // namespace zelta::online
