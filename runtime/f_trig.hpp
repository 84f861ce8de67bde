// SPDX-License-Identifier: Apache-2.0
// F_TRIG: Q is true for one step when CLK falls.
#ifndef SH_FB_F_TRIG_HPP
#define SH_FB_F_TRIG_HPP

#include "sh_fb.h"

class F_TRIG {
 public:
  SH_BOOL clk = 0;
  SH_BOOL q = 0;

  int step() {
    q = sh_bool(clk_.update(sh_true(clk)).falling);
    return 1;
  }

 private:
  sh_edge clk_;
};

#endif
