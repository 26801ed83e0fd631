// The parking levels' layouts: the signature that tells two levels apart, each vehicle's table
// playing every kind, the later kinds ending straight in their bay in view of the start, and the
// fence closing the yard.

#include <gtest/gtest.h>

#include <set>

#include "tools/scenegen/parking_layout.h"

namespace {

using namespace scenegen::parking_layout;

Level sample() {
  Level l;
  l.theme = 'T';
  l.route = {{{0, 0}}, {{0, 20}}, {{12, 20}}};
  l.pieces = {{Kind::cone, {2, 5}}, {Kind::block, {-3, 22}, 0, 1.9}};
  return l;
}

TEST(ParkingLayoutSignature, TellsCopiesAndMirrorImagesFromNewLayouts) {
  const Level base = sample();
  Level mirror = base;
  for (Waypoint& w : mirror.route) w.at.x = -w.at.x;
  for (Piece& p : mirror.pieces) p.at.x = -p.at.x;
  Level nudged = base;
  nudged.route[2].at.x += 0.4;  // a little more or less is the same layout to a player
  EXPECT_EQ(layout_signature(base), layout_signature(mirror));
  EXPECT_EQ(layout_signature(base), layout_signature(nudged));

  struct Case {
    const char* what;
    void (*change)(Level&);
  };
  const Case cases[] = {
      {"a longer side street", [](Level& l) { l.route[2].at.x = 16; }},
      {"the corner further on", [](Level& l) { l.route[1].at.z = 24, l.route[2].at.z = 24; }},
      {"another kind", [](Level& l) { l.theme = 'M'; }},
      {"one more cone", [](Level& l) { l.pieces.push_back({Kind::cone, {-2, 8}}); }},
      {"the last leg backwards", [](Level& l) { l.route[2].reverse = true; }},
  };
  for (const Case& c : cases) {
    Level changed = base;
    c.change(changed);
    EXPECT_NE(layout_signature(base), layout_signature(changed)) << c.what;
  }
}

TEST(ParkingLayoutTables, EachVehiclePlaysEveryKindInItsOwnLevels) {
  int differing = 0;
  for (const Vehicle* v : {&kCar, &kBike}) {
    std::set<char> kinds;
    for (int k = 0; k < kLevels; ++k) {
      const Row& row = row_of(*v, k);
      kinds.insert(row.theme);
      EXPECT_STRNE(kind_name(row.theme), "?") << v->scene << " row " << k;
    }
    EXPECT_EQ(static_cast<int>(kinds.size()), kind_count()) << v->scene;
  }
  // The bike's levels are its own, not the car's drawn smaller.
  for (int k = 0; k < kLevels; ++k) {
    const Row& car = row_of(kCar, k);
    const Row& bike = row_of(kBike, k);
    if (car.theme != bike.theme || car.a * 0.74 != bike.a) ++differing;
  }
  EXPECT_GT(differing, kLevels * 3 / 4);
}

// The first row of each of the later kinds, laid out for each vehicle as level 20.
TEST(ParkingLayoutKinds, EndStraightInTheirBayInViewOfTheStartInsideTheFence) {
  for (const Vehicle* v : {&kCar, &kBike})
    for (char theme : {'R', 'A', 'L', 'O', 'D', 'H', 'C'}) {
      const Row* row = nullptr;
      for (int k = 0; k < kLevels && !row; ++k)
        if (row_of(*v, k).theme == theme) row = &row_of(*v, k);
      ASSERT_NE(row, nullptr) << v->scene << " " << theme;
      Level l;
      l.index = 20;
      l.theme = theme;
      l.bay_free = lerp(v->free_first, v->free_last, progress(20));
      l.lane_free = lerp(v->lane_first, v->lane_last, progress(20));
      l.route.push_back({{0, 0}});
      ASSERT_TRUE(build_more(*v, *row, l)) << theme;
      const std::string where = std::string(v->scene) + " " + theme;
      ASSERT_GE(l.route.size(), 3u) << where;
      const P2 last = l.route.back().at, before = l.route[l.route.size() - 2].at;
      EXPECT_GE(length(last - before), approach_distance(*v)) << where;
      EXPECT_DOUBLE_EQ(l.bay.x, last.x) << where;
      EXPECT_DOUBLE_EQ(l.bay.z, last.z) << where;
      EXPECT_FALSE(l.route[1].reverse) << where << ": the start drives off forwards";
      EXPECT_LE(std::fabs(yaw_of(l.bay - P2{0, -6})), 55.0) << where << ": the bay is out of view";
      // The fence: every waypoint and piece inside it.
      const std::size_t before_fence = l.pieces.size();
      place_and_fence(*v, l);
      double x0 = 1e9, x1 = -1e9, z0 = 1e9, z1 = -1e9;
      for (std::size_t k = before_fence; k < l.pieces.size(); ++k) {
        const P2 p = l.pieces[k].at;
        x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), z0 = std::min(z0, p.z), z1 = std::max(z1, p.z);
      }
      ASSERT_GT(l.pieces.size(), before_fence) << where;
      for (const Waypoint& w : l.route) {
        EXPECT_GT(w.at.x, x0) << where;
        EXPECT_LT(w.at.x, x1) << where;
        EXPECT_GT(w.at.z, z0) << where;
        EXPECT_LT(w.at.z, z1) << where;
      }
    }
}

}  // namespace
