// SPDX-License-Identifier: Apache-2.0
// One drawable link of a diagram: derived from the connection tables after
// every edit, then laid out on the grid by the router.
#pragma once

#include <cstdint>
#include <vector>

namespace zelta::view {

// Exits of a grid cell, as held in the router's direction map and in a
// link's forbidden set.
inline constexpr std::uint8_t kExitUp = 0x10;
inline constexpr std::uint8_t kExitRight = 0x20;
inline constexpr std::uint8_t kExitDown = 0x40;
inline constexpr std::uint8_t kExitLeft = 0x80;
inline constexpr std::uint8_t kCellBlocked = 0xF0;

// Directions of a move; a move-list entry holds one in its low nibble
// (kJunction for a junction dot) and the forbidden set in its high nibble.
inline constexpr std::uint8_t kUp = 1;
inline constexpr std::uint8_t kRight = 2;
inline constexpr std::uint8_t kDown = 4;
inline constexpr std::uint8_t kLeft = 8;
inline constexpr std::uint8_t kJunction = 0;

struct Cell {
  std::uint8_t x = 0;
  std::uint8_t y = 0;
  friend bool operator==(Cell, Cell) = default;
};

struct Link {
  std::uint8_t relaxed = 0;  // 0 first routing attempt, 1 second
  Cell sink;
  Cell source;
  Cell current;                 // router position
  std::uint8_t forbidden = 0;   // exits not allowed from the current cell
  std::uint16_t source_id = 0;  // equal for every link leaving one pin
  int routed = 0;
  int dragging = 0;
  int free_end = 0;  // 1: the sink end follows the mouse, 0: the source end
  int type_error = 0;
  int mouse_x = 0;
  int mouse_y = 0;
  // The source is an output of the block whose input the sink is: routed
  // round that block when no plain route exists.
  bool own_block = false;
  std::uint8_t direction = kLeft;
  std::vector<std::uint8_t> moves;
};

}  // namespace zelta::view
