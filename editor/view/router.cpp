#include "editor/view/router.h"

#include <algorithm>

namespace zelta::view {
namespace {

constexpr std::uint8_t kSinkCell = 0x70;  // only leaving to the left is allowed
constexpr std::uint8_t kMarkVertical = 0x50;
constexpr std::uint8_t kMarkHorizontal = 0xA0;

bool horizontal(std::uint8_t d) { return (d & (kRight | kLeft)) != 0; }
std::uint8_t exit_of(std::uint8_t d) { return static_cast<std::uint8_t>(d << 4); }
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

void Router::block(int x0, int y0, int x1, int y1) {
  x0 = std::max(x0, 0);
  y0 = std::max(y0, 0);
  x1 = std::min(x1, kGrid - 1);
  y1 = std::min(y1, kGrid - 1);
  for (int x = x0; x <= x1; ++x)
    for (int y = y0; y <= y1; ++y) dir_[index(x, y)] = kCellBlocked;
}

void Router::route_all(std::vector<Link>& links) {
  for (const Link& link : links) dir_[index(link.sink.x, link.sink.y)] = kSinkCell;
  for (Link& link : links) {
    link.relaxed = 0;
    route(link);
    if (link.routed == 0) {
      link.relaxed = 1;
      route(link);
    }
  }
}

void Router::route(Link& link) {
  x_ = link.sink.x;
  y_ = link.sink.y;
  target_x_ = link.source.x;
  target_y_ = link.source.y;
  forbidden_ = 0;
  direction_ = kLeft;
  id_ = link.source_id;
  relaxed_ = link.relaxed != 0;
  count_ = 0;
  if (++attempt_ == 0) {
    claimed_by_.fill(0);
    attempt_ = 1;
  }
  link.routed = 0;

  bool joined = false;
  bool gave_up = false;
  for (iterations_ = 0; iterations_ < kIterationLimit; ++iterations_) {
    if (x_ == target_x_ && y_ == target_y_) break;
    const int here = index(x_, y_);
    forbidden_ |= dir_[here];
    if (owner_[here] == id_ && claimed_by_[here] != attempt_) {
      // Reached a route of the same source: end on it with a junction dot.
      saved_[count_] = dir_[here];
      moves_[count_++] = kJunction;
      dir_[here] = kCellBlocked;
      joined = true;
      break;
    }
    if (!step() && !undo()) {
      gave_up = true;
      break;
    }
  }

  if (!joined && !gave_up) {
    if (x_ == target_x_ && y_ == target_y_) {
      const int here = index(x_, y_);
      if (owner_[here] == id_) {
        saved_[count_] = dir_[here];
        moves_[count_++] = kJunction;
      } else {
        owner_[here] = id_;
      }
      joined = true;
    } else {
      while (undo()) {
      }
    }
  }

  link.routed = joined ? 1 : 0;
  link.current = Cell{static_cast<std::uint8_t>(x_), static_cast<std::uint8_t>(y_)};
  link.forbidden = forbidden_;
  link.direction = direction_;
  link.moves.assign(moves_.begin(), moves_.begin() + count_);
}

bool Router::step() {
  // Leaving the grid is never allowed, even from a sink cell on its border.
  const auto allowed = [this](std::uint8_t d) {
    const int nx = x_ + dx(d);
    const int ny = y_ + dy(d);
    return (forbidden_ & exit_of(d)) == 0 && nx >= 0 && nx < kGrid && ny >= 0 && ny < kGrid;
  };
  const auto toward = [this](std::uint8_t d) {
    switch (d) {
      case kUp: return target_y_ < y_;
      case kRight: return target_x_ > x_;
      case kDown: return target_y_ > y_;
      default: return target_x_ < x_;
    }
  };

  std::uint8_t d = 0;
  std::uint8_t mark = 0;
  if (toward(direction_) && allowed(direction_)) {
    d = direction_;
    mark = straight_mark(d);
  } else {
    if (target_x_ < x_ && allowed(kLeft))
      d = kLeft;
    else if (target_x_ > x_ && allowed(kRight))
      d = kRight;
    else if (target_y_ < y_ && allowed(kUp))
      d = kUp;
    else if (target_y_ > y_ && allowed(kDown))
      d = kDown;
    if (d != 0) {
      mark = horizontal(d) != horizontal(direction_) ? kCellBlocked : straight_mark(d);
    } else if (relaxed_ && allowed(direction_)) {
      d = direction_;
      mark = straight_mark(d);
    } else {
      return false;
    }
  }

  const int here = index(x_, y_);
  saved_[count_] = dir_[here];
  moves_[count_++] = static_cast<std::uint8_t>(forbidden_ | d);
  dir_[here] |= mark;
  if (owner_[here] == 0) {
    owner_[here] = id_;
    claimed_by_[here] = attempt_;
  }
  x_ += dx(d);
  y_ += dy(d);
  // The exit back is the one opposite to the direction held before the step.
  forbidden_ = exit_of(opposite(direction_));
  direction_ = d;
  return true;
}

bool Router::undo() {
  if (count_ == 0) return false;
  x_ -= dx(direction_);
  y_ -= dy(direction_);
  forbidden_ = exit_of(direction_);
  const int here = index(x_, y_);
  if (owner_[here] == id_) owner_[here] = 0;
  --count_;
  dir_[here] = saved_[count_];
  forbidden_ |= moves_[count_] & 0xF0;
  direction_ = count_ > 0 ? static_cast<std::uint8_t>(moves_[count_ - 1] & 0x0F) : kLeft;
  return true;
}

}  // namespace zelta::view
