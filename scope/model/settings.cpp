// SPDX-License-Identifier: Apache-2.0
#include "scope/model/settings.h"

#include <algorithm>

namespace zelta::scope {

// Returns a reference, so assigning through it edits the settings. Any purpose not listed,
// including kColourBackground, kColourCount and negative values, selects the background.
Rgb& colour_for(Settings& settings, int purpose) {
  switch (purpose) {
    case kColourGrid: return settings.grid;
    case kColourZero: return settings.zero;
    case kColourLine: return settings.line;
    case kColourAlarm: return settings.alarm;
    case kColourName: return settings.name;
    case kColourType: return settings.type;
    case kColourCursor: return settings.cursor;
    case kColourValue: return settings.value;
    default: return settings.background;
  }
}

int clamp_tick(int tick) { return std::clamp(tick, kMinTick, kMaxTick); }
int clamp_buffer_size(int size) { return std::clamp(size, kMinBufferSize, kMaxBufferSize); }
int clamp_height(int height) { return std::clamp(height, kMinHeight, kMaxHeight); }

// Lengths below the minimum become 32. Lengths above the maximum become 4096, not 32767.
int clamp_block_length(int length) {
  if (length < kMinBlockLength) return kMinBlockLength;
  return length > kMaxBlockLength ? kOversizedBlockLength : length;
}

// For example, upper 3 with lower 5 is first raised to 5, then pushed to 6.
double upper_after_edit(double upper, double lower) {
  if (upper < lower) upper = lower;
  return upper == lower ? lower + 1 : upper;
}

double lower_after_edit(double lower, double upper) {
  if (lower > upper) lower = upper;
  return lower == upper ? upper - 1 : lower;
}

// For example, (10, 0) gives (0, 10) and (5, 5) gives (4, 6), so the span is never zero.
Bounds drawing_bounds(double lower, double upper) {
  if (upper < lower) std::swap(lower, upper);
  if (upper == lower) return {lower - 1, upper + 1};
  return {lower, upper};
}

}  // namespace zelta::scope
