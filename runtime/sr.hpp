// SPDX-License-Identifier: Apache-2.0
// SR: a set-dominant bistable. Q1 is 1 (not -1) while set, as the full
// simulator gives it.
#ifndef SH_FB_SR_HPP
#define SH_FB_SR_HPP

#include "sh_fb.h"

class SR {
 public:
  SH_BOOL s1 = 0;
  SH_BOOL r = 0;
  sh_number q1 = 0;

  int step() {
    set_ = sh_true(s1) || (!sh_true(r) && set_);
    q1 = set_ ? 1 : 0;
    return 1;
  }

 private:
  bool set_ = false;
};

#endif
