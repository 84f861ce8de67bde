// SPDX-License-Identifier: Apache-2.0
#include "sender/ctl/runtime/controller_runtime.h"

#include <chrono>

#include "sender/ctl/io_map.h"
#include "sender/ctl/runtime/item_values.h"

namespace zelta::sender {

namespace {

// How long the loader sleeps when nothing is written before it frees retired programs and reports
// overruns anyway.
constexpr auto kOverrunCheck = std::chrono::seconds(1);

char lower_ascii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Only MOX.INI and .y7 names, compared without regard to ASCII case, can change what loads; other
// transfers never wake the loader.
bool may_hold_program(const std::string& name) {
  std::string lowered = name;
  for (char& c : lowered) c = lower_ascii(c);
  return lowered == "mox.ini" || lowered.ends_with(".y7");
}

// Truncates: 1999 ns gives 1 us.
std::uint32_t microseconds(std::int64_t ns) { return static_cast<std::uint32_t>(ns / 1000); }

// With a null only, every item is appended. With a name, at most the first item of that name is
// appended before returning. A value missing from values counts as 0, and an item without an
// IoType gets empty text.
void add_items(ItemTable table, const std::vector<ShapeItem>& items, const std::vector<double>& values,
               const std::string* only, std::vector<ItemValue>& out) {
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (only && items[i].name != *only) continue;
    const double value = i < values.size() ? values[i] : 0.0;
    out.push_back({table, items[i].name, items[i].type_name, items[i].type ? value_text(*items[i].type, value) : ""});
    if (only) return;
  }
}

}  // namespace

// cycle_ is built from image_, which is declared before it, so the image already exists when the
// cycle is constructed.
ControllerRuntime::ControllerRuntime(RuntimeOptions options, Report report)
    : options_(std::move(options)), report_(std::move(report)), cycle_(image_, options_.cycle) {}

// The first load runs on the calling thread before the cycle starts, so a program found here runs
// from the first cycle. The loader thread only starts watching afterwards.
void ControllerRuntime::start() {
  load(true);
  cycle_.start();
  loader_ = std::thread([this] { loader_loop(); });
}

// A runtime never started, or already stopped, has no joinable loader and returns here, so the
// destructor's call after an explicit stop does nothing. quit_ is set under the mutex so the wait
// predicate cannot miss it, and the loader is joined before the cycle stops.
void ControllerRuntime::stop() {
  if (!loader_.joinable()) return;
  {
    std::lock_guard lock(mutex_);
    quit_ = true;
  }
  wake_.notify_all();
  loader_.join();
  cycle_.stop();
}

// Names are only queued here, not compared, so watched_ is read only on the loader thread.
void ControllerRuntime::file_written(const std::string& name) {
  if (!may_hold_program(name)) return;
  {
    std::lock_guard lock(mutex_);
    written_.push_back(name);
  }
  wake_.notify_all();
}

void ControllerRuntime::loader_loop() {
  std::unique_lock lock(mutex_);
  while (!quit_) {
    // Returns on quit, on a queued name, or after kOverrunCheck with nothing queued; in the last
    // case the housekeeping below still runs.
    wake_.wait_for(lock, kOverrunCheck, [this] { return quit_ || !written_.empty(); });
    if (quit_) break;
    bool reload = false;
    // Drains every queued name even after a match, so a burst of written files causes at most one
    // load.
    while (!written_.empty()) {
      reload = reload || concerns(watched_, written_.front());
      written_.pop_front();
    }
    // The lock is released while loading and reporting, so file_written and status never wait for
    // a load to finish.
    lock.unlock();
    if (reload) load(false);
    cycle_.take_retired();  // freed here, not in the cycle
    report_overruns();
    lock.lock();
  }
}

// Runs on the loader thread, or from start before that thread exists, so latest_ and watched_ are
// touched by one thread at a time without the lock.
void ControllerRuntime::load(bool at_start) {
  ProgramLoad load = load_program(options_.folder, options_.type_folders);
  // The name of the program last handed to the cycle, empty when there is none; it decides between
  // "loaded" and "replaced" below.
  const std::string running = latest_ ? latest_->shape->program : std::string{};
  if (load.program) {
    watched_ = load.files;
  } else {
    // The running version's files still matter, and so do those of the one
    // that failed: the file it lacked may come next.
    watched_.insert(watched_.end(), load.files.begin(), load.files.end());
  }
  if (!load.program) {
    // At start, a MOX.INI that names no program is not a load error: it is reported once and not
    // counted in load_errors_.
    if (at_start && load.nothing_named) {
      report_("no program runs: " + load.error);
      return;
    }
    {
      std::lock_guard lock(mutex_);
      ++load_errors_;
      last_error_ = load.error;
    }
    // For example, with version 2 running, a refused load reports "program refused: ...; <name>
    // version 2 keeps running".
    report_("program refused: " + load.error +
            (latest_ ? "; " + shown_name(running) + " version " + std::to_string(loads_) + " keeps running"
                     : "; no program runs"));
    return;
  }
  // An equal content digest over the scheme, the map and the block type files means nothing that
  // matters changed, so the running program and its state stay as they are.
  if (latest_ && latest_->content_digest == load.program->content_digest) return;
  // State is matched from the previous program to the new one before the handover; the first
  // program starts with an empty transfer.
  StateTransfer transfer = latest_ ? match_state(*latest_, *load.program) : StateTransfer{};
  const std::string name = load.program->shape->program;
  // latest_ keeps only a pointer, because ownership moves to the cycle in hand_over below.
  latest_ = load.program.get();
  std::uint32_t version = 0;
  {
    std::lock_guard lock(mutex_);
    version = ++loads_;
  }
  cycle_.hand_over(std::move(load.program), std::move(transfer), version);
  report_("program " + shown_name(name) + (running.empty() ? " loaded" : " replaced") + " (version " +
          std::to_string(version) + ")");
}

