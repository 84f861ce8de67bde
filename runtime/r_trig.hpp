// SPDX-License-Identifier: Apache-2.0
// R_TRIG: Q is true for one step when CLK rises.
#ifndef SH_FB_R_TRIG_HPP
#define SH_FB_R_TRIG_HPP

#include "sh_fb.h"

class R_TRIG {
 public:
  SH_BOOL clk = 0;
  SH_BOOL q = 0;

  int step() {
    q = sh_bool(clk_.update(sh_true(clk)).rising);
    return 1;
  }

 private:
  sh_edge clk_;
};

#endif
