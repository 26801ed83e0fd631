// The transport roads: the shapes a player tells apart, the measures a hairpin, a roundabout and
// a bridge need, and the shapes a mode's roads must offer between them.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/scenegen/transport_roads.h"

namespace {

using namespace scenegen::transport_roads;

// A side road of 30 m onto an approach of 34 m, 7 m wide.
Route bend() { return {34, 1, 30, 7.0f, 0, 0, 0}; }
// The second lane lies 11 m from the approach, centre to centre, so two 7 m roads leave 11 - 7 = 4
// m between them, above the 3 m minimum.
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
// A bridge 0.8 m high on a long approach.
Route bridge() {
  Route r = bend();
  r.approach = 40;
  r.bridge = 0.8f;
  return r;
}

TEST(TransportRoads, SoundHairpinsAndRoundaboutsPass) {
  EXPECT_EQ(road_fault(bend(), true), "");
  EXPECT_EQ(road_fault(hairpin(), false), "");
  EXPECT_EQ(road_fault(roundabout(), false), "");
  EXPECT_EQ(shapes_of(hairpin(), false), std::vector<std::string>{"hairpin"});
  EXPECT_EQ(shapes_of(roundabout(), false), std::vector<std::string>{"roundabout"});
  EXPECT_EQ(road_fault(bridge(), false), "");
  // The bridge stands on the approach and leaves the corner alone, so the road still counts as a
  // bend, whereas a hairpin or roundabout replaces it. The outer parentheses keep the macro from
  // splitting its arguments at the comma in the braces.
  EXPECT_EQ(shapes_of(bridge(), false), (std::vector<std::string>{"bend", "bridge"}));
  // A bridge after a roundabout, with the ring's room before it.
  Route both = bridge();
  both.island = 3.5f;
  // At 40 m this road is refused, as a case below shows: the ring takes up the start of the
  // approach, so it needs the extra 4 m.
  both.approach = 44;
  EXPECT_EQ(road_fault(both, false), "");
}

TEST(TransportRoads, ABridgeRisesToItsDeckAndComesDownAgain) {
  const Route r = bridge();
  // Distances count from the ramp's foot outwards, and off the bridge the height must be exactly
  // zero.
  EXPECT_EQ(bridge_height(r, kBridgeFrom - 1.0f), 0.0f);
  EXPECT_FLOAT_EQ(bridge_height(r, kBridgeFrom + kBridgeRamp / 2), 0.4f);
  EXPECT_FLOAT_EQ(bridge_height(r, kBridgeFrom + kBridgeRamp + kBridgeDeck / 2), 0.8f);
  // A quarter of a ramp before the far end, the height is 0.8 * 1/4 = 0.2 m.
  EXPECT_FLOAT_EQ(bridge_height(r, kBridgeFrom + bridge_length() - kBridgeRamp / 4), 0.2f);
  EXPECT_EQ(bridge_height(r, kBridgeFrom + bridge_length() + 1.0f), 0.0f);
  EXPECT_EQ(bridge_height(bend(), kBridgeFrom + kBridgeRamp + 1.0f), 0.0f);
  EXPECT_EQ(bridge_width(r), 6.0f);
  Route narrow = r;
  narrow.width = 4.5f;
  // The 7 m road loses 1 m on its bridge; the same cut here would leave 3.5 m, but the width must
  // stay at 4 m.
  EXPECT_EQ(bridge_width(narrow), 4.0f);
}

TEST(TransportRoads, FaultyHairpinsAndRoundaboutsAreRefused) {
  struct Case {
    const char* what;
    Route road;
    bool ramp;
    std::string fault;
  };
  std::vector<Case> cases;
  // Takes the route by value, so each case starts from a fresh, sound road and changes one
  // measure.
  auto with = [](Route r, auto change) {
    change(r);
    return r;
  };
  // 9 - 7 leaves only 2 m between the lanes.
  cases.push_back({"hairpin lanes touching", with(hairpin(), [](Route& r) { r.hairpin = 9.0f; }), false,
                   "the hairpin's lanes are less than 3 m apart"});
  // The side road starts 15 m out and the lane lies at 11 m, which leaves 4 m to drive in.
  cases.push_back({"no road into the hairpin", with(hairpin(), [](Route& r) { r.run = 15.0f; }), false,
                   "the road into the hairpin is shorter than 8 m"});
  cases.push_back({"a short hairpin lane", with(hairpin(), [](Route& r) { r.approach = 18.0f; }), false,
                   "the hairpin's lane is shorter than 12 m"});
  cases.push_back({"a hairpin on a straight", with(hairpin(), [](Route& r) { r.side = 0; }), false,
                   "a hairpin takes a side road and no other bend"});
  // Blocks are placed on the last stretch before the approach, which in a hairpin is the short
  // link between its two lanes.
  cases.push_back({"blocks in the hairpin", with(hairpin(), [](Route& r) { r.blocks = 2; }), false,
                   "blocks would close the hairpin"});
  cases.push_back({"both at once", with(hairpin(), [](Route& r) { r.island = 3.0f; }), false,
                   "a road has a hairpin or a roundabout, not both"});
  cases.push_back({"a roundabout after an S", with(roundabout(), [](Route& r) { r.dogleg = 16.0f; }), false,
                   "a roundabout takes a single corner"});
  cases.push_back({"cones at a roundabout", with(roundabout(), [](Route& r) { r.cones = 3; }), false,
                   "nothing but the island stands at a roundabout"});
  // The jump ramp is no field of the route; it comes in as the second argument, so the road itself
  // stays unchanged.
  cases.push_back({"a jump ramp at a roundabout", roundabout(), true,
                   "nothing but the island stands at a roundabout"});
  cases.push_back({"a tiny island", with(roundabout(), [](Route& r) { r.island = 1.0f; }), false,
                   "the roundabout's island is under 2 m in radius"});
  // The round of road reaches 3.5 + 7 = 10.5 m from the corner, so a 16 m approach keeps 5.5 m of
  // it.
  cases.push_back({"no road out of the roundabout", with(roundabout(), [](Route& r) { r.approach = 16.0f; }),
                   false, "the roads in and out of the roundabout are shorter than 8 m"});
  cases.push_back({"cones on a bridge's approach", with(bridge(), [](Route& r) { r.cones = 2; }), false,
                   "nothing but the bridge stands on its approach"});
  cases.push_back({"a jump ramp before a bridge", bridge(), true,
                   "nothing but the bridge stands on its approach"});
  cases.push_back({"a bridge and a hairpin", with(bridge(), [](Route& r) { r.hairpin = 11.0f; }), false,
                   "a bridge's road has no hairpin"});
  cases.push_back({"a bridge too low to pass under", with(bridge(), [](Route& r) { r.bridge = 0.3f; }), false,
                   "a bridge's deck is under 0.5 m or over 1.5 m high"});
  // The bridge keeps its distance from the ramp's foot, so a shorter approach takes its metres
  // from the straight between corner and bridge.
  cases.push_back({"a bridge right after the corner", with(bridge(), [](Route& r) { r.approach = 30; }), false,
                   "the approach leaves less than 6 m straight before the bridge"});
  cases.push_back({"a bridge inside a roundabout's ring",
                   with(bridge(), [](Route& r) { r.island = 3.5f; }), false,
                   "the approach leaves less than 6 m straight before the bridge"});
  // EXPECT rather than ASSERT lets the remaining cases run after a failure, and the label tells
  // which one failed.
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
  // The order matters here, and the generator names only the first missing shape in its error.
  EXPECT_EQ(missing_shapes(roads), (std::vector<std::string>{"roundabout", "bridge"}));
  roads.push_back(shapes_of(roundabout(), false));
  EXPECT_EQ(missing_shapes(roads), std::vector<std::string>{"bridge"});
  roads.push_back(shapes_of(bridge(), false));
  EXPECT_TRUE(missing_shapes(roads).empty());
  // Cones and blocks are shapes too, but do not stand in for a wanted one.
  Route busy = bend();
  busy.cones = 5;
  busy.blocks = 3;
  // Nothing is struck off the wanted list, so the plain corner under the cones and blocks does not
  // count either.
  EXPECT_EQ(missing_shapes({shapes_of(busy, false)}).size(), wanted_shapes().size());
}

}  // namespace
