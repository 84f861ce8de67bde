// SPDX-License-Identifier: Apache-2.0
// sh_fb.h: what the headers of the standard function blocks (ton.hpp, ctu.hpp
// ...) share: how they read their pins, remember edges, time and count. They
// compute what the full simulator (runa) computes, in the run-time's units:
// TIME pins count INSECOND ticks per second, timers run on sh_clock_ms().
#ifndef SH_FB_H
#define SH_FB_H

#include <cstdint>

#include "sh_plc.h"

// A BOOL pin is true when it is not 0.
inline bool sh_true(double v) { return v != 0; }

// An INT pin as the simulator's 16-bit cell holds it: truncated, wrapped.
inline std::int16_t sh_int16(double v) { return static_cast<std::int16_t>(sh_wrap16(sh_truncate(v))); }

// A TIME pin as an unsigned 32-bit count of ticks: truncated, wrapped.
inline std::uint32_t sh_uint32(double v) {
  return static_cast<std::uint32_t>(static_cast<std::uint64_t>(sh_truncate(v)));
}

inline std::uint64_t sh_ticks_per_second_int() { return static_cast<std::uint64_t>(static_cast<double>(INSECOND)); }

// Timers count whole milliseconds; a preset time is cut down to them.
inline std::uint32_t sh_ticks_to_ms(std::uint32_t ticks) {
  return static_cast<std::uint32_t>(std::uint64_t{ticks} * 1000 / sh_ticks_per_second_int());
}

inline std::uint32_t sh_ms_to_ticks(std::uint32_t ms) {
  return static_cast<std::uint32_t>(std::uint64_t{ms} * sh_ticks_per_second_int() / 1000);
}

// The value an input had at the previous step, for its edges.
struct sh_edge {
  struct change {
    bool rising, falling;
  };
  change update(bool now) {
    const change c{now && !was, !now && was};
    was = now;
    return c;
  }
  bool was = false;
};

// A running timer. The clock wraps around in 32 bits, so the elapsed time is
// the difference modulo 2^32.
struct sh_timing {
  void start(std::uint32_t now_ms) {
    running = true;
    start_ms = now_ms;
  }
  std::uint32_t elapsed(std::uint32_t now_ms) const { return now_ms - start_ms; }
  bool running = false;
  std::uint32_t start_ms = 0;
};

// TON and TOF while timing: once PT has elapsed Q becomes `q_when_done`, ET
// holds PT and timing stops; until then Q is the opposite and ET counts.
inline void sh_delay(sh_timing& timing, std::uint32_t now_ms, double pt, SH_BOOL& q, SH_TIME& et, bool q_when_done) {
  if (!timing.running) return;
  const std::uint32_t preset = sh_uint32(pt);
  const std::uint32_t elapsed = timing.elapsed(now_ms);
  const bool done = elapsed >= sh_ticks_to_ms(preset);
  q = sh_bool(done == q_when_done);
  et = done ? preset : sh_ms_to_ticks(elapsed);
  if (done) timing.running = false;
}

// Counters stop at the ends of INT instead of wrapping.
inline void sh_count_up(std::int16_t& cv) {
  if (cv != INT16_MAX) ++cv;
}
inline void sh_count_down(std::int16_t& cv) {
  if (cv != INT16_MIN) --cv;
}

#endif
