// The transport roads: the shapes a player tells apart, the measures a hairpin and a roundabout
// need, and the shapes a mode's roads must offer between them.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/scenegen/transport_roads.h"

namespace {

using namespace scenegen::transport_roads;

// A side road of 30 m onto an approach of 34 m, 7 m wide.
Route bend() { return {34, 1, 30, 7.0f, 0, 0, 0}; }
Route hairpin() {
  Route r = bend();
  r.hairpin = 11.0f;
  return r;
}
Route roundabout() {
  Route r = bend();
  r.island = 3.5f;
  return r;
}

TEST(TransportRoads, SoundHairpinsAndRoundaboutsPass) {
  EXPECT_EQ(road_fault(bend(), true), "");
  EXPECT_EQ(road_fault(hairpin(), false), "");
  EXPECT_EQ(road_fault(roundabout(), false), "");
  EXPECT_EQ(shapes_of(hairpin(), false), std::vector<std::string>{"hairpin"});
  EXPECT_EQ(shapes_of(roundabout(), false), std::vector<std::string>{"roundabout"});
}

TEST(TransportRoads, FaultyHairpinsAndRoundaboutsAreRefused) {
  struct Case {
    const char* what;
    Route road;
    bool ramp;
    std::string fault;
  };
  std::vector<Case> cases;
  auto with = [](Route r, auto change) {
    change(r);
    return r;
  };
  cases.push_back({"hairpin lanes touching", with(hairpin(), [](Route& r) { r.hairpin = 9.0f; }), false,
                   "the hairpin's lanes are less than 3 m apart"});
  cases.push_back({"no road into the hairpin", with(hairpin(), [](Route& r) { r.run = 15.0f; }), false,
                   "the road into the hairpin is shorter than 8 m"});
  cases.push_back({"a short hairpin lane", with(hairpin(), [](Route& r) { r.approach = 18.0f; }), false,
                   "the hairpin's lane is shorter than 12 m"});
  cases.push_back({"a hairpin on a straight", with(hairpin(), [](Route& r) { r.side = 0; }), false,
                   "a hairpin takes a side road and no other bend"});
  cases.push_back({"blocks in the hairpin", with(hairpin(), [](Route& r) { r.blocks = 2; }), false,
                   "blocks would close the hairpin"});
  cases.push_back({"both at once", with(hairpin(), [](Route& r) { r.island = 3.0f; }), false,
                   "a road has a hairpin or a roundabout, not both"});
  cases.push_back({"a roundabout after an S", with(roundabout(), [](Route& r) { r.dogleg = 16.0f; }), false,
                   "a roundabout takes a single corner"});
  cases.push_back({"cones at a roundabout", with(roundabout(), [](Route& r) { r.cones = 3; }), false,
                   "nothing but the island stands at a roundabout"});
  cases.push_back({"a jump ramp at a roundabout", roundabout(), true,
                   "nothing but the island stands at a roundabout"});
  cases.push_back({"a tiny island", with(roundabout(), [](Route& r) { r.island = 1.0f; }), false,
                   "the roundabout's island is under 2 m in radius"});
  cases.push_back({"no road out of the roundabout", with(roundabout(), [](Route& r) { r.approach = 16.0f; }),
                   false, "the roads in and out of the roundabout are shorter than 8 m"});
  for (const Case& c : cases) EXPECT_EQ(road_fault(c.road, c.ramp), c.fault) << c.what;
}

TEST(TransportRoads, AModeMustOfferEveryWantedShape) {
  Route s_bend = bend();
  s_bend.dogleg = 18.0f;
  Route gate = bend();
  gate.gate = 3.6f;
  Route parked = bend();
  parked.parked = 3;
  std::vector<std::vector<std::string>> roads{shapes_of(s_bend, false), shapes_of(gate, true),
                                               shapes_of(parked, false), shapes_of(hairpin(), false)};
  EXPECT_EQ(missing_shapes(roads), std::vector<std::string>{"roundabout"});
  roads.push_back(shapes_of(roundabout(), false));
  EXPECT_TRUE(missing_shapes(roads).empty());
  // Cones and blocks are shapes too, but do not stand in for a wanted one.
  Route busy = bend();
  busy.cones = 5;
  busy.blocks = 3;
  EXPECT_EQ(missing_shapes({shapes_of(busy, false)}).size(), wanted_shapes().size());
}

}  // namespace
