// SPDX-License-Identifier: Apache-2.0
// TP: a pulse of PT on a rising edge of IN, whatever IN does meanwhile.
#ifndef SH_FB_TP_HPP
#define SH_FB_TP_HPP

#include "sh_fb.h"

class TP {
 public:
  SH_BOOL in = 0;
  SH_TIME pt = 0;
  SH_BOOL q = 0;
  SH_TIME et = 0;

  int step() {
    const std::uint32_t now = sh_clock_ms();
    const bool on = sh_true(in);
    const sh_edge::change edge = in_.update(on);
    if (edge.falling) et = 0;
    if (edge.rising && !timing_.running) timing_.start(now);
    if (!timing_.running) return 1;
    const std::uint32_t preset = sh_uint32(pt);
    const std::uint32_t elapsed = timing_.elapsed(now);
    if (elapsed < sh_ticks_to_ms(preset)) {
      q = -1;
      et = sh_ms_to_ticks(elapsed);
      return 1;
    }
    timing_.running = false;
    q = 0;
    et = on ? preset : 0;
    return 1;
  }

 private:
  sh_edge in_;
  sh_timing timing_;
};

#endif