// Reports only the overruns since the previous report, so each overrun is announced once.
void ControllerRuntime::report_overruns() {
  const CycleReport cycle = cycle_.report();
  const std::uint64_t overruns = cycle.statistics.overruns;
  if (overruns == overruns_reported_) return;
  report_(std::to_string(overruns - overruns_reported_) + " cycle overrun(s) in the last second; longest cycle " +
          std::to_string(microseconds(cycle.statistics.max_work_ns)) + " us, period " +
          std::to_string(microseconds(options_.cycle.period_ns)) + " us");
  overruns_reported_ = overruns;
}

ControllerStatus ControllerRuntime::status() const {
  const CycleReport cycle = cycle_.report();
  ControllerStatus status;
  // A cycle without a program reads no_program whatever its running flag says.
  status.state = !cycle.has_program ? ProgramState::no_program
                 : cycle.running    ? ProgramState::running
                                    : ProgramState::stopped;
  if (cycle.shape) status.program = cycle.shape->program;
  status.version = cycle.version;
  status.file_digest = cycle.digest;
  status.cycles = cycle.statistics.cycles;
  status.period_us = microseconds(options_.cycle.period_ns);
  status.last_cycle_us = microseconds(cycle.statistics.last_work_ns);
  status.max_cycle_us = microseconds(cycle.statistics.max_work_ns);
  status.mean_cycle_us = microseconds(cycle.statistics.mean_work_ns());
  status.overruns = cycle.statistics.overruns;
  // Only the load error fields are shared with the loader; the cycle figures come from
  // cycle_.report() outside this lock.
  std::lock_guard lock(mutex_);
  status.load_errors = load_errors_;
  status.last_error = last_error_;
  return status;
}

// Empty names lists every input, then every output, then every temp. Otherwise each name is looked
// up in inputs, then outputs, then temps, and the first table holding it wins. Unknown names add
// nothing, so the result may be shorter than names.
std::vector<ItemValue> ControllerRuntime::values(const std::vector<std::string>& names) const {
  std::vector<ItemValue> result;
  image_.read([&](const ProgramShape* shape, const PublishedValues& values) {
    if (!shape) return;
    if (names.empty()) {
      add_items(ItemTable::input, shape->inputs, values.inputs, nullptr, result);
      add_items(ItemTable::output, shape->outputs, values.outputs, nullptr, result);
      add_items(ItemTable::temp, shape->temps, values.temps, nullptr, result);
      return;
    }
    for (const std::string& name : names) {
      const std::size_t before = result.size();
      add_items(ItemTable::input, shape->inputs, values.inputs, &name, result);
      if (result.size() == before) add_items(ItemTable::output, shape->outputs, values.outputs, &name, result);
      if (result.size() == before) add_items(ItemTable::temp, shape->temps, values.temps, &name, result);
    }
  });
  return result;
}

// values.pins is one flat list in block order. at walks it alongside the per-block types, so a
// block's pins follow all pins of the blocks before it. A pin without a type gets an empty
// PinValue but still uses its slot.
std::vector<std::vector<PinValue>> ControllerRuntime::pin_values() const {
  std::vector<std::vector<PinValue>> result;
  image_.read([&](const ProgramShape* shape, const PublishedValues& values) {
    if (!shape) return;
    std::size_t at = 0;
    for (const std::vector<std::optional<IoType>>& types : shape->block_pins) {
      std::vector<PinValue>& pins = result.emplace_back();
      for (const std::optional<IoType>& type : types) {
        const double value = at < values.pins.size() ? values.pins[at] : 0.0;
        ++at;
        if (type) {
          pins.push_back({type_name(*type), value_text(*type, value)});
        } else {
          pins.emplace_back();
        }
      }
    }
  });
  return result;
}

// The type is looked up inside read and the text is parsed outside it. A false from write_input is
// reported as unknown_input.
ForceResult ControllerRuntime::force(std::string_view name, std::string_view text) {
  std::optional<IoType> type;
  bool has_program = false;
  bool found = false;
  image_.read([&](const ProgramShape* shape, const PublishedValues&) {
    if (!shape) return;
    has_program = true;
    // The loop does not stop at the first match, so with duplicate names the last input's type is
    // used.
    for (const ShapeItem& input : shape->inputs) {
      if (input.name != name) continue;
      found = true;
      type = input.type;
    }
  });
  if (!has_program) return ForceResult::no_program;
  if (!found) return ForceResult::unknown_input;
  // An input of a type without a value takes anything and keeps nothing.
  if (!type) return ForceResult::ok;
  const std::optional<double> value = read_value_text(*type, text);
  if (!value) return ForceResult::bad_value;
  return image_.write_input(name, *value) ? ForceResult::ok : ForceResult::unknown_input;
}

void ControllerRuntime::run(bool running) {
  // Only a change is logged; run(true) on a running cycle is still passed on but reports nothing.
  const bool was = cycle_.report().running;
  cycle_.run(running);
  if (was != running) report_(running ? "program started" : "program stopped, outputs at 0/FALSE");
}

}  // namespace zelta::sender
