// The docking rule without a window: where aligned controls go, what each
// needs at least, and how much room a right-aligned one could take.
#include "platform/common/docking.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace {

using platform::TAlign;
using platform::docking::Item;
using platform::docking::Rect;
using platform::docking::Size;

// The main window's arrangement: the left pane (with a minimum), the right
// pane (given 133, squeezable to 50), the splitter on its left edge, and the
// status line along the bottom.
std::vector<Item> main_window() {
  return {
      {TAlign::alClient, {0, 0}, {120, 60}},
      {TAlign::alRight, {133, 0}, {50, 0}},
      {TAlign::alRight, {3, 0}, {3, 0}},
      {TAlign::alBottom, {0, 20}, {0, 20}},
  };
}

TEST(Docking, LeastOfAControl) {
  const struct {
    const char* name;
    TAlign align;
    Size given;
    Size minimum;
    Size inner;
    Size least;
  } rows[] = {
      {"right-aligned without a minimum keeps its width",
       TAlign::alRight,
       {133, 40},
       {-1, -1},
       {0, 0},
       {133, 0}},
      {"top-aligned without a minimum keeps its height",
       TAlign::alTop,
       {200, 28},
       {-1, -1},
       {0, 0},
       {0, 28}},
      {"bottom-aligned likewise", TAlign::alBottom, {200, 20}, {-1, -1}, {0, 0}, {0, 20}},
      {"client control without a minimum needs nothing",
       TAlign::alClient,
       {300, 200},
       {-1, -1},
       {0, 0},
       {0, 0}},
      {"a minimum lets a docked control give way",
       TAlign::alRight,
       {133, 40},
       {50, -1},
       {0, 0},
       {50, 0}},
      {"a minimum of 0 is a minimum", TAlign::alTop, {200, 28}, {-1, 0}, {0, 0}, {0, 0}},
      {"its children need more than its minimum",
       TAlign::alRight,
       {133, 40},
       {50, 10},
       {77, 30},
       {77, 30}},
      {"its children need more than its width",
       TAlign::alTop,
       {10, 28},
       {-1, -1},
       {155, 24},
       {155, 28}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(platform::docking::least_of(row.align, row.given, row.minimum, row.inner), row.least);
  }
}

TEST(Docking, PlacesAndGivesWayDownToTheMinimums) {
  const struct {
    const char* name;
    Size area;
    Rect left_pane;
    Rect right_pane;
    Rect splitter;
    Rect status;
    int right_room;
  } rows[] = {
      {"as designed",
       {497, 288},
       {0, 0, 361, 268},
       {364, 0, 133, 268},
       {361, 0, 3, 268},
       {0, 268, 497, 20},
       374},
      {"wider: the right pane keeps its width",
       {800, 400},
       {0, 0, 664, 380},
       {667, 0, 133, 380},
       {664, 0, 3, 380},
       {0, 380, 800, 20},
       677},
      {"narrow: the right pane gives way to the left pane's minimum",
       {250, 288},
       {0, 0, 120, 268},
       {123, 0, 127, 268},
       {120, 0, 3, 268},
       {0, 268, 250, 20},
       127},
      {"at the least area",
       {173, 80},
       {0, 0, 120, 60},
       {123, 0, 50, 60},
       {120, 0, 3, 60},
       {0, 60, 173, 20},
       50},
      {"below it: each docked control keeps its least, the left pane what is left",
       {100, 30},
       {0, 0, 47, 10},
       {50, 0, 50, 10},
       {47, 0, 3, 10},
       {0, 10, 100, 20},
       50},
      {"no room at all", {0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, 50},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const auto placed =
        platform::docking::place(main_window(), {0, 0, row.area.width, row.area.height});
    ASSERT_EQ(placed.rects.size(), 4u);
    EXPECT_EQ(placed.rects[0], row.left_pane);
    EXPECT_EQ(placed.rects[1], row.right_pane);
    EXPECT_EQ(placed.rects[2], row.splitter);
    EXPECT_EQ(placed.rects[3], row.status);
    EXPECT_EQ(placed.room[1], row.right_room);
    EXPECT_EQ(placed.room[0], 0);
  }
  EXPECT_EQ(platform::docking::least_area(main_window()), (Size{173, 80}));
}

// The compare window's shape: a bar along the top holding a check box and a
// button, the list under it; and the area's origin away from 0.
TEST(Docking, TopAndBottomGiveWayToTheBandAndTheOriginCounts) {
  const std::vector<Item> items = {
      {TAlign::alTop, {0, 28}, {180, 28}},
      {TAlign::alBottom, {0, 40}, {0, 10}},
      {TAlign::alClient, {0, 0}, {0, 80}},
      {TAlign::alNone, {16, 16}, {0, 0}},
  };
  EXPECT_EQ(platform::docking::least_area(items), (Size{180, 118}));
  const auto roomy = platform::docking::place(items, {5, 7, 300, 300});
  EXPECT_EQ(roomy.rects[0], (Rect{5, 7, 300, 28}));
  EXPECT_EQ(roomy.rects[1], (Rect{5, 267, 300, 40}));
  EXPECT_EQ(roomy.rects[2], (Rect{5, 35, 300, 232}));
  EXPECT_EQ(roomy.rects[3], (Rect{0, 0, 16, 16}));  // unaligned: at the origin, its own size
  EXPECT_EQ(roomy.room[1], 192);
  // The bottom control gives way first, down to its least height.
  const auto tight = platform::docking::place(items, {0, 0, 180, 130});
  EXPECT_EQ(tight.rects[1], (Rect{0, 108, 180, 22}));
  EXPECT_EQ(tight.rects[2], (Rect{0, 28, 180, 80}));
}

}  // namespace
