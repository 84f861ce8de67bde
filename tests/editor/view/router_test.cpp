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
        OneLinkCase{"corner",
                    {},
                    {10, 10},
                    {5, 5},
                    1,
                    0,
                    {0x78, 0x28, 0x28, 0x28, 0x28, 0x21, 0x21, 0x41, 0x41, 0x41}},
        // A block in the way: the step into it is undone and the route turns
        // up one column before it.
        OneLinkCase{"around a block",
                    {{6, 9, 8, 11}},
                    {12, 10},
                    {2, 5},
                    1,
                    0,
                    {0x78, 0x28, 0x28, 0xA1, 0x21, 0x41, 0x41, 0x41, 0x48, 0x48, 0x28, 0x28, 0x28, 0x28,
                     0x28}},
        // A wall left of the column that the route climbs: every path toward
        // the source fails, the relaxed attempt runs on past the source's row
        // and comes down to it.
        OneLinkCase{"only when relaxed",
                    {{4, 5, 4, 20}},
                    {10, 10},
                    {2, 5},
                    1,
                    1,
                    {0x78, 0x28, 0x28, 0x28, 0x28, 0xA1, 0x21, 0x41, 0x41, 0x41, 0xC1, 0x48, 0x48, 0x28,
                     0x24}},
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
