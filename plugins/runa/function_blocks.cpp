// SPDX-License-Identifier: Apache-2.0
#include "plugins/runa/function_blocks.h"

#include "library/standard_blocks.h"

namespace zelta::runa {

namespace {

// The pins of every kind, from the shared table of the standard blocks, whose
// order is the order of the kinds.
const std::array<BlockLayout, kBlockKindCount>& layouts() {
  // The table is built on the first call; indexing `blocks` by k requires the standard table to
  // list at least kBlockKindCount blocks in BlockKind order.
  static const std::array<BlockLayout, kBlockKindCount> table = [] {
    std::array<BlockLayout, kBlockKindCount> built{};
    const auto blocks = library::standard_blocks();
    auto pins = [](const std::vector<library::BlockPin>& from) {
      std::vector<PinSpec> to;
      // Dereferencing the result requires every pin type of the standard blocks to have a value
      // type.
      for (const library::BlockPin& pin : from) to.push_back({pin.name, *value_type_of(pin.type)});
      return to;
    };
    for (std::size_t k = 0; k < built.size(); ++k) {
      built[k] = {static_cast<BlockKind>(k), blocks[k].type_name, pins(blocks[k].inputs), pins(blocks[k].outputs)};
    }
    return built;
  }();
  return table;
}

// Blocks store BOOL true as -1, except SR and RS; readers such as in_bool take any non-zero as
// true.
constexpr std::int32_t kTrue = -1;
constexpr std::int32_t kFalse = 0;

std::int32_t truth(bool value) { return value ? kTrue : kFalse; }

// Named views of a block's cells, so each kind reads like its description.
struct Pins {
  FunctionBlock& block;
  Cells& cells;

  bool in_bool(int pin) const { return cells.bools[block.in[pin]] != 0; }
  std::int16_t in_int(int pin) const { return cells.ints[block.in[pin]]; }
  std::uint32_t in_time(int pin) const { return cells.times[block.in[pin]]; }
  std::int32_t& out_bool(int pin) const { return cells.bools[block.out[pin]]; }
  std::int16_t& out_int(int pin) const { return cells.ints[block.out[pin]]; }
  std::uint32_t& out_time(int pin) const { return cells.times[block.out[pin]]; }

