// SPDX-License-Identifier: Apache-2.0
// The grid router: lays every link out as horizontal and vertical moves from
// its sink pin's cell to its source pin's cell, around elements and earlier
// routes, by a depth-first search with backtracking over a map of forbidden
// exits. Links leaving the same pin join each other's route with a junction
// dot. Plain C++: both maps are fixed arrays and a routing step allocates
// nothing, so a whole sheet routes well within one frame.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "editor/view/link.h"

namespace zelta::view {

class Router {
 public:
  static constexpr int kGrid = 256;
  static constexpr int kIterationLimit = 10000;

  // Both maps cleared; border cells may not be left outward.
  void clear();
  // Every cell of the rectangle (inclusive, clamped to the grid) fully blocked.
  void block(int x0, int y0, int x1, int y1);
  // Routes every link in order: all sink cells first may only be left to the
  // left, then each link is tried strictly, and relaxed when that fails; a
  // link back into its own block that fails both goes round the block.
  // The maps must have been cleared and blocked before.
  void route_all(std::vector<Link>& links);
  // One attempt for one link with its relaxed flag as set; on failure every
  // map change of the attempt is undone.
  void route(Link& link);
  // A loop round the sink's block: out of the sink to the left, along a row
  // below the block (above it when no row below will do), past the source
  // and into it from the right. The nearest row and the narrowest loop whose
  // every move the maps allow is taken and marked as a route; with none,
  // nothing changes and the link stays unrouted.
  void route_around(Link& link);

  std::uint8_t direction_at(int x, int y) const { return dir_[index(x, y)]; }
  std::uint16_t owner_at(int x, int y) const { return owner_[index(x, y)]; }
  void set_direction(int x, int y, std::uint8_t bits) { dir_[index(x, y)] = bits; }
  void set_owner(int x, int y, std::uint16_t id) { owner_[index(x, y)] = id; }
  bool same_maps(const Router& other) const { return dir_ == other.dir_ && owner_ == other.owner_; }
  // Iterations the last attempt took (the limit when it ran out).
  int last_iterations() const { return iterations_; }

 private:
  // A straight run of a planned route.
  struct Leg {
    std::uint8_t direction;
    int count;
  };

  static int index(int x, int y) { return x * kGrid + y; }
  void start(const Link& link);
  bool at_target() const { return x_ == target_x_ && y_ == target_y_; }
  // On a cell of an earlier route of the same source: ends there with a
  // junction dot.
  bool reached_net();
  // On the source cell: a junction when its net owns it already.
  void arrive();
  void finish(Link& link, bool routed);
  bool allowed(std::uint8_t d) const;
  // Marks the current cell and moves one cell in direction D.
  void advance(std::uint8_t d);
  bool step();
  bool undo();
  // Walks LEGS as far as the maps allow; true when it reached the source or
  // its net.
  bool follow(const std::array<Leg, 5>& legs);

  std::array<std::uint8_t, kGrid * kGrid> dir_{};
  std::array<std::uint16_t, kGrid * kGrid> owner_{};
  // Which attempt gave a cell its owner: a route that runs into its own
  // cells has not reached its net, only itself.
  std::array<std::uint16_t, kGrid * kGrid> claimed_by_{};
  std::uint16_t attempt_ = 0;

  // State of the link being routed; the lists live here so that a step
  // never allocates, and only a finished route is copied to the link.
  int x_ = 0;
  int y_ = 0;
  int target_x_ = 0;
  int target_y_ = 0;
  std::uint8_t forbidden_ = 0;
  std::uint8_t direction_ = kLeft;
  std::uint16_t id_ = 0;
  bool relaxed_ = false;
  int iterations_ = 0;
  int count_ = 0;  // entries in moves_ and saved_ (always equal)
  std::array<std::uint8_t, kIterationLimit + 2> moves_{};
  std::array<std::uint8_t, kIterationLimit + 2> saved_{};
};

}  // namespace zelta::view
