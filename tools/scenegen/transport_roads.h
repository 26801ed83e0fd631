#pragma once
// The roads of the transport levels: what a level's road is made of, the shapes a player tells
// apart on it, and the rules each shape's measures keep. transport.cpp holds the tables and
// builds the scenes from them.

#include <string>
#include <vector>

namespace scenegen::transport_roads {

// The route of a level, from the vehicles' start to the foot of the truck's ramp. The truck
// stands at the origin facing -Z; its ramp comes down towards +Z.
//   approach  metres of straight road in front of the ramp (along +Z)
//   side      0: the road runs straight on from the start; -1 / +1: it comes in from the left
//             (-X) / right (+X) and turns onto the approach
//   run       metres of the side road before the turn (0 when side is 0)
//   width     width between the kerbs
//   cones     cones set out in a slalom on the approach
//   blocks    concrete blocks narrowing the side road
//   dogleg    a second bend: the side road starts offset this far along +Z
//   parked    parked cars along the approach, on alternating sides (instead of cones)
//   gate      a narrow gate across the approach after the corner: the opening between its posts
//   hairpin   a hairpin: the road comes in across the yard at the truck's ramp, turns away from
//             the truck up a lane this far out beside the approach, and comes back round onto
//             the approach (0: none; `run` is then the first leg's distance out)
//   island    a roundabout at the corner round an island of this radius, driven round as traffic
//             goes: with the island on the left (a quarter round from the left, three quarters
//             from the right); no cones, blocks or gate on such a road
//   bridge    a bridge on the approach, its deck this high: a ramp up, a deck over a canal that
//             crosses the yard, a ramp down, rails along both sides (0: none); no cones, parked
//             cars, gate, jump ramp or hairpin on such a road
struct Route {
  float approach;
  int side;
  float run;
  float width;
  int cones;
  int blocks;
  float dogleg;
  int parked = 0;  // parked cars along the approach, alternating sides, to pass between
  float gate = 0;  // a narrow gate across the approach just after the corner: its opening
  float hairpin = 0;  // the hairpin's lane: how far out beside the approach it runs
  float island = 0;   // the roundabout's island radius at the corner
  float bridge = 0;   // the height of a bridge's deck on the approach
};

// A bridge's measures along the approach, in metres from the foot of the truck's ramp: it
// starts `kBridgeFrom` out, rises over `kBridgeRamp`, keeps its deck for `kBridgeDeck` over the
// canal (`kCanal` wide) and comes down again over `kBridgeRamp`.
constexpr float kBridgeFrom = 9.0f, kBridgeRamp = 5.0f, kBridgeDeck = 6.0f, kCanal = 4.0f;
inline float bridge_length() { return 2 * kBridgeRamp + kBridgeDeck; }
// The room between a bridge's rails: a metre narrower than its road, and never under 4 m.
inline float bridge_width(const Route& r) { return r.width - 1.0f < 4.0f ? 4.0f : r.width - 1.0f; }
// How high the bridge's surface stands `along` metres out from the ramp's foot (0 off it).
inline float bridge_height(const Route& r, float along) {
  if (r.bridge <= 0) return 0;
  const float a = along - kBridgeFrom;
  if (a <= 0 || a >= bridge_length()) return 0;
  if (a < kBridgeRamp) return r.bridge * a / kBridgeRamp;
  if (a > kBridgeRamp + kBridgeDeck) return r.bridge * (bridge_length() - a) / kBridgeRamp;
  return r.bridge;
}

// How far out from the ramp's foot a hairpin's first leg crosses the yard.
inline float hairpin_low(const Route& r) { return 4.0f + r.width / 2; }

// The shapes of a road a player tells apart ("straight", "bend", "S-bend", "hairpin",
// "roundabout", "bridge", "cone slalom", "parked cars", "narrow gate", "blocks", "jump ramp").
std::vector<std::string> shapes_of(const Route& r, bool jump_ramp);

// What is wrong with a road's hairpin, roundabout or bridge (empty: nothing).
std::string road_fault(const Route& r, bool jump_ramp);

// The shapes every transport mode's roads must offer between them.
const std::vector<std::string>& wanted_shapes();

// The wanted shapes none of the given roads' shapes has.
std::vector<std::string> missing_shapes(const std::vector<std::vector<std::string>>& roads);

}  // namespace scenegen::transport_roads
