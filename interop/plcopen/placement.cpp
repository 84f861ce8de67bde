// SPDX-License-Identifier: Apache-2.0
#include "interop/plcopen/placement.h"

#include <algorithm>

namespace zelta::interop::plcopen {

namespace {

bool overlap(const Box& a, const Box& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

}  // namespace

void separate(std::vector<Box>& boxes) {
  for (std::size_t i = 0; i < boxes.size(); ++i) {
    Box& box = boxes[i];
    box.x = std::clamp(box.x, 0, 255);
    box.y = std::clamp(box.y, 0, 255);
    // Each move goes below the box in the way, so this ends: the box only
    // goes down, and at the last row it stays, overlapping or not.
    for (bool moved = true; moved && box.y < 255;) {
      moved = false;
      for (std::size_t j = 0; j < i; ++j) {
        if (!overlap(box, boxes[j])) continue;
        box.y = std::min(boxes[j].y + boxes[j].h, 255);
        moved = true;
      }
    }
  }
}

}  // namespace zelta::interop::plcopen
