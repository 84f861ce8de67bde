// SPDX-License-Identifier: Apache-2.0
// CTU: counts rising edges of CU up to 32767; R clears the count; Q when the
// count has reached PV.
#ifndef SH_FB_CTU_HPP
#define SH_FB_CTU_HPP

#include "sh_fb.h"

class CTU {
 public:
  SH_BOOL cu = 0;
  SH_BOOL r = 0;
  SH_INT pv = 0;
  SH_BOOL q = 0;
  SH_INT cv = 0;

  int step() {
    const bool rising = cu_.update(sh_true(cu)).rising;
    if (sh_true(r)) {
      count_ = 0;
    } else if (rising) {
      sh_count_up(count_);
    }
    cv = count_;
    q = sh_bool(count_ >= sh_int16(pv));
    return 1;
  }

 private:
  sh_edge cu_;
  std::int16_t count_ = 0;
};

#endif
