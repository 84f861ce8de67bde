// SPDX-License-Identifier: Apache-2.0
// CTUD: counts rising edges of CU up and of CD down (both at once cancel);
// R clears the count before LD loads PV; QU when the count has reached PV, QD
// when it is 0 or less.
#ifndef SH_FB_CTUD_HPP
#define SH_FB_CTUD_HPP

#include "sh_fb.h"

class CTUD {
 public:
  SH_BOOL cu = 0;
  SH_BOOL cd = 0;
  SH_BOOL r = 0;
  SH_BOOL ld = 0;
  SH_INT pv = 0;
  SH_BOOL qu = 0;
  SH_BOOL qd = 0;
  SH_INT cv = 0;

  int step() {
    const bool up = cu_.update(sh_true(cu)).rising;
    const bool down = cd_.update(sh_true(cd)).rising;
    if (sh_true(r)) {
      count_ = 0;
    } else if (sh_true(ld)) {
      count_ = sh_int16(pv);
    } else if (up && !down) {
      sh_count_up(count_);
    } else if (down && !up) {
      sh_count_down(count_);
    }
    cv = count_;
    qu = sh_bool(count_ >= sh_int16(pv));
    qd = sh_bool(count_ <= 0);
    return 1;
  }

 private:
  sh_edge cu_;
  sh_edge cd_;
  std::int16_t count_ = 0;
};

#endif
