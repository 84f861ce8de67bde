// SPDX-License-Identifier: Apache-2.0
// The oscillograph's look, one set per user, and the limits of what the
// property pages accept.
#pragma once

#include <cstdint>

namespace zelta::scope {

// Colours as 0x00BBGGRR, the way they are stored.
using Rgb = std::uint32_t;
constexpr Rgb rgb(int r, int g, int b) {
  return static_cast<Rgb>(r) | static_cast<Rgb>(g) << 8 | static_cast<Rgb>(b) << 16;
}
constexpr int red_of(Rgb c) { return static_cast<int>(c & 0xFF); }
constexpr int green_of(Rgb c) { return static_cast<int>(c >> 8 & 0xFF); }
constexpr int blue_of(Rgb c) { return static_cast<int>(c >> 16 & 0xFF); }

enum GridType { kGridNone = 0, kGridLines = 1, kGridBands = 2 };
enum NameAlign { kAlignLeft = 0, kAlignCentre = 1, kAlignRight = 2 };

inline constexpr int kMinTick = 3;
inline constexpr int kMaxTick = 20;
inline constexpr int kMinBufferSize = 32;
inline constexpr int kMaxBufferSize = 32767;
inline constexpr int kMinBlockLength = 32;
inline constexpr int kMaxBlockLength = 32767;
inline constexpr int kOversizedBlockLength = 4096;  // what a too-long block length becomes
inline constexpr int kMinHeight = 32;
inline constexpr int kMaxHeight = 256;

// The colours in the order of the colour-purpose list of the general page.
enum ColourPurpose {
  kColourBackground,
  kColourGrid,
  kColourZero,
  kColourLine,
  kColourAlarm,
  kColourName,
  kColourType,
  kColourCursor,
  kColourValue,
  kColourCount
};

struct Settings {
  Rgb background = rgb(255, 255, 255);
  Rgb grid = rgb(221, 221, 221);
  Rgb zero = rgb(128, 128, 128);
  Rgb line = rgb(0, 0, 0);
  Rgb alarm = rgb(255, 0, 0);
  Rgb cursor = rgb(128, 128, 255);
  Rgb name = rgb(0, 0, 221);
  Rgb type = rgb(0, 0, 255);
  Rgb value = rgb(64, 64, 255);
  int colour_select = 0;
  int show_name = 1;
  int show_type = 1;
  int name_align = kAlignRight;
  int grid_type = kGridLines;
  int tick = 5;
  int buffer_size = 32;
  bool dirty = false;

  bool operator==(const Settings&) const = default;
};

// The colour a purpose of the list stands for.
Rgb& colour_for(Settings& settings, int purpose);

int clamp_tick(int tick);
int clamp_buffer_size(int size);
int clamp_block_length(int length);  // above the limit: 4096
int clamp_height(int height);

// What the bound edits do when they lose focus: the edited bound never
// crosses the other one, and equal bounds are pushed one apart.
double upper_after_edit(double upper, double lower);
double lower_after_edit(double lower, double upper);

// The bounds the drawing maps to the channel's height: swapped when upside
// down, one unit either side when equal.
struct Bounds {
  double lower;
  double upper;
};
Bounds drawing_bounds(double lower, double upper);

}  // namespace zelta::scope
