// SPDX-License-Identifier: Apache-2.0
// TOF: Q is true with IN and stays true for PT after IN falls; ET counts up
// to PT.
#ifndef SH_FB_TOF_HPP
#define SH_FB_TOF_HPP

#include "sh_fb.h"

class TOF {
 public:
  SH_BOOL in = 0;
  SH_TIME pt = 0;
  SH_BOOL q = 0;
  SH_TIME et = 0;

  int step() {
    const std::uint32_t now = sh_clock_ms();
    const sh_edge::change edge = in_.update(sh_true(in));
    if (edge.rising) {
      q = -1;
      et = 0;
      timing_.running = false;
    }
    if (edge.falling) timing_.start(now);
    sh_delay(timing_, now, pt, q, et, false);
    return 1;
  }

 private:
  sh_edge in_;
  sh_timing timing_;
};

#endif
