// SPDX-License-Identifier: Apache-2.0
// The router on small sheets whose routes are worked out by hand.
#include "editor/view/router.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace zelta::view {
namespace {

struct Rect {
  int x0, y0, x1, y1;
};

Link make_link(Cell sink, Cell source, std::uint16_t id) {
  Link link;
  link.sink = sink;
  link.source = source;
  link.source_id = id;
  return link;
}

std::unique_ptr<Router> sheet(const std::vector<Rect>& blocked) {
  auto router = std::make_unique<Router>();
  router->clear();
  for (const Rect& r : blocked) router->block(r.x0, r.y0, r.x1, r.y1);
  return router;
}

// Follows a move list from the sink; the cell it ends on.
Cell walk(const Link& link) {
  int x = link.sink.x;
  int y = link.sink.y;
  for (std::uint8_t m : link.moves) {
    switch (m & 0x0F) {
      case kUp: --y; break;
      case kRight: ++x; break;
      case kDown: ++y; break;
      case kLeft: --x; break;
      default: break;
    }
  }
  return Cell{static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y)};
}

struct OneLinkCase {
  const char* name;
  std::vector<Rect> blocked;
  Cell sink;
  Cell source;
  int routed;
  int relaxed;
  std::vector<std::uint8_t> moves;
};

class OneLink : public testing::TestWithParam<OneLinkCase> {};