  // True when the edge input `memory` rose (fell) since the last cycle; the
  // memory then takes the new value.
  struct Edges {
    bool rising, falling;
  };
  // If the memory held false and `now` is true, this gives rising; the memory then holds true, so
  // a second cycle with true gives neither edge.
  Edges edges(bool now, int memory) const {
    const bool was = block.was[static_cast<std::size_t>(memory)];
    block.was[static_cast<std::size_t>(memory)] = now;
    return {now && !was, !now && was};
  }
};

// PT in ticks of 10 us, timers count milliseconds.
std::uint32_t ticks_to_ms(std::uint32_t ticks) { return ticks / 100; }
// PT is truncated to whole milliseconds on the way in: 250 ticks give 2 ms, and 2 elapsed ms go
// back out as 200 ticks.
std::uint32_t ms_to_ticks(std::uint32_t ms) { return static_cast<std::uint32_t>(std::uint64_t{ms} * 100); }

void set_reset(const Pins& p, bool set_dominant) {
  // Pin 0 sets, pin 1 resets; the stored state is Q1 itself. Q1 is 1, not -1.
  const bool set = p.in_bool(0);
  const bool reset = p.in_bool(1);
  const bool was_set = p.out_bool(0) != 0;
  // When set and reset are both on, SR gives Q1 1 and RS gives 0; when both are off, the previous
  // Q1 is kept.
  const bool q = set_dominant ? (set || (!reset && was_set)) : (!reset && (set || was_set));
  p.out_bool(0) = q ? 1 : 0;
}

void start_timing(FunctionBlock& b, std::uint32_t now_ms) {
  b.timing = true;
  b.start_ms = now_ms;
}

void pulse_timer(const Pins& p, std::uint32_t now_ms) {
  FunctionBlock& b = p.block;
  const bool in = p.in_bool(0);
  const std::uint32_t pt = p.in_time(1);
  const auto edge = p.edges(in, 0);
  // This clears ET only when no pulse is running; during a pulse, the lines below overwrite ET in
  // the same cycle.
  if (edge.falling) p.out_time(1) = 0;
  // A rising edge during a pulse does not restart it, so the pulse always lasts PT from its first
  // edge.
  if (edge.rising && !b.timing) start_timing(b, now_ms);
  if (!b.timing) return;
  const std::uint32_t elapsed = elapsed_ms(b.start_ms, now_ms);
  if (elapsed < ticks_to_ms(pt)) {
    p.out_bool(0) = kTrue;
    p.out_time(1) = ms_to_ticks(elapsed);
    return;
  }
  b.timing = false;
  p.out_bool(0) = kFalse;
  // After the pulse, ET holds PT while IN is still on and 0 once IN is off.
  p.out_time(1) = in ? pt : 0;
}

// The timing of TON and TOF: once PT has elapsed Q becomes `q_when_done`, ET
// holds PT and timing stops; until then Q is the opposite and ET counts.
void delay(const Pins& p, std::uint32_t now_ms, bool q_when_done) {
  FunctionBlock& b = p.block;
  // While no delay runs, Q and ET keep what stop_timing or the last finished cycle left in them.
  if (!b.timing) return;
  const std::uint32_t pt = p.in_time(1);
  const std::uint32_t elapsed = elapsed_ms(b.start_ms, now_ms);
  const bool done = elapsed >= ticks_to_ms(pt);
  p.out_bool(0) = truth(done == q_when_done);
  p.out_time(1) = done ? pt : ms_to_ticks(elapsed);
  if (done) b.timing = false;
}

// An edge that ends the timing at once: Q takes `q`, ET is 0.
void stop_timing(const Pins& p, std::int32_t q) {
  p.out_bool(0) = q;
  p.out_time(1) = 0;
  p.block.timing = false;
}

void on_delay_timer(const Pins& p, std::uint32_t now_ms) {
  const auto edge = p.edges(p.in_bool(0), 0);
  // The delay starts and is checked in the same cycle, so a PT under 100 ticks (0 ms) sets Q true
  // on the rising edge itself.
  if (edge.falling) stop_timing(p, kFalse);
  if (edge.rising && !p.block.timing) start_timing(p.block, now_ms);
  delay(p, now_ms, true);
}

void off_delay_timer(const Pins& p, std::uint32_t now_ms) {
  const auto edge = p.edges(p.in_bool(0), 0);
  if (edge.rising) stop_timing(p, kTrue);
  // A falling edge starts the delay without checking `timing`, unlike TP and TON.
  if (edge.falling) start_timing(p.block, now_ms);
  delay(p, now_ms, false);
}

constexpr std::int16_t kCountMax = 32767;
constexpr std::int16_t kCountMin = -32768;

void count_up(std::int16_t& cv) {
  // Counting saturates: at 32767 another up edge leaves CV where it is instead of wrapping.
  if (cv != kCountMax) ++cv;
}
void count_down(std::int16_t& cv) {
  if (cv != kCountMin) --cv;
}

void up_counter(const Pins& p) {
  const bool rising = p.edges(p.in_bool(0), 0).rising;
  std::int16_t& cv = p.out_int(1);
  // Reset wins over a count edge, but the edge memory has already been updated, so an edge seen
  // during reset is never counted later.
  if (p.in_bool(1)) {
    cv = 0;
  } else if (rising) {
    count_up(cv);
  }
  // Q is compared with PV every cycle, so a change of PV alone can change Q.
  p.out_bool(0) = truth(cv >= p.in_int(2));
}

void down_counter(const Pins& p) {
  const bool rising = p.edges(p.in_bool(0), 0).rising;
  std::int16_t& cv = p.out_int(1);
  if (p.in_bool(1)) {
    cv = p.in_int(2);
  } else if (rising) {
    count_down(cv);
  }
  p.out_bool(0) = truth(cv <= 0);
}

void up_down_counter(const Pins& p) {
  const bool up = p.edges(p.in_bool(0), 0).rising;
  // Both edge memories are updated every cycle, whichever branch runs below.
  const bool down = p.edges(p.in_bool(1), 1).rising;
  std::int16_t& cv = p.out_int(2);
  if (p.in_bool(2)) {
    // Reset on pin 2 wins over load on pin 3, and both win over count edges.
    cv = 0;
  } else if (p.in_bool(3)) {
    cv = p.in_int(4);
  } else if (up && !down) {
    count_up(cv);
  } else if (down && !up) {
    count_down(cv);
  }
  p.out_bool(0) = truth(cv >= p.in_int(4));
  p.out_bool(1) = truth(cv <= 0);
}

}  // namespace

const BlockLayout* find_function_block(std::string_view type_name) {
  for (const BlockLayout& layout : layouts()) {
    // The search compares exact names and returns the first layout that matches.
    if (type_name == layout.type_name) return &layout;
  }
  return nullptr;
}

const BlockLayout& block_layout(BlockKind kind) { return layouts()[static_cast<std::size_t>(kind)]; }

FunctionBlock make_function_block(BlockKind kind, Cells& cells) {
  FunctionBlock block{kind};
  const BlockLayout& layout = block_layout(kind);
  // Each pin gets a new cell of its layout's type, and the block keeps only its index.
  for (std::size_t i = 0; i < layout.inputs.size(); ++i) block.in[i] = cells.add(layout.inputs[i].type).index;
  for (std::size_t i = 0; i < layout.outputs.size(); ++i) block.out[i] = cells.add(layout.outputs[i].type).index;
  return block;
}

void run_function_block(FunctionBlock& block, Cells& cells, std::uint32_t now_ms) {
  const Pins p{block, cells};
  switch (block.kind) {
    case BlockKind::kSR: set_reset(p, true); break;
    case BlockKind::kRS: set_reset(p, false); break;
    case BlockKind::kTP: pulse_timer(p, now_ms); break;
    case BlockKind::kTON: on_delay_timer(p, now_ms); break;
    case BlockKind::kTOF: off_delay_timer(p, now_ms); break;
    case BlockKind::kCTU: up_counter(p); break;
    case BlockKind::kCTD: down_counter(p); break;
    case BlockKind::kCTUD: up_down_counter(p); break;
    // Q is true for a single cycle, since the edge memory already holds the new value on the next
    // one.
    case BlockKind::kFTrig: p.out_bool(0) = truth(p.edges(p.in_bool(0), 0).falling); break;
    case BlockKind::kRTrig: p.out_bool(0) = truth(p.edges(p.in_bool(0), 0).rising); break;
  }
}

std::uint32_t elapsed_ms(std::uint32_t start_ms, std::uint32_t now_ms) {
  // After midnight, a start of 86,399,000 and a now of 1,000 give 1,000 + 86,400,000 − 86,399,000
  // = 2,000 ms.
  if (now_ms >= start_ms) return now_ms - start_ms;
  return now_ms + kMsPerDay - start_ms;
}

}  // namespace zelta::runa
