// SPDX-License-Identifier: Apache-2.0
#include "editor/view/router.h"

#include <algorithm>
#include <cstdlib>

namespace zelta::view {
namespace {

// Cell values keep exit flags four bits above the direction bits, as exit_of shows.
constexpr std::uint8_t kSinkCell = 0x70;  // only leaving to the left is allowed
// Straight runs leave these marks in the cells they cross, and a later route picks them up into
// its forbidden exits there.
constexpr std::uint8_t kMarkVertical = 0x50;
constexpr std::uint8_t kMarkHorizontal = 0xA0;
// How far a loop round a block may reach beyond its pins' columns, and how
// many rows below or above them it may run.
constexpr int kAroundReach = 8;
constexpr int kAroundRows = 16;

bool horizontal(std::uint8_t d) { return (d & (kRight | kLeft)) != 0; }
std::uint8_t exit_of(std::uint8_t d) { return static_cast<std::uint8_t>(d << 4); }
// Left, and any value that is not a single direction, give right.
std::uint8_t opposite(std::uint8_t d) {
  switch (d) {
    case kUp: return kDown;
    case kDown: return kUp;
    case kRight: return kLeft;
    default: return kRight;
  }
}
int dx(std::uint8_t d) { return d == kRight ? 1 : d == kLeft ? -1 : 0; }
int dy(std::uint8_t d) { return d == kDown ? 1 : d == kUp ? -1 : 0; }
std::uint8_t straight_mark(std::uint8_t d) { return horizontal(d) ? kMarkHorizontal : kMarkVertical; }

}  // namespace

// Each border cell forbids leaving the grid on its outer side, and corner cells forbid two sides.
void Router::clear() {
  dir_.fill(0);
  owner_.fill(0);
  for (int i = 0; i < kGrid; ++i) {
    dir_[index(0, i)] |= kExitLeft;
    dir_[index(kGrid - 1, i)] |= kExitRight;
    dir_[index(i, 0)] |= kExitUp;
    dir_[index(i, kGrid - 1)] |= kExitDown;
  }
}

// The rectangle is inclusive and clamped to the grid. Its cells are overwritten, border exit flags
// included.
void Router::block(int x0, int y0, int x1, int y1) {
  x0 = std::max(x0, 0);
  y0 = std::max(y0, 0);
  x1 = std::min(x1, kGrid - 1);
  y1 = std::min(y1, kGrid - 1);
  for (int x = x0; x <= x1; ++x)
    for (int y = y0; y <= y1; ++y) dir_[index(x, y)] = kCellBlocked;
}

void Router::route_all(std::vector<Link>& links) {
  // Every sink cell is marked before any route is made, so no path runs through another link's
  // input. Links are routed in list order, and earlier paths take cells first.
  for (const Link& link : links) dir_[index(link.sink.x, link.sink.y)] = kSinkCell;
  for (Link& link : links) {
    // Each link tries the strict search first, then the relaxed one, then, when the link returns
    // to its own block, a loop around it.
    link.relaxed = 0;
    route(link);
    if (link.routed == 0) {
      link.relaxed = 1;
      route(link);
    }
    if (link.routed == 0 && link.own_block) route_around(link);
  }
}

void Router::start(const Link& link) {
  x_ = link.sink.x;
  y_ = link.sink.y;
  target_x_ = link.source.x;
  target_y_ = link.source.y;
  forbidden_ = 0;
  direction_ = kLeft;
  id_ = link.source_id;
  relaxed_ = link.relaxed != 0;
  count_ = 0;
  // The attempt number tags the cells a search claims. When it wraps to 0 the tags are cleared, so
  // stale numbers cannot match a new attempt.
  if (++attempt_ == 0) {
    claimed_by_.fill(0);
    attempt_ = 1;
  }
}

bool Router::reached_net() {
  const int here = index(x_, y_);
  // A cell counts as joining only when it belongs to the same source and was not claimed by this
  // attempt, that is, when it is part of an earlier path of the same net.
  if (owner_[here] != id_ || claimed_by_[here] == attempt_) return false;
  saved_[count_] = dir_[here];
  moves_[count_++] = kJunction;
  // The junction cell is blocked, and its old value is kept in saved_ as undo expects.
  dir_[here] = kCellBlocked;
  return true;
}

void Router::arrive() {
  const int here = index(x_, y_);
  // Arriving on a cell the net already holds records a junction; otherwise the source cell is
  // claimed.
  if (owner_[here] == id_) {
    saved_[count_] = dir_[here];
    moves_[count_++] = kJunction;
  } else {
    owner_[here] = id_;
  }
}

void Router::finish(Link& link, bool routed) {
  link.routed = routed ? 1 : 0;
  link.current = Cell{static_cast<std::uint8_t>(x_), static_cast<std::uint8_t>(y_)};
  link.forbidden = forbidden_;
  link.direction = direction_;
  link.moves.assign(moves_.begin(), moves_.begin() + count_);
}

void Router::route(Link& link) {
  start(link);
  bool joined = false;
  bool gave_up = false;
  // Each turn stops at the source, adds the current cell's exits to the forbidden ones, joins the
  // net when possible, or else steps, backing up when no step fits. Giving up means undo found
  // nothing left, so the move list is already empty.
  for (iterations_ = 0; iterations_ < kIterationLimit; ++iterations_) {
    if (at_target()) break;
    forbidden_ |= dir_[index(x_, y_)];
    if (reached_net()) {
      joined = true;
      break;
    }
    if (!step() && !undo()) {
      gave_up = true;
      break;
    }
  }

  if (!joined && !gave_up) {
    if (at_target()) {
      arrive();
      joined = true;
    } else {
      // When the iteration limit runs out, every move is undone and the link is reported as not
      // routed with no moves.
      while (undo()) {}
    }
  }
  finish(link, joined);
}

void Router::route_around(Link& link) {
  const int sink_x = link.sink.x;
  const int sink_y = link.sink.y;
  const int source_x = link.source.x;
  const int source_y = link.source.y;
  const auto vertical = [](int from, int to) { return Leg{to > from ? kDown : kUp, std::abs(to - from)}; };
  // Loops below are tried before loops above, starting one row past the lower or upper pin.
  for (const int side : {1, -1}) {
    const int edge = side > 0 ? std::max(sink_y, source_y) : std::min(sink_y, source_y);
    for (int distance = 1; distance <= kAroundRows; ++distance) {
      const int row = edge + side * distance;
      // Once a row leaves the grid, rows further out leave it too.
      if (row < 0 || row >= kGrid) break;
      for (int reach = 2; reach <= 2 * kAroundReach; ++reach) {
        // left columns lie left of the sink and reach - left columns right of the source, each
        // between 1 and kAroundReach. For sink (10,5), source (14,5), row 6 and reach 2, left 1:
        // left 1, down 1, right 6, up 1, left 1 ends on (14,5).
        for (int left = std::max(1, reach - kAroundReach); left <= std::min(kAroundReach, reach - 1); ++left) {
          const int from = sink_x - left;
          const int to = source_x + reach - left;
          if (from < 0 || to >= kGrid) continue;
          start(link);
          const std::array<Leg, 5> legs{{{kLeft, left},
                                         vertical(sink_y, row),
                                         {kRight, to - from},
                                         vertical(row, source_y),
                                         {kLeft, reach - left}}};
          if (follow(legs)) {
            finish(link, true);
            return;
          }
          // A loop that does not fit is undone before the next one is tried. When none fits, the
          // link finishes unrouted with no moves.
          while (undo()) {}
        }
      }
    }
  }
  start(link);
  finish(link, false);
}

bool Router::follow(const std::array<Leg, 5>& legs) {
  for (const Leg& leg : legs) {
    for (int i = 0; i < leg.count && !at_target(); ++i) {
      // The loop never turns back on itself, so only the map's exits bind:
      // the exit back held after a turn would forbid a one-cell leg.
      forbidden_ = dir_[index(x_, y_)];
      if (reached_net()) return true;
      if (!allowed(leg.direction)) return false;
      advance(leg.direction);
    }
  }
  // A leg may stop early at the source, but the loop counts only if it ends there.
  if (!at_target()) return false;
  arrive();
  return true;
}

bool Router::allowed(std::uint8_t d) const {
  // Leaving the grid is never allowed, even from a sink cell on its border.
  const int nx = x_ + dx(d);
  const int ny = y_ + dy(d);
  // A move is refused when its exit bit is forbidden in forbidden_ or when it would step off the
  // grid.
  return (forbidden_ & exit_of(d)) == 0 && nx >= 0 && nx < kGrid && ny >= 0 && ny < kGrid;
}

bool Router::step() {
  const auto toward = [this](std::uint8_t d) {
    switch (d) {
      case kUp: return target_y_ < y_;
      case kRight: return target_x_ > x_;
      case kDown: return target_y_ > y_;
      default: return target_x_ < x_;
    }
  };

  std::uint8_t d = 0;
  // Keep the held direction while it still nears the source; otherwise try left, right, up, then
  // down toward it. Only a relaxed search may keep the held direction when it leads away.
  if (toward(direction_) && allowed(direction_))
    d = direction_;
  else if (target_x_ < x_ && allowed(kLeft))
    d = kLeft;
  else if (target_x_ > x_ && allowed(kRight))
    d = kRight;
  else if (target_y_ < y_ && allowed(kUp))
    d = kUp;
  else if (target_y_ > y_ && allowed(kDown))
    d = kDown;
  else if (relaxed_ && allowed(direction_))
    d = direction_;
  else
    return false;
  advance(d);
  return true;
}

void Router::advance(std::uint8_t d) {
  const int here = index(x_, y_);
  // The cell's old value and the move are stored together, with the forbidden exits in the high
  // bits, so undo can restore both.
  saved_[count_] = dir_[here];
  moves_[count_++] = static_cast<std::uint8_t>(forbidden_ | d);
  // A turn between horizontal and vertical blocks its cell; a straight run
  // leaves it open for a crossing.
  dir_[here] |= horizontal(d) != horizontal(direction_) ? kCellBlocked : straight_mark(d);
  // Only cells nobody owns are claimed and tagged with the attempt. Cells of other nets are
  // crossed without changing their owner.
  if (owner_[here] == 0) {
    owner_[here] = id_;
    claimed_by_[here] = attempt_;
  }
  x_ += dx(d);
  y_ += dy(d);
  // The exit back is the one opposite to the direction held before the step.
  forbidden_ = exit_of(opposite(direction_));
  direction_ = d;
}

bool Router::undo() {
  if (count_ == 0) return false;
  x_ -= dx(direction_);
  y_ -= dy(direction_);
  // Forbidding the exit of the move just taken back keeps the search from retrying it from this
  // cell.
  forbidden_ = exit_of(direction_);
  const int here = index(x_, y_);
  if (owner_[here] == id_) owner_[here] = 0;
  --count_;
  dir_[here] = saved_[count_];
  forbidden_ |= moves_[count_] & 0xF0;
  // The held direction becomes that of the previous move, or left at the sink, as start sets it.
  direction_ = count_ > 0 ? static_cast<std::uint8_t>(moves_[count_ - 1] & 0x0F) : kLeft;
  return true;
}

}  // namespace zelta::view
