// SPDX-License-Identifier: Apache-2.0
// RS: a reset-dominant bistable. Q1 is 1 (not -1) while set, as the full
// simulator gives it.
#ifndef SH_FB_RS_HPP
#define SH_FB_RS_HPP

#include "sh_fb.h"

class RS {
 public:
  SH_BOOL s = 0;
  SH_BOOL r1 = 0;
  sh_number q1 = 0;

  int step() {
    set_ = !sh_true(r1) && (sh_true(s) || set_);
    q1 = set_ ? 1 : 0;
    return 1;
  }

 private:
  bool set_ = false;
};

#endif
