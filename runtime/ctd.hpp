// SPDX-License-Identifier: Apache-2.0
// CTD: counts rising edges of CD down to -32768; LD loads PV; Q when the
// count is 0 or less.
#ifndef SH_FB_CTD_HPP
#define SH_FB_CTD_HPP

#include "sh_fb.h"

class CTD {
 public:
  SH_BOOL cd = 0;
  SH_BOOL ld = 0;
  SH_INT pv = 0;
  SH_BOOL q = 0;
  SH_INT cv = 0;

  int step() {
    const bool rising = cd_.update(sh_true(cd)).rising;
    if (sh_true(ld)) {
      count_ = sh_int16(pv);
    } else if (rising) {
      sh_count_down(count_);
    }
    cv = count_;
    q = sh_bool(count_ <= 0);
    return 1;
  }

 private:
  sh_edge cd_;
  std::int16_t count_ = 0;
};

#endif