TEST_P(OneLink, GivesTheHandWorkedMoves) {
  const OneLinkCase& c = GetParam();
  auto router = sheet(c.blocked);
  std::vector<Link> links{make_link(c.sink, c.source, 0x0101)};
  router->route_all(links);
  EXPECT_EQ(links[0].routed, c.routed);
  EXPECT_EQ(links[0].relaxed, c.relaxed);
  EXPECT_EQ(links[0].moves, c.moves);
  if (c.routed == 1) {
    EXPECT_EQ(walk(links[0]), c.source);
    EXPECT_EQ(router->owner_at(c.source.x, c.source.y), 0x0101);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Routes, OneLink,
    testing::Values(
        // Left all the way; the sink cell allows only leaving to the left.
        OneLinkCase{"straight", {}, {10, 10}, {5, 10}, 1, 0, {0x78, 0x28, 0x28, 0x28, 0x28}},
        // Left to the source column, then up; after the corner the exit back
        // is the one opposite to the direction held before the turn.
        OneLinkCase{"corner", {}, {10, 10}, {5, 5}, 1, 0, {0x78, 0x28, 0x28, 0x28, 0x28, 0x21, 0x21, 0x41, 0x41, 0x41}},
        // A block in the way: the step into it is undone and the route turns
        // up one column before it.
        OneLinkCase{"around a block",
                    {{6, 9, 8, 11}},
                    {12, 10},
                    {2, 5},
                    1,
                    0,
                    {0x78, 0x28, 0x28, 0xA1, 0x21, 0x41, 0x41, 0x41, 0x48, 0x48, 0x28, 0x28, 0x28, 0x28, 0x28}},
        // A wall left of the column that the route climbs: every path toward
        // the source fails, the relaxed attempt runs on past the source's row
        // and comes down to it.
        OneLinkCase{"only when relaxed",
                    {{4, 5, 4, 20}},
                    {10, 10},
                    {2, 5},
                    1,
                    1,
                    {0x78, 0x28, 0x28, 0x28, 0x28, 0xA1, 0x21, 0x41, 0x41, 0x41, 0xC1, 0x48, 0x48, 0x28, 0x24}},
        // The source lies to the right of the sink, which may be left only
        // to the left: no route in either attempt.
        OneLinkCase{"source right of the sink", {}, {10, 5}, {20, 5}, 0, 1, {}},
        // The same row with a block between: no attempt may turn.
        OneLinkCase{"blocked on its own row", {{7, 10, 7, 10}}, {10, 10}, {5, 10}, 0, 1, {}}),
    [](const testing::TestParamInfo<OneLinkCase>& info) {
      std::string name = info.param.name;
      for (char& ch : name)
        if (ch == ' ') ch = '_';
      return name;
    });

// A built-in block at (10, 2), 3 cells wide and 2 high, feeding its output
// (13, 3) back to its input (9, 3): no plain attempt can leave the sink
// towards the source, so the link goes round the block.
struct AroundCase {
  const char* name;
  std::vector<Rect> blocked;   // besides the block itself
  std::vector<Rect> vertical;  // cells an earlier route runs through up and down
  int routed;
  std::vector<std::uint8_t> moves;
};

class RoundItsOwnBlock : public testing::TestWithParam<AroundCase> {};

TEST_P(RoundItsOwnBlock, GivesTheHandWorkedMoves) {
  const AroundCase& c = GetParam();
  std::vector<Rect> blocked = c.blocked;
  blocked.push_back({9, 2, 13, 3});
  auto router = sheet(blocked);
  for (const Rect& r : c.vertical)
    for (int x = r.x0; x <= r.x1; ++x)
      for (int y = r.y0; y <= r.y1; ++y) router->set_direction(x, y, kExitUp | kExitDown);
  Link link = make_link({9, 3}, {13, 3}, 0x0101);
  link.own_block = true;
  std::vector<Link> links{link};
  router->route_all(links);
  EXPECT_EQ(links[0].routed, c.routed);
  EXPECT_EQ(links[0].moves, c.moves);
  if (c.routed == 1) {
    EXPECT_EQ(walk(links[0]), (Cell{13, 3}));
    EXPECT_EQ(router->owner_at(13, 3), 0x0101);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Loops, RoundItsOwnBlock,
    testing::Values(
        // Out of the sink, down to the row under the block, right past the
        // source column, up and into the source from the right.
        AroundCase{"below", {}, {}, 1, {0x78, 0x04, 0x02, 0x02, 0x02, 0x02, 0x02, 0x02, 0x01, 0x08}},
        // Another element right under the block: the next row down.
        AroundCase{"row under it taken",
                   {{9, 4, 13, 4}},
                   {},
                   1,
                   {0x78, 0x04, 0x04, 0x02, 0x02, 0x02, 0x02, 0x02, 0x02, 0x01, 0x01, 0x08}},
        // Routes running up and down beside both pins: the loop crosses
        // them rather than turn onto them.
        AroundCase{"crossing routes beside the pins",
                   {},
                   {{8, 0, 8, 20}, {14, 0, 14, 20}},
                   1,
                   {0x78, 0x58, 0x04, 0x02, 0x52, 0x02, 0x02, 0x02, 0x02, 0x02, 0x52, 0x01, 0x08, 0x58}},
        // Nothing free for 16 rows below: over the block, whose own row
        // above holds its type text.
        AroundCase{"above when nothing below",
                   {{0, 4, 40, 19}},
                   {},
                   1,
                   {0x78, 0x01, 0x01, 0x02, 0x02, 0x02, 0x02, 0x02, 0x02, 0x04, 0x04, 0x08}},
        AroundCase{"walled in", {{0, 4, 40, 19}, {0, 0, 40, 1}}, {}, 0, {}}),
    [](const testing::TestParamInfo<AroundCase>& info) {
      std::string name = info.param.name;
      for (char& ch : name)
        if (ch == ' ') ch = '_';
      return name;
    });

TEST(Router, ALoopRoundItsBlockMarksItsCellsAsARoute) {
  auto router = sheet({{9, 2, 13, 3}});
  Link link = make_link({9, 3}, {13, 3}, 0x0101);
  link.own_block = true;
  std::vector<Link> links{link};
  router->route_all(links);
  ASSERT_EQ(links[0].routed, 1);
  // Corners are closed, straight runs keep their crossing open.
  EXPECT_EQ(router->direction_at(8, 3), kCellBlocked);
  EXPECT_EQ(router->direction_at(8, 4), kCellBlocked);
  EXPECT_EQ(router->direction_at(10, 4), kExitLeft | kExitRight);
  EXPECT_EQ(router->direction_at(14, 4), kCellBlocked);
  EXPECT_EQ(router->direction_at(14, 3), kCellBlocked);
  for (const Cell c : {Cell{8, 3}, Cell{8, 4}, Cell{11, 4}, Cell{14, 4}, Cell{14, 3}})
    EXPECT_EQ(router->owner_at(c.x, c.y), 0x0101) << int(c.x) << "," << int(c.y);
  // A link from the same output that comes later joins the loop.
  std::vector<Link> more{make_link({30, 3}, {13, 3}, 0x0101)};
  router->route_all(more);
  EXPECT_EQ(more[0].routed, 1);
  EXPECT_EQ(more[0].moves.back(), kJunction);
}

TEST(Router, ALoopEndsOnAnEarlierRouteOfItsSource) {
  // The link to a scheme output on the right was routed first and ends on
  // the source from the cell right of it.
  auto router = sheet({{9, 2, 13, 3}});
  Link out = make_link({30, 2}, {13, 3}, 0x0101);
  Link back = make_link({9, 3}, {13, 3}, 0x0101);
  back.own_block = true;
  std::vector<Link> links{out, back};
  router->route_all(links);
  ASSERT_EQ(links[0].routed, 1);
  EXPECT_EQ(walk(links[0]), (Cell{13, 3}));
  ASSERT_EQ(links[1].routed, 1);
  EXPECT_EQ(links[1].moves,
            (std::vector<std::uint8_t>{0x78, 0x04, 0x02, 0x02, 0x02, 0x02, 0x02, 0x02, 0x01, kJunction}));
  EXPECT_EQ(walk(links[1]), (Cell{14, 3}));
}

TEST(Router, ALoopThatFindsNoRoomLeavesTheMapsAsTheyWere) {
  auto router = sheet({{9, 2, 13, 3}, {0, 4, 40, 19}, {0, 0, 40, 1}});
  router->set_direction(9, 3, 0x70);
  auto before = std::make_unique<Router>(*router);
  Link link = make_link({9, 3}, {13, 3}, 0x0101);
  link.own_block = true;
  router->route_around(link);
  EXPECT_EQ(link.routed, 0);
  EXPECT_TRUE(link.moves.empty());
  EXPECT_EQ(link.current, link.sink);
  EXPECT_TRUE(router->same_maps(*before));
}

TEST(Router, SecondLinkFromTheSamePinEndsOnAJunctionDot) {
  auto router = sheet({});
  std::vector<Link> links{make_link({10, 8}, {2, 5}, 0x0103), make_link({10, 10}, {2, 5}, 0x0103)};
  router->route_all(links);
  EXPECT_EQ(links[0].moves,
            (std::vector<std::uint8_t>{0x78, 0x28, 0x28, 0x28, 0x28, 0x28, 0x28, 0x28, 0x21, 0x21, 0x41}));
  // The second climbs the source column and stops on the first's corner.
  EXPECT_EQ(links[1].routed, 1);
  EXPECT_EQ(links[1].moves,
            (std::vector<std::uint8_t>{0x78, 0x28, 0x28, 0x28, 0x28, 0x28, 0x28, 0x28, 0x21, 0x21, kJunction}));
  EXPECT_EQ(walk(links[1]), (Cell{2, 8}));
  EXPECT_EQ(router->direction_at(2, 8), kCellBlocked);
}

TEST(Router, LinksOfAnotherSourceDoNotJoin) {
  auto router = sheet({});
  std::vector<Link> links{make_link({10, 8}, {2, 5}, 0x0103), make_link({10, 10}, {2, 5}, 0x0104)};
  router->route_all(links);
  for (std::uint8_t m : links[1].moves) EXPECT_NE(m & 0x0F, kJunction);
  EXPECT_EQ(walk(links[1]), (Cell{2, 5}));
  // The pin cell is owned by the last route that reached it.
  EXPECT_EQ(router->owner_at(2, 5), 0x0104);
}

TEST(Router, ALinkReachingItsPinOwnedByItsNetAddsAJunctionThere) {
  auto router = sheet({});
  router->set_owner(2, 5, 0x0201);
  Link link = make_link({6, 5}, {2, 5}, 0x0201);
  router->route(link);
  EXPECT_EQ(link.routed, 1);
  EXPECT_EQ(link.moves, (std::vector<std::uint8_t>{0x08, 0x28, 0x28, 0x28, kJunction}));
}

TEST(Router, SinkCellsAreOpenOnlyToTheLeftAndBordersOutward) {
  auto router = sheet({});
  EXPECT_EQ(router->direction_at(0, 0), kExitLeft | kExitUp);
  EXPECT_EQ(router->direction_at(255, 100), kExitRight);
  EXPECT_EQ(router->direction_at(100, 255), kExitDown);
  std::vector<Link> links{make_link({30, 30}, {50, 30}, 1)};
  router->route_all(links);
  EXPECT_EQ(router->direction_at(30, 30), 0x70);
}

TEST(Router, AFailedAttemptLeavesTheMapsAsTheyWere) {
  // The source sits inside a ring: every path toward it dies at the ring, and
  // the search over the open square runs out of iterations.
  auto router = sheet({{4, 4, 6, 4}, {4, 6, 6, 6}, {4, 5, 4, 5}, {6, 5, 6, 5}});
  Link other = make_link({60, 60}, {20, 60}, 7);
  router->route(other);  // an earlier route whose marks must survive
  ASSERT_EQ(other.routed, 1);
  router->set_direction(40, 40, 0x70);
  auto before = std::make_unique<Router>(*router);
  Link link = make_link({40, 40}, {5, 5}, 9);
  router->route(link);
  EXPECT_EQ(link.routed, 0);
  EXPECT_EQ(router->last_iterations(), Router::kIterationLimit);
  EXPECT_TRUE(link.moves.empty());
  EXPECT_EQ(link.current, link.sink);
  EXPECT_TRUE(router->same_maps(*before));
  // Relaxed, the search runs past the ring and back into its own route,
  // which is no net of its source: still no route, nothing left behind.
  link.relaxed = 1;
  router->route(link);
  EXPECT_EQ(link.routed, 0);
  EXPECT_TRUE(link.moves.empty());
  EXPECT_TRUE(router->same_maps(*before));
}

TEST(Router, ASinkOnTheLeftBorderNeverLeavesTheGrid) {
  auto router = sheet({});
  std::vector<Link> links{make_link({0, 5}, {3, 2}, 4)};
  router->route_all(links);
  EXPECT_EQ(links[0].routed, 0);
  EXPECT_TRUE(links[0].moves.empty());
}

TEST(Router, SameSheetGivesTheSameMoves) {
  std::vector<Link> first;
  std::vector<Link> second;
  for (auto* links : {&first, &second}) {
    auto router = sheet({{20, 10, 24, 14}, {30, 2, 33, 40}});
    for (int i = 0; i < 12; ++i)
      links->push_back(make_link({static_cast<std::uint8_t>(40 + i), static_cast<std::uint8_t>(3 + 3 * i)},
                                 {static_cast<std::uint8_t>(5 + i % 3), static_cast<std::uint8_t>(30 - i)},
                                 static_cast<std::uint16_t>(1 + i % 3)));
    router->route_all(*links);
  }
  for (std::size_t i = 0; i < first.size(); ++i) {
    EXPECT_EQ(first[i].moves, second[i].moves);
    EXPECT_EQ(first[i].routed, second[i].routed);
  }
}

}  // namespace
}  // namespace zelta::view
