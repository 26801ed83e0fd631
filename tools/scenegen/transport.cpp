// The transport mode scenes "CarTransfer" and "BikeTransport" and their prefabs
// (scenes/prefabs/transport/): the transporter truck with its deck, ramp and loading planks,
// the end positions with their loading spots, the vehicles of every level, the twenty level
// layouts, the HUD, the driving controls and the cameras.
//
// Everything a level designer changes lives in the tables at the top: the route of each level
// and the allotted times. Which vehicles a level uses, and its police siren, are the game's
// vehicle plan (transport/TransportPlan.h), which the generator reads.
// docs/levels-transport.md tells how to add or change a level.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "core/Modes.h"
#include "tools/scenegen/ads.h"
#include "tools/scenegen/ground_contact.h"
#include "tools/scenegen/hud_controls.h"
#include "tools/scenegen/lamp_posts.h"
#include "tools/scenegen/looks.h"
#include "tools/scenegen/objects.h"
#include "tools/scenegen/props.h"
#include "tools/scenegen/scenegen.h"
#include "tools/scenegen/transport_roads.h"
#include "tools/scenegen/ui.h"
#include "transport/TransportPlan.h"

namespace {

using namespace scenegen;  // the shared builders (objects.h)

using loadspot::ModeInfo;
using loadspot::TransportPlan;

constexpr int kLevels = TransportPlan::Levels;
static_assert(kLevels == loadspot::CarTransport.levels && kLevels == loadspot::BikeTransport.levels,
              "a transport mode has a level the vehicle plan does not have");
constexpr float kPi = 3.14159265358979f;

// ------------------------------------------------------------------------------------------
// Tables

// The vehicle prefabs of the vehicle package and the motorbike kit (scenes/prefabs/vehicles/).
constexpr const char* kSedan = "vehicles/sedan";
constexpr const char* kPickup = "vehicles/pickup";
constexpr const char* kSuv = "vehicles/suv";
constexpr const char* kPoliceCar = "vehicles/police_car";
constexpr const char* kSportsCar = "vehicles/sports_car";
constexpr const char* kStreetBike = "vehicles/street_bike";
constexpr const char* kPoliceBike = "vehicles/police_bike";

// Which vehicles each level uses is the game's own vehicle plan (transport/TransportPlan.h):
// the scenes hold every vehicle a plan names, placed where the first level using it starts.
using Plan = TransportPlan::Plan;

// How many vehicles a plan names (they are numbered from 0).
constexpr int vehicle_count(const Plan& plan) {
  int n = 0;
  for (const TransportPlan::Level& l : plan) n = std::max({n, l.first + 1, l.second + 1});
  return n;
}

// The roads (transport_roads.h).
using scenegen::transport_roads::Route;

// Level 7 drives vehicle 11, which level 6 brings in second, so it keeps level 6's road.

// clang-format off
constexpr std::array<Route, kLevels> kRoutes{{
    {34, 0, 0, 9.0f, 0, 0, 0},      {30, 1, 28, 8.8f, 0, 0, 0},     {38, 0, 0, 8.6f, 2, 0, 0},
    {32, -1, 30, 8.4f, 0, 0, 0, 3},      {42, 0, 0, 8.2f, 4, 0, 0},      {30, -1, 30, 8.0f, 2, 1, 0, 0, 3.8f},
    {30, 1, 32, 7.8f, 3, 1, 0},     {30, 1, 32, 7.6f, 4, 2, 0},    {32, 1, 36, 7.4f, 4, 2, 0},
    {32, -1, 38, 7.2f, 0, 2, 0, 3},    {50, 1, 46, 7.0f, 0, 0, 0, 0, 0, 0, 3.5f, 0.8f},     {34, -1, 40, 6.8f, 5, 3, 0},
    {34, 1, 36, 6.6f, 5, 3, 16, 0, 3.6f},    {34, -1, 38, 6.4f, 6, 3, 18},   {36, 1, 40, 6.3f, 6, 4, 18},
    {36, -1, 36, 6.2f, 0, 0, 0, 0, 0, 0, 3.5f},   {44, 1, 50, 6.1f, 7, 4, 24},    {38, -1, 30, 6.0f, 7, 0, 0, 0, 0, 11.5f},
    {38, 1, 32, 5.9f, 8, 0, 0, 0, 0, 11.0f},    {40, -1, 44, 5.8f, 8, 5, 24},
}};

// Bike transport's own roads (the first straight at the truck, as a first level should be):
// narrower for the kit's bikes, car-wide where its levels are driven
// with the vehicle package (levels 1, 3, 7, 10, 14, 16 to 19 of the plan, counted from 0),
// coming in from other sides and with other bends than car transport's.
constexpr std::array<Route, kLevels> kBikeRoutes{{
    {32, 0, 0, 7.5f, 0, 0, 0},      {30, -1, 30, 8.6f, 2, 0, 0},      {28, -1, 26, 5.8f, 3, 1, 18},
    {34, -1, 30, 8.2f, 0, 1, 0, 3},    {32, 0, 0, 5.6f, 5, 0, 0},      {26, 1, 30, 5.6f, 3, 2, 18, 0, 2.6f},
    {30, -1, 28, 5.4f, 4, 2, 0},    {36, 1, 34, 7.6f, 0, 1, 16, 3},    {28, 1, 32, 5.4f, 4, 3, 16},
    {30, -1, 34, 5.6f, 5, 2, 18},   {58, -1, 60, 7.2f, 0, 2, 0, 0, 0, 0, 0, 0.8f},    {30, 1, 30, 5.6f, 0, 0, 0, 0, 0, 0, 3.0f},
    {30, -1, 30, 5.5f, 4, 0, 0, 0, 0, 10.5f},   {32, 1, 38, 5.5f, 6, 4, 0, 0, 2.6f},     {38, 1, 40, 6.8f, 5, 3, 20},
    {40, -1, 44, 6.0f, 0, 0, 0, 0, 0, 0, 3.0f},   {38, -1, 42, 6.6f, 6, 3, 22},   {36, 1, 30, 7.0f, 6, 0, 0, 0, 0, 12.0f},
    {48, -1, 52, 6.4f, 7, 4, 24},   {40, 1, 46, 7.0f, 8, 5, 24},
}};
// clang-format on

// Allotted seconds per countdown slot (level n uses slot n % 10, so levels n and n + 10 share
// one). Set from the autopilot's drives with a player's hands (`loadspot autoplay --inputs
// keyboard --inputs gamepad`, docs/autoplay-report.csv): the slower of the two drives of the
// later level over 0.73 and of the earlier level over 0.70, rounded up, so that a careful player
// keeps about 27 % of the time on the last ten levels and more on the first ten. check_times()
// refuses a table below the least a careful player needs.
constexpr std::array<int, 10> kCarTimes{{46, 41, 51, 56, 51, 41, 45, 60, 62, 46}};
constexpr std::array<int, 10> kBikeTimes{{36, 47, 46, 38, 34, 45, 35, 67, 44, 77}};

// ------------------------------------------------------------------------------------------
// Geometry of the truck (all in the truck's frame, which is the world's).

constexpr float kDeckTop = 1.0f;      // height of the deck's surface
constexpr float kDeckFront = -14.0f;  // z of the deck's front end
constexpr float kDeckRear = 0.0f;     // z of the deck's rear end, where the ramp starts
constexpr float kRampFoot = 5.5f;     // z where the ramp meets the ground
constexpr float kDeckWidth = 3.4f;
// The end positions: the first vehicle of a level drives up towards the deck's front wall,
// the second up behind the first one. Each loading spot is 4 m long. A delivered vehicle is
// frozen where the detector finds the spot, which in the bike mode is as soon as its centre
// crosses the spot's rear edge (z = -9.2): the rear spot must then still be in reach of the
// second vehicle standing against the first. With the longest pair (pickup 5.2 m, then SUV
// 4.7 m) the SUV's centre gets to z = -4.25, so the rear spot reaches back to z = -3.4.
constexpr float kFrontSlot = -11.2f;  // z of the end position for a level's first vehicle
constexpr float kRearSlot = -5.4f;    // z of the end position for a level's second vehicle
constexpr float kSpotLength = 4.0f;

// ------------------------------------------------------------------------------------------
// Builders

namespace ui = scenegen::ui;

// Positions, turns and sizes lie on a centimetre grid.
float round2(float x) { return std::round(x * 100.0f) / 100.0f; }

J node(const std::string& name, float x = 0, float y = 0, float z = 0) {
  J o = scenegen::named(name);
  if (x != 0 || y != 0 || z != 0) scenegen::place(o, round2(x), round2(y), round2(z));
  return o;
}

J& rotate(J& o, float pitch, float yaw, float roll = 0) {
  return scenegen::turn(o, round2(pitch), round2(yaw), round2(roll));
}

J& scale(J& o, float x, float y, float z) {
  return scenegen::resize(o, round2(x), round2(y), round2(z));
}

// A visible, solid box.
J solid(const std::string& name, float x, float y, float z, float sx, float sy, float sz,
        const std::string& material) {
  J o = node(name, x, y, z);
  scale(o, sx, sy, sz);
  add(o, renderer("box", material));
  return add(o, box_collider());
}

// A visible box without collider (road paint, plank looks).
J look(const std::string& name, const std::string& mesh, float x, float y, float z, float sx,
       float sy, float sz, const std::string& material) {
  J o = node(name, x, y, z);
  scale(o, sx, sy, sz);
  return add(o, renderer(mesh, material));
}

J prefab(const std::string& file, const std::string& name, float x, float y, float z,
         float yaw = 0) {
  J o = scenegen::prefab(file, name);
  if (x != 0 || y != 0 || z != 0) scenegen::place(o, round2(x), round2(y), round2(z));
  if (yaw != 0) rotate(o, 0, yaw);
  return o;
}


// ------------------------------------------------------------------------------------------
// Prefabs

// The transporter truck. Children: Cab, Deck, Chassis, Ramp, Plank1, Plank2, RailLeft,
// RailRight, FrontWall, Wheels, EndPositions (filled by the scene).
J truck_prefab() {
  J root = node("Truck");
  const float deck_len = kDeckRear - kDeckFront;
  const float deck_mid = (kDeckRear + kDeckFront) / 2;
  // The modelled cab (tools/assets/models); its box collider as before.
  J cab = solid("Cab", 0, 1.9f, kDeckFront - 2.0f, 2.8f, 3.0f, 3.6f, "Transport_TruckCab");
  cab["components"][0]["mesh"] = "truck_cab.glb";
  child(root, std::move(cab));
  // The deck, ramp and rails are modelled (tread plate, wheel arches, cleats, posts) on their
  // box colliders as before.
  J deck = solid("Deck", 0, kDeckTop - 0.2f, deck_mid, kDeckWidth, 0.4f, deck_len, "Transport_Deck");
  deck["components"][0]["mesh"] = "truck_deck.glb";
  child(root, std::move(deck));
  child(root, look("Chassis", "box", 0, 0.45f, deck_mid - 1.0f, 1.4f, 0.5f, deck_len + 2.0f,
                   "Transport_TruckFrame"));
  // The ground darkens under the deck and the cab.
  child(root, scenegen::ground_contact::mark(0, (kDeckFront - 3.8f + kDeckRear) / 2, kDeckWidth,
                                             kDeckRear - kDeckFront + 3.8f, 1.6));
  // The ramp: a slab from the deck's rear edge down to the ground, its top face the slope.
  {
    const float run = kRampFoot - kDeckRear;
    const float slope = std::atan2(kDeckTop, run);
    const float length = std::sqrt(run * run + kDeckTop * kDeckTop);
    const float thick = 0.3f;
    // Middle of the top face, moved down half the slab's thickness along the face's normal.
    // The face runs kLip above the deck's rear edge and on over the deck, so that nothing
    // rolling up meets the edge of the deck itself (at speed that edge stopped a bike dead).
    constexpr float kLip = 0.03f, kOver = 0.35f;
    const float top_y = kDeckTop / 2 + kLip, top_z = kDeckRear + run / 2;
    const float cy = top_y - std::cos(slope) * thick / 2 - std::sin(slope) * kOver / 2;
    const float cz = top_z - std::sin(slope) * thick / 2 - std::cos(slope) * kOver / 2;
    J ramp = solid("Ramp", 0, cy, cz, kDeckWidth, thick, length + 0.3f + kOver, "Transport_Ramp");
    rotate(ramp, slope * 180.0f / kPi, 0);
    ramp["components"][0]["mesh"] = "truck_ramp.glb";
    child(root, std::move(ramp));
    // The loading planks lie on the ramp: plank1 in line with the wheels of a car, plank2
    // wider apart for the second vehicle of a level.
    auto planks = [&](const std::string& name, float spread, const std::string& material) {
      J p = node(name, 0, top_y + std::cos(slope) * 0.03f, top_z + std::sin(slope) * 0.03f);
      rotate(p, slope * 180.0f / kPi, 0);
      child(p, look("Left", "box", -spread, 0, 0, 0.45f, 0.05f, length, material));
      child(p, look("Right", "box", spread, 0, 0, 0.45f, 0.05f, length, material));
      return p;
    };
    child(root, planks("Plank1", 0.78f, "Transport_Plank"));
    J plank2 = planks("Plank2", 1.1f, "Transport_PlankWide");
    hide(plank2);
    child(root, std::move(plank2));
  }
  for (const char* side : {"RailLeft", "RailRight"}) {
    const float x = (side[4] == 'L' ? -1.0f : 1.0f) * (kDeckWidth / 2 + 0.1f);
    J rail = solid(side, x, kDeckTop + 0.25f, deck_mid, 0.2f, 0.5f, deck_len, "Transport_TruckFrame");
    rail["components"][0]["mesh"] = "truck_rail.glb";
    child(root, std::move(rail));
  }
  child(root, solid("FrontWall", 0, kDeckTop + 0.6f, kDeckFront + 0.1f, kDeckWidth, 1.2f, 0.2f,
                    "Transport_TruckFrame"));
  J wheels = node("Wheels");
  const float axles[] = {kDeckFront - 2.6f, kDeckFront + 1.5f, -4.0f, -2.4f};
  int k = 0;
  for (float z : axles)
    for (float x : {-1.35f, 1.35f}) {
      J w = look("Wheel" + std::to_string(k++), "wheel.glb", x, 0.5f, z, 0.4f, 1.0f, 1.0f,
                 "Transport_Tyre");
      w["components"][0]["materials"].push_back("Vehicle_Silver");
      child(wheels, std::move(w));
    }
  child(root, std::move(wheels));
  child(root, node("EndPositions"));
  return J{{"object", root}};
}

// An end position on the deck: a loading spot (a thin trigger tagged "ParkPoint") and its
// painted marker with an arrow pointing to the truck's front.
J loading_spot_prefab() {
  J root = node("EndPosition");
  J spot = node("Spot", 0, 0.05f, 0);
  spot["tag"] = "ParkPoint";
  scale(spot, 2.4f, 0.1f, kSpotLength);
  add(spot, box_collider(true));
  child(root, std::move(spot));
  child(root, look("Marker", "plane", 0, 0.02f, 0, 2.6f, 1, kSpotLength + 0.2f, "Transport_Spot"));
  J arrow = look("Arrow", "wedge", 0, 0.06f, -1.0f, 0.8f, 0.05f, 1.2f, "Transport_Arrow");
  child(root, std::move(arrow));
  return J{{"object", root}};
}

J cone_prefab() {
  J root = node("Cone");
  scale(root, 0.45f, 0.75f, 0.45f);
  add(root, renderer("cylinder", "Transport_Cone"));
  add(root, J{{"type", "Collider"},
              {"shape", "capsule"},
              {"radius", scenegen::num(0.5f)},
              {"height", scenegen::num(1.0f)}});
  return J{{"object", root}};
}

J tree_prefab() {
  J root = node("Tree");
  J trunk = solid("Trunk", 0, 1.2f, 0, 0.4f, 2.4f, 0.4f, "Transport_Trunk");
  trunk["components"][0]["mesh"] = "cylinder";
  child(root, std::move(trunk));
  child(root, look("Crown", "tree_crown.glb", 0, 3.2f, 0, 3.0f, 2.8f, 3.0f, "Transport_Leaves"));
  child(root, scenegen::ground_contact::mark(0, 0, 1.2, 1.2, 0.9));
  return J{{"object", root}};
}

J building_prefab() {
  J root = node("Building");
  // The modelled house (windows, door) and its gabled roof (tools/assets/models).
  J walls = solid("Walls", 0, 2.5f, 0, 8, 5, 8, "Transport_Building");
  walls["components"][0]["mesh"] = "house.glb";
  child(root, std::move(walls));
  J roof = look("Roof", "roof.glb", 0, 6.0f, 0, 8.6f, 2.0f, 8.6f, "Transport_Roof");
  child(root, std::move(roof));
  child(root, scenegen::ground_contact::mark(0, 0, 8, 8, 2.2));
  return J{{"object", root}};
}

// ------------------------------------------------------------------------------------------
// Levels

enum class Mode { car, bike };

// The road of level l of a mode.
const Route& route_of(Mode mode, int l) {
  return (mode == Mode::car ? kRoutes : kBikeRoutes)[static_cast<std::size_t>(l)];
}

// A small deterministic generator for scenery placement (the same files on every run).
struct Lcg {
  uint32_t s;
  float next() {
    s = s * 1664525u + 1013904223u;
    return static_cast<float>(s >> 8) / 16777216.0f;
  }
};

struct Segment {
  float x0, z0, x1, z1;  // centre line, axis-aligned
};

// Where a hairpin's first leg crosses the yard: just out from the ramp's foot.
float hairpin_z(const Route& r) { return kRampFoot + scenegen::transport_roads::hairpin_low(r); }

// The roundabout's ring: the middle of its lane round the island.
float ring_radius(const Route& r) { return r.island + r.width / 2; }

// How far round the island a roundabout's route goes, in radians (keeping it on the left).
float ring_turn(const Route& r) { return r.side > 0 ? 1.5f * kPi : 0.5f * kPi; }

// The road of a route as axis-aligned segments from the start to the ramp's foot (a
// roundabout's ring is drawn at its corner: the segments meet at the island's middle).
std::vector<Segment> segments(const Route& r) {
  std::vector<Segment> s;
  const float z_turn = kRampFoot + r.approach;
  if (r.side == 0) {
    s.push_back({0, z_turn, 0, kRampFoot});
    return s;
  }
  const float x_start = r.side * r.run;
  if (r.hairpin > 0) {
    // Across the yard beside the ramp, away from the truck up the hairpin's lane, round and back.
    const float x_lane = r.side * r.hairpin, z_low = hairpin_z(r);
    s.push_back({x_start, z_low, x_lane, z_low});
    s.push_back({x_lane, z_low, x_lane, z_turn});
    s.push_back({x_lane, z_turn, 0, z_turn});
    s.push_back({0, z_turn, 0, kRampFoot});
    return s;
  }
  if (r.dogleg > 0) {
    // The side road starts further out along +Z and bends twice.
    s.push_back({x_start, z_turn + r.dogleg, x_start, z_turn});
  }
  s.push_back({x_start, z_turn, 0, z_turn});
  s.push_back({0, z_turn, 0, kRampFoot});
  return s;
}

// How far a point is from the centre line of the road.
float distance_to_road(const std::vector<Segment>& segs, float x, float z) {
  float best = 1e9f;
  for (const Segment& g : segs) {
    const float cx = std::clamp(x, std::min(g.x0, g.x1), std::max(g.x0, g.x1));
    const float cz = std::clamp(z, std::min(g.z0, g.z1), std::max(g.z0, g.z1));
    best = std::min(best, std::hypot(x - cx, z - cz));
  }
  return best;
}

float route_length(const Route& r) {
  float total = 0;
  for (const Segment& g : segments(r)) total += std::fabs(g.x1 - g.x0) + std::fabs(g.z1 - g.z0);
  // Round the island instead of through its middle.
  if (r.island > 0) total += ring_turn(r) * ring_radius(r) - 2.0f * ring_radius(r);
  return total;
}

// Where a level's vehicles start, facing along the first segment towards the truck.
struct Start {
  float x, z, yaw;
};

Start first_start(const Route& r) {
  const Segment g = segments(r).front();
  const float dx = g.x1 - g.x0, dz = g.z1 - g.z0;
  const float len = std::sqrt(dx * dx + dz * dz);
  // 4 m in from the start of the road.
  const float x = g.x0 + dx / len * 4.0f, z = g.z0 + dz / len * 4.0f;
  return {x, z, std::atan2(dx, dz) * 180.0f / kPi};
}

Start second_start(const Route& r) {
  const Start f = first_start(r);
  // Parked beside the first one, on the same heading.
  const float yaw = f.yaw * kPi / 180.0f;
  const float side = r.width / 2 - 1.6f;
  return {f.x + std::cos(yaw) * side, f.z - std::sin(yaw) * side, f.yaw};
}

// The start pads of a level: one under each vehicle it uses, where the scene places that vehicle
// (a vehicle serves every level that uses it from one place: where the first of them starts it).
constexpr float kPadWidth = 3.0f, kPadLength = 6.0f;
// How far `p` lies outside a pad (0 inside), and how far its heading is off the pad's.
float off_pad(const Start& pad, const Start& p) {
  const float yaw = pad.yaw * kPi / 180.0f;
  const float dx = p.x - pad.x, dz = p.z - pad.z;
  // The pad's own axes: across (x) and along (z) its heading.
  const float across = std::fabs(dx * std::cos(yaw) - dz * std::sin(yaw));
  const float along = std::fabs(dx * std::sin(yaw) + dz * std::cos(yaw));
  return std::hypot(std::max(0.0f, across - kPadWidth / 2 + 0.3f),
                    std::max(0.0f, along - kPadLength / 2 + 0.3f));
}

// Jump ramps on long straights; in the bike mode on levels driven with cars only.
bool jump_ramp(Mode mode, int l) {
  return mode == Mode::car ? (l == 1 || l == 7 || l == 9 || l == 11) : l == 16;
}

// The shapes of a level's road a player tells apart.
std::vector<std::string> shapes_of(Mode mode, int l) {
  return scenegen::transport_roads::shapes_of(route_of(mode, l), jump_ramp(mode, l));
}

// What a level's props are told: the road's centre line from the start to the ramp's foot,
// how far a vehicle may stray from it, and what it must keep clear of.
struct Hard {
  float x, z, radius;
};
J level_props(props::SceneProps& sp, Mode mode, int l, const Route& r,
              const std::vector<Hard>& hard);

// The least seconds a careful keyboard player needs for a level: its route at 6.5 m/s and 4 s
// to line each vehicle up on the deck, per delivery, and the 1 s hand-over between them (the
// autopilot's keyboard drives take 1.1 to 1.6 times that).
float needed_seconds(Mode mode, int l) {
  const Plan& plan = mode == Mode::car ? TransportPlan::car_levels : TransportPlan::bike_levels;
  const int deliveries = plan[static_cast<std::size_t>(l)].deliveries;
  return deliveries * (route_length(route_of(mode, l)) / 6.5f + 4.0f) + (deliveries - 1) * 1.0f;
}

// A fence round the level's yard: the road, the truck and a few metres either side, so that
// no vehicle leaves it into the open.
struct Yard {
  float x0, x1, z0, z1;
};
Yard yard_of(const std::vector<Segment>& segs, float w, float ring = 0) {
  Yard y{-4.0f, 4.0f, kDeckFront - 8.0f, kRampFoot + 4.0f};
  // A roundabout at the first corner: its ring with room round it.
  if (ring > 0 && segs.size() > 1) {
    const Segment& g = segs[segs.size() - 2];
    y.x0 = std::min(y.x0, g.x1 - ring - w / 2 - 5.0f);
    y.x1 = std::max(y.x1, g.x1 + ring + w / 2 + 5.0f);
    y.z1 = std::max(y.z1, g.z1 + ring + w / 2 + 5.0f);
  }
  for (const Segment& g : segs) {
    y.x0 = std::min({y.x0, g.x0 - w / 2 - 5.0f, g.x1 - w / 2 - 5.0f});
    y.x1 = std::max({y.x1, g.x0 + w / 2 + 5.0f, g.x1 + w / 2 + 5.0f});
    y.z1 = std::max({y.z1, g.z0 + w / 2 + 5.0f, g.z1 + w / 2 + 5.0f});
  }
  return y;
}

J fence(const std::vector<Segment>& segs, float w, float ring) {
  const Yard y = yard_of(segs, w, ring);
  const float x0 = y.x0, x1 = y.x1, z0 = y.z0, z1 = y.z1;
  J f = node("Fence");
  const float h = 1.0f, t = 0.4f;
  child(f, solid("North", (x0 + x1) / 2, h / 2, z1, x1 - x0 + t, h, t, "Transport_Block"));
  child(f, solid("South", (x0 + x1) / 2, h / 2, z0, x1 - x0 + t, h, t, "Transport_Block"));
  child(f, solid("West", x0, h / 2, (z0 + z1) / 2, t, h, z1 - z0, "Transport_Block"));
  child(f, solid("East", x1, h / 2, (z0 + z1) / 2, t, h, z1 - z0, "Transport_Block"));
  // The ground darkens along the fence's foot, on both sides.
  J north = scenegen::ground_contact::strip((x0 + x1) / 2, z1, t, x1 - x0 + t, 1.0);
  turn(north, 0, 90);
  child(f, std::move(north));
  J south = scenegen::ground_contact::strip((x0 + x1) / 2, z0, t, x1 - x0 + t, 1.0);
  turn(south, 0, 90);
  child(f, std::move(south));
  child(f, scenegen::ground_contact::strip(x0, (z0 + z1) / 2, t, z1 - z0, 1.0));
  child(f, scenegen::ground_contact::strip(x1, (z0 + z1) / 2, t, z1 - z0, 1.0));
  return f;
}

// A bridge on the approach (transport_roads.h): a sloping slab up to its deck and another down
// again, rails along both sides from end to end, and under the deck a canal across the yard
// with walls along its banks out to the fence, so that the bridge is the only way over.
J bridge_object(const Route& r, const Yard& y) {
  namespace tr = scenegen::transport_roads;
  J b = node("Bridge");
  const float h = r.bridge, bw = tr::bridge_width(r);
  const float z0 = kRampFoot + tr::kBridgeFrom, z1 = z0 + tr::bridge_length();
  const float deck0 = z0 + tr::kBridgeRamp, deck1 = z1 - tr::kBridgeRamp;
  const float mid = (z0 + z1) / 2;
  const float slope = std::atan2(h, tr::kBridgeRamp);
  const float length = std::hypot(h, tr::kBridgeRamp), thick = 0.3f;
  // The slabs' top faces run from the ground to the deck's edge; each slab's middle lies half
  // its thickness below the middle of its face. The near one rises towards +Z, the far one
  // towards -Z (as the truck's ramp does).
  for (int k = 0; k < 2; ++k) {
    const float top_z = k == 0 ? (z0 + deck0) / 2 : (deck1 + z1) / 2;
    const float s = k == 0 ? -1.0f : 1.0f;
    J ramp = solid(k == 0 ? "RampNear" : "RampFar", 0, h / 2 - std::cos(slope) * thick / 2,
                   top_z - s * std::sin(slope) * thick / 2, bw, thick, length, "Transport_Ramp");
    rotate(ramp, s * slope * 180.0f / kPi, 0);
    child(b, std::move(ramp));
  }
  child(b, solid("Deck", 0, h - 0.2f, (deck0 + deck1) / 2, bw, 0.4f, deck1 - deck0, "Transport_Deck"));
  child(b, look("Line", "plane", 0, h + 0.005f, (deck0 + deck1) / 2, 0.15f, 1, deck1 - deck0,
                "Transport_RoadLine"));
  // Rails from the ground to 0.7 m over the deck, the whole length of the bridge.
  const float rail_h = h + 0.7f;
  for (int s : {-1, 1})
    child(b, solid(s < 0 ? "RailLeft" : "RailRight", s * (bw / 2 + 0.15f), rail_h / 2, mid, 0.3f,
                   rail_h, z1 - z0, "Transport_Block"));
  // The canal under the deck, from fence to fence, and the walls along its banks.
  child(b, look("Canal", "plane", (y.x0 + y.x1) / 2, 0.02f, mid, y.x1 - y.x0, 1, tr::kCanal, "Transport_Water"));
  const float inner = bw / 2 + 0.3f;
  int n = 0;
  for (int bank : {-1, 1}) {
    const float z = mid + bank * (tr::kCanal / 2 + 0.2f);
    for (auto [xa, xb] : {std::pair{y.x0, -inner}, std::pair{inner, y.x1}})
      child(b, solid("Bank" + std::to_string(n++), (xa + xb) / 2, 0.3f, z, xb - xa, 0.6f, 0.4f,
                     "Transport_Block"));
  }
  return b;
}

// Props standing on a bridge (its coins, a checkpoint) stand on its surface.
void lift_onto_bridge(const Route& r, J& props) {
  if (r.bridge <= 0 || !props.contains("children")) return;
  const float half = scenegen::transport_roads::bridge_width(r) / 2 + 0.5f;
  for (J& o : props["children"]) {
    if (!o.contains("position")) continue;
    const float x = o["position"][0].get<float>(), z = o["position"][2].get<float>();
    const float rise = scenegen::transport_roads::bridge_height(r, z - kRampFoot);
    if (std::fabs(x) < half && rise > 0)
      o["position"][1] = scenegen::num(round2(o["position"][1].get<float>() + rise));
  }
}

// Street lamps along the road, between the kerbs and the fence, clear of every part of the road
// (the bends, the roundabout's ring) and of the truck.
J lamp_posts_of(const std::vector<Segment>& segs, const Route& r) {
  const float w = r.width;
  const Yard yard = yard_of(segs, w, r.island > 0 ? ring_radius(r) : 0.0f);
  std::vector<lamp_posts::Stretch> stretches;
  for (const Segment& g : segs) stretches.push_back({g.x0, g.z0, g.x1, g.z1});
  auto keep = [&](double x, double z) {
    const float fx = static_cast<float>(x), fz = static_cast<float>(z);
    if (distance_to_road(segs, fx, fz) < w / 2 + 1.8f) return false;
    if (std::fabs(fx) < 8.0f && fz < kRampFoot + 6.0f) return false;
    if (fx < yard.x0 + 1.0f || fx > yard.x1 - 1.0f || fz < yard.z0 + 1.0f || fz > yard.z1 - 1.0f) return false;
    if (r.bridge > 0) {  // nor in the canal under a bridge, nor on its banks' walls
      namespace tr = scenegen::transport_roads;
      const float canal = kRampFoot + tr::kBridgeFrom + tr::bridge_length() / 2;
      if (std::fabs(fz - canal) < tr::kCanal / 2 + 1.5f) return false;
    }
    if (r.island > 0 && segs.size() > 1) {
      const Segment& g = segs[segs.size() - 2];
      if (std::hypot(fx - g.x1, fz - g.z1) < ring_radius(r) + w / 2 + 1.8f) return false;
    }
    return true;
  };
  return lamp_posts::along(stretches, w / 2 + 2.2, 18.0, keep);
}

// The level's own objects: road, kerbs, cones and blocks, scenery, props and the start pads
// (`pads`: under each vehicle of the level, the first one's first).
J level_object(Mode mode, int l, const Route& r, const std::vector<Start>& pads,
               props::SceneProps& sp) {
  std::vector<Hard> hard;
  J level = node("Level" + std::to_string(l));
  hide(level);
  J road = node("Road");
  J kerbs = node("Kerbs");
  J obstacles = node("Obstacles");
  J scenery = node("Scenery");
  const std::vector<Segment> segs = segments(r);
  const float w = r.width;
  int n = 0;
  for (const Segment& g : segs) {
    const bool along_z = g.x0 == g.x1;
    const float len = along_z ? std::fabs(g.z1 - g.z0) : std::fabs(g.x1 - g.x0);
    const float cx = (g.x0 + g.x1) / 2, cz = (g.z0 + g.z1) / 2;
    const std::string id = std::to_string(n++);
    // The road surface reaches half a width past each end, so bends join without gaps.
    if (along_z) {
      child(road, look("Surface" + id, "plane", cx, 0.01f, cz, w, 1, len + w, "Transport_Road"));
      child(road, look("Line" + id, "plane", cx, 0.015f, cz, 0.15f, 1, len, "Transport_RoadLine"));
    } else {
      child(road, look("Surface" + id, "plane", cx, 0.01f, cz, len + w, 1, w, "Transport_Road"));
      child(road, look("Line" + id, "plane", cx, 0.015f, cz, len, 1, 0.15f, "Transport_RoadLine"));
    }
  }
  // A roundabout: a round of road at the corner and the island in its middle.
  if (r.island > 0 && segs.size() > 1) {
    const Segment& g = segs[segs.size() - 2];
    const float d = 2.0f * (r.island + w);
    child(road, look("Roundabout", "cylinder", g.x1, 0.005f, g.z1, d, 0.01f, d, "Transport_Road"));
    J island = look("Island", "cylinder", g.x1, 0.2f, g.z1, 2 * r.island, 0.4f, 2 * r.island, "Transport_Kerb");
    add(island, J{{"type", "Collider"},
                  {"shape", "capsule"},
                  {"radius", scenegen::num(0.5f)},
                  {"height", scenegen::num(1.0f)}});
    child(obstacles, std::move(island));
    child(scenery, prefab("transport/tree", "IslandTree", g.x1, 0.4f, g.z1));
    hard.push_back({g.x1, g.z1, r.island});
  }
  // Kerbs: low solid strips along both sides of every segment, left open where the road turns
  // (round a roundabout, its whole round) and in front of the ramp.
  n = 0;
  for (std::size_t k = 0; k < segs.size(); ++k) {
    const Segment& g = segs[k];
    const bool along_z = g.x0 == g.x1;
    const bool last = k + 1 == segs.size();
    float a0 = along_z ? g.z0 : g.x0, a1 = along_z ? g.z1 : g.x1;
    const float dir = a1 > a0 ? 1.0f : -1.0f;
    // Open the corners (a road width) and the last 2 m before the ramp.
    const float open = r.island > 0 ? r.island + w : w / 2;
    if (k > 0) a0 += dir * open;
    a1 -= dir * (last ? 2.0f : open);
    const float len = std::fabs(a1 - a0);
    if (len < 1.0f) continue;
    const float mid = (a0 + a1) / 2;
    for (int s : {-1, 1}) {
      const std::string name = "Kerb" + std::to_string(n++);
      const std::string mat = (n % 2) ? "Transport_Kerb" : "Transport_KerbRed";
      if (along_z) {
        child(kerbs, solid(name, g.x0 + s * (w / 2 + 0.15f), 0.12f, mid, 0.3f, 0.25f, len, mat));
        child(kerbs, scenegen::ground_contact::strip(g.x0 + s * (w / 2 + 0.15f), mid, 0.3, len, 0.45));
      } else {
        child(kerbs, solid(name, mid, 0.12f, g.z0 + s * (w / 2 + 0.15f), len, 0.25f, 0.3f, mat));
        J mark = scenegen::ground_contact::strip(mid, g.z0 + s * (w / 2 + 0.15f), 0.3, len, 0.45);
        turn(mark, 0, 90);
        child(kerbs, std::move(mark));
      }
    }
  }
  // Cones in a slalom on the approach, from 6 m before the ramp outwards.
  const Segment& approach = segs.back();
  const float z_far = approach.z0;
  for (int c = 0; c < r.cones; ++c) {
    const float z = kRampFoot + 8.0f + c * ((z_far - kRampFoot - 12.0f) / std::max(1, r.cones));
    const float x = ((c % 2) ? 1.0f : -1.0f) * (w / 2 - 1.4f);
    child(obstacles, prefab("transport/cone", "Cone" + std::to_string(c), x, 0.375f, z));
    hard.push_back({x, z, 0.4f});
  }
  // A narrow gate across the approach, a few metres after the corner: two posts from the kerbs.
  if (r.gate > 0 && segs.size() > 1) {
    const float z = z_far - std::min(6.0f, w) - 3.0f;
    const float post = (w - r.gate) / 2;
    for (int s = -1; s <= 1; s += 2) {
      const float x = s * (r.gate / 2 + post / 2);
      child(obstacles, solid(std::string("GatePost") + (s < 0 ? "Left" : "Right"), x, 0.5f, z, post, 1.0f,
                             0.8f, "Transport_Block"));
      hard.push_back({x, z, post / 2});
    }
  }
  // Parked cars along the approach, alternating sides, to pass between.
  for (int c = 0; c < r.parked; ++c) {
    const float z = kRampFoot + 9.0f + c * ((z_far - kRampFoot - 14.0f) / std::max(1, r.parked));
    const float x = ((c % 2) ? 1.0f : -1.0f) * (w / 2 - 1.1f);
    J car = prefab("parking/parked_car", "ParkedCar" + std::to_string(c), x, 0.7f, z);
    car["overrides"][""]["fields"]["MeshRenderer"]["materials"] =
        J::array({c % 2 ? "Parking_CarBlue" : "Parking_CarRed"});
    child(obstacles, std::move(car));
    hard.push_back({x, z, 1.0f});  // its half width across the road
  }
  // Blocks narrowing the first side road, alternating sides.
  if (segs.size() > 1) {
    const Segment& side = segs[segs.size() - 2];
    for (int b = 0; b < r.blocks; ++b) {
      const float t = (b + 1.0f) / (r.blocks + 1.0f);
      const float x = side.x0 + (side.x1 - side.x0) * t;
      const float off = ((b % 2) ? 1.0f : -1.0f) * (w / 2 - 0.9f);
      child(obstacles, solid("Block" + std::to_string(b), x, 0.45f, side.z0 + off, 1.6f, 0.9f, 1.2f,
                             "Transport_Block"));
      hard.push_back({x, side.z0 + off, 0.7f});  // its half depth across the road
    }
  }
  // Scenery: trees and buildings beside the road, away from it and from the truck.
  Lcg rng{static_cast<uint32_t>(1000 + l * 7919)};
  n = 0;
  for (const Segment& g : segs) {
    const bool along_z = g.x0 == g.x1;
    const float len = along_z ? std::fabs(g.z1 - g.z0) : std::fabs(g.x1 - g.x0);
    const int count = static_cast<int>(len / 9.0f);
    for (int k = 0; k < count; ++k) {
      const float t = (k + 0.5f) / count;
      const float side = (rng.next() < 0.5f) ? -1.0f : 1.0f;
      const float off = w / 2 + 4.0f + rng.next() * 6.0f;
      float x = g.x0 + (g.x1 - g.x0) * t, z = g.z0 + (g.z1 - g.z0) * t;
      if (along_z)
        x += side * off;
      else
        z += side * off;
      const bool house = rng.next() < 0.3f;
      if (house) {
        if (along_z)
          x += side * 4.0f;
        else
          z += side * 4.0f;
      }
      // Keep the truck's surroundings and every part of the road clear.
      if (std::fabs(x) < 8.0f && z < kRampFoot + 6.0f) continue;
      if (distance_to_road(segs, x, z) < w / 2 + (house ? 6.5f : 2.0f)) continue;
      // Nor in the canal under a bridge, nor on its banks.
      if (r.bridge > 0 && std::fabs(z - kRampFoot - scenegen::transport_roads::kBridgeFrom -
                                    scenegen::transport_roads::bridge_length() / 2) <
                              scenegen::transport_roads::kCanal / 2 + (house ? 7.0f : 2.5f))
        continue;
      const std::string name = (house ? "Building" : "Tree") + std::to_string(n++);
      if (house)
        child(scenery,
              prefab("transport/building", name, x, 0, z, std::round(rng.next() * 3) * 90));
      else
        child(scenery, prefab("transport/tree", name, x, 0, z));
    }
  }
  child(level, std::move(road));
  child(level, std::move(kerbs));
  child(level, fence(segs, w, r.island > 0 ? ring_radius(r) : 0.0f));
  if (r.bridge > 0) child(level, bridge_object(r, yard_of(segs, w, r.island > 0 ? ring_radius(r) : 0.0f)));
  child(level, lamp_posts_of(segs, r));
  child(level, std::move(obstacles));
  child(level, std::move(scenery));
  // A pad under each of the level's vehicles: "StartPad" under the first, "StartPad2" under
  // the second.
  for (std::size_t k = 0; k < pads.size(); ++k) {
    J pad = look(k == 0 ? "StartPad" : "StartPad" + std::to_string(k + 1), "plane", pads[k].x,
                 0.02f, pads[k].z, kPadWidth, 1, kPadLength, "Transport_StartPad");
    rotate(pad, 0, pads[k].yaw);
    child(level, std::move(pad));
  }
  J props = level_props(sp, mode, l, r, hard);
  lift_onto_bridge(r, props);
  child(level, std::move(props));
  return level;
}

// ------------------------------------------------------------------------------------------
// The scenes

// The mode table's row of a transport mode.
const ModeInfo& mode_row(Mode mode) {
  return mode == Mode::car ? loadspot::CarTransport : loadspot::BikeTransport;
}

struct VehiclePlace {
  Mode mode = Mode::car;
  int level = -1;  // first level that uses the vehicle
  bool second = false;
  bool kit = false;
  bool police = false;  // that level sounds the police siren
};

std::vector<VehiclePlace> places(Mode mode, const Plan& plan, int count) {
  std::vector<VehiclePlace> out(static_cast<std::size_t>(count));
  for (int l = 0; l < kLevels; ++l) {
    const TransportPlan::Level& v = plan[static_cast<std::size_t>(l)];
    auto& f = out[static_cast<std::size_t>(v.first)];
    if (f.level < 0) f = {mode, l, false, v.kit, v.police};
    if (v.second != TransportPlan::None) {
      auto& s = out[static_cast<std::size_t>(v.second)];
      if (s.level < 0) s = {mode, l, true, v.kit, v.police};
    }
  }
  for (int n = 0; n < count; ++n)
    if (out[static_cast<std::size_t>(n)].level < 0)
      throw std::runtime_error("vehicle " + std::to_string(n) + " is in no level's plan");
  return out;
}

const char* car_prefab(int n) {
  static constexpr const char* cars[] = {kSedan, kPickup, kSuv, kSportsCar, kPoliceCar};
  return cars[n % 5];
}

// Where a vehicle starts: on the route of the first level that uses it.
Start start_of(const VehiclePlace& p) {
  const Route& r = route_of(p.mode, p.level);
  return p.second ? second_start(r) : first_start(r);
}

// The line a careful driver takes from a vehicle's start to its end position: onto the road's
// centre line, round each bend on a quarter circle, straight up the ramp and along the deck.
std::vector<scenegen::RoutePoint> drive_route(const Route& r, const Start& s, float slot_z) {
  std::vector<scenegen::RoutePoint> out;
  const std::vector<Segment> segs = segments(r);
  const float radius = std::min(6.0f, r.width);
  auto point = [&](float x, float z, float y = 0.0f) { out.push_back({x, y, z, false}); };
  // Join the centre line a few metres on.
  const Segment& g0 = segs.front();
  const float dx0 = g0.x1 - g0.x0, dz0 = g0.z1 - g0.z0;
  const float len0 = std::sqrt(dx0 * dx0 + dz0 * dz0);
  const float ux = dx0 / len0, uz = dz0 / len0;
  const float ahead = 6.0f;
  point(s.x + ux * ahead + (g0.x0 + ux * 4.0f - s.x) * (ux == 0 ? 1.0f : 0.0f),
        s.z + uz * ahead + (g0.z0 + uz * 4.0f - s.z) * (uz == 0 ? 1.0f : 0.0f));
  for (std::size_t k = 0; k + 1 < segs.size(); ++k) {
    const Segment& a = segs[k];
    const Segment& b = segs[k + 1];
    const float ax = (a.x1 - a.x0), az = (a.z1 - a.z0);
    const float al = std::sqrt(ax * ax + az * az);
    const float bx = (b.x1 - b.x0), bz = (b.z1 - b.z0);
    const float bl = std::sqrt(bx * bx + bz * bz);
    const float r0 = std::min({radius, al / 2, bl / 2});
    // The corner at a's end, rounded: from r0 before it to r0 after it.
    const float cx = a.x1, cz = a.z1;
    const float inx = ax / al, inz = az / al, outx = bx / bl, outz = bz / bl;
    if (r.island > 0) {
      // Round the island on the middle of the ring, the island on the left: in from the road's
      // middle, easing onto the ring and off it again.
      const float rr = ring_radius(r);
      const float from = std::atan2(-inz, -inx), turn = ring_turn(r);
      point(cx - inx * (rr + 4.0f), cz - inz * (rr + 4.0f));
      const int steps = static_cast<int>(std::ceil(turn / (kPi / 12)));
      for (int i = 0; i <= steps; ++i) {
        const float t = from + 0.35f + (turn - 0.7f) * static_cast<float>(i) / static_cast<float>(steps);
        point(cx + rr * std::cos(t), cz + rr * std::sin(t));
      }
      point(cx + outx * (rr + 4.0f), cz + outz * (rr + 4.0f));
      continue;
    }
    const float px = cx - inx * r0, pz = cz - inz * r0;  // arc start
    const float qx = cx + outx * r0, qz = cz + outz * r0;  // arc end
    const float ox = px + outx * r0, oz = pz + outz * r0;  // arc centre
    point(px, pz);
    for (int i = 1; i < 6; ++i) {
      const float t = static_cast<float>(i) / 6.0f * kPi / 2;
      // From (p - o) to (q - o) on a quarter circle.
      const float sx = px - ox, sz = pz - oz, ex = qx - ox, ez = qz - oz;
      point(ox + sx * std::cos(t) + ex * std::sin(t), oz + sz * std::cos(t) + ez * std::sin(t));
    }
    point(qx, qz);
  }
  if (r.bridge > 0) {
    // Up onto the bridge's deck, along it and down again.
    namespace tr = scenegen::transport_roads;
    const float z0 = kRampFoot + tr::kBridgeFrom, z1 = z0 + tr::bridge_length();
    point(0, z1 + 2.0f);
    point(0, z1);
    point(0, z1 - tr::kBridgeRamp, r.bridge);
    point(0, z0 + tr::kBridgeRamp, r.bridge);
    point(0, z0);
  }
  point(0, kRampFoot + 6.0f);
  point(0, kRampFoot);
  point(0, kDeckRear, kDeckTop);
  point(0, slot_z, kDeckTop);
  return out;
}

J vehicle_object(Mode mode, int n, const VehiclePlace& p) {
  const Start s = start_of(p);
  const char* file = nullptr;
  // A police level starts on the police bike; its second bike, like every other, is a street bike.
  if (mode == Mode::bike && p.kit)
    file = p.police && !p.second ? kPoliceBike : kStreetBike;
  else
    file = car_prefab(n);
  J v = prefab(file, "Vehicle" + std::to_string(n), s.x, 0, s.z, s.yaw);
  v["active"] = false;
  // The loading point detector goes on the prefab's "Detector" child, a direct child of the
  // vehicle's root (docs/vehicles.md).
  v["overrides"]["Detector"]["components"] = list({J{{"type", mode_row(mode).goal_type}}});
  // The paint chosen in the shop, on the player's cars (the police car keeps its colours).
  if (file != kPoliceCar && file != kPoliceBike && file != kStreetBike)
    v["components"] = list({ui::player_paint()});
  if (mode == Mode::bike && p.kit) {
    // The rider's fall fails the level (through the scene's rider-fall handler).
    v["overrides"]["Lean/Rider"]["fields"]["RiderAnimation"]["on_fall"] =
        list({call("/FallHandler:onfailfall", "onfailfall")});
  }
  return v;
}

J hud(Mode mode) {
  const bool car = mode == Mode::car;
  const std::string hud_type = mode_row(mode).hud_type;
  const std::string target = "/Canvas:" + hud_type;
  J canvas = ui::element("Canvas", ui::stretch());

  // The top of the HUD, as in every mode (ui.h): pause and reset, the countdown, the coins.
  child(canvas, ui::hud_timer("Text"));
  child(canvas, ui::hud_banner("TimeUpBanner"));
  child(canvas, ui::hud_pause(list({call(target, "PauseButton")})));
  child(canvas, ui::hud_reset(list({call(target, "ResetPosition")})));
  J coins = ui::hud_coins();
  // The car HUD keeps its own coin text; the bike HUD has a counter of its own.
  if (!car) add(coins, J{{"type", "CoinCounter"}, {"text", "/Canvas/Coins/Text:Text"}});
  child(canvas, std::move(coins));
  if (car)
    child(canvas, ui::button("MoreApps", ui::hud_top_right(0), "MORE GAMES",
                             rgba(0.2f, 0.45f, 0.85f, 0.85f), list({call(target, "moreapps")})));

  // The loading gauge: ParkingImage holds one image, the fill that the loading points drive.
  J gauge = ui::element("ParkingImage", ui::rect(140, 140, 0.5f, 0.62f));
  hide(gauge);
  J fill = ui::element("Fill", ui::stretch());
  add(fill, J{{"type", "Image"},
              {"sprite", "ring.png"},
              {"color", rgba(0.25f, 0.85f, 0.3f)},
              {"fill_method", "radial"},
              {"fill_amount", scenegen::num(0.0f)}});
  child(gauge, std::move(fill));
  child(gauge, ui::label("Label", ui::rect(300, 40, 0.5f, 1, 0, 22), "LOADING", 26));
  child(canvas, std::move(gauge));

  J tutorial = ui::element("Tutorial", ui::rect(900, 90, 0.5f, 0.8f));
  hide(tutorial);
  add(tutorial, ui::plate(rgba(0.03f, 0.04f, 0.08f, 0.8f)));
  child(tutorial, ui::label("Text", ui::stretch(),
                            "Drive onto the yellow spot on the truck and hold still", 30));
  child(canvas, std::move(tutorial));
  child(canvas, ui::level_goal(mode_row(mode).goal));

  // The driving controls: pedals and steering on the screen, inactive until the level starts;
  // before the panels, so that an open panel lies over them.
  // No banner over the driving controls: they hide it when they come on.
  auto controls = [&](const std::string& name, bool bikes) {
    J c = ui::driving_controls(name, "/Canvas/" + name, bikes);
    child(canvas, add(c, ad::placement("PrivacyPolicyAd", "Gameplay")));
  };
  controls("CarController", false);
  if (!car) controls("BikeController", true);
  // The camera button and the first level's hints, under the panels.
  child(canvas, hud_controls::camera_button("/Canvas:LevelHud", "/Canvas/CameraButton"));
  child(canvas, hud_controls::first_hints("/Canvas"));
  add(canvas, hud_controls::first_hint("/Canvas:LevelHud", "/Canvas/FirstHints"));
  add(canvas, hud_controls::goal_arrow("/Canvas:LevelHud"));

  // Panels (one style in every mode, ui.h): a button calls the HUD's operation `op` from place
  // `n` of the panel's column; `escape`: the Escape key presses it.
  auto press = [&](J& panel_object, const std::string& name, int n, const std::string& caption,
                   J color, const std::string& op, bool escape = false) {
    J b = ui::hud_panel_button(name, n, caption, std::move(color), list({call(target, op)}));
    child(ui::hud_box(panel_object), escape ? ui::on_escape(std::move(b)) : std::move(b));
  };
  J pause_panel = ui::hud_panel("PausePannel", "PAUSED", rgba(0.12f, 0.16f, 0.26f, 0.95f));
  add(pause_panel, ad::placement("PanelAd", "OnPause"));
  press(pause_panel, "Resume", 0, "RESUME", ui::hud_go(), "ResumeButton", true);
  press(pause_panel, "Restart", 1, "RESTART", ui::hud_again(), "RestartButton");
  press(pause_panel, "Home", 2, "HOME", ui::hud_home(), "HomeButton");
  child(canvas, std::move(pause_panel));

  J complete = ui::hud_panel("CompletePannel", "LEVEL COMPLETE", rgba(0.1f, 0.3f, 0.16f, 0.95f));
  add(complete, ad::placement("PanelAd", "OnSuccess"));
  if (car) {
    // The coin total and the level time when it last changed, each with its caption.
    child(ui::hud_box(complete), ui::result_row("Coins", 116, "YOUR COINS", "0", rgba(1, 0.82f, 0.2f)));
    child(ui::hud_box(complete), ui::result_row("Time", 162, "LAST COIN AT", "0 : 0", ui::white()));
  }
  if (!car) {
    // The time the level took, and the level's best.
    child(ui::hud_box(complete), ui::result_row("Taken", 116, "TIME TAKEN", "0:00", ui::white()));
    child(ui::hud_box(complete), ui::result_row("Best", 162, "BEST TIME", "0:00", rgba(0.6f, 0.95f, 0.6f)));
  }
  press(complete, "Next", 1, "NEXT LEVEL", ui::hud_go(), "NextLevelButton");
  press(complete, "Restart", 2, "RESTART", ui::hud_again(), "RestartButton");
  press(complete, "Home", 3, "HOME", ui::hud_home(), "HomeButton", true);
  if (car)
    press(complete, "Continue", 0, "CONTINUE", rgba(0.2f, 0.45f, 0.85f), "victory_continue");
  child(canvas, std::move(complete));

  if (car) {
    // The whole result: what the level brought, how long it took, the level's best time.
    J success = ui::hud_panel("Success", "WELL DONE!", rgba(0.12f, 0.26f, 0.4f, 0.95f));
    add(success, ad::placement("PanelAd", "FinalScene"));
    child(ui::hud_box(success), ui::result_row("Earned", 120, "COINS EARNED", "+0", rgba(1, 0.82f, 0.2f)));
    child(ui::hud_box(success), ui::result_row("Taken", 170, "TIME TAKEN", "0:00", ui::white()));
    child(ui::hud_box(success), ui::result_row("Best", 220, "BEST TIME", "0:00", rgba(0.6f, 0.95f, 0.6f)));
    press(success, "Next", 1, "NEXT LEVEL", ui::hud_go(), "NextLevelButton");
    press(success, "Home", 2, "HOME", ui::hud_home(), "HomeButton", true);
    child(canvas, std::move(success));
  }

  J fail = ui::hud_panel("FailPannel", "LEVEL FAILED", ui::hud_fail_colour());
  add(fail, ad::placement("PanelAd", "OnFailure"));
  child(ui::hud_box(fail), ui::hud_fail_reason());
  // The rewarded video first (the ad's place), then the column.
  child(ui::hud_box(fail), ad::reward_button("RewardButton", ui::rect(560, ui::kFinger, 0.5f, 0, 0, 236),
                                             "/Canvas/FailPannel/Box/RewardButton", "onReward", 26));
  press(fail, "Restart", 1, "RESTART", ui::hud_again(), "RestartButton");
  press(fail, "Home", 2, "HOME", ui::hud_home(), "HomeButton", true);
  child(canvas, std::move(fail));

  // The HUD controller and the countdown.
  J manager = ui::level_hud(hud_type);
  manager["Messages"] = list({"Drive onto the loading spot", "Well done", "Time is up"});
  manager["TutorialText"] = "/Canvas/Tutorial/Text";
  manager["Tutorial"] = "/Canvas/Tutorial";
  manager["NumContainer"] = 0;
  if (car) {
    manager["success"] = "/Canvas/Success";
    manager["CoinsText"] = "/Canvas/Coins/Text:Text";
    manager["SuccessCoinsText"] = "/Canvas/CompletePannel/Box/Coins/Value:Text";
    manager["SuccessTimeText"] = "/Canvas/CompletePannel/Box/Time/Value:Text";
    manager["ResultCoinsText"] = "/Canvas/Success/Box/Earned/Value:Text";
    manager["ResultTimeText"] = "/Canvas/Success/Box/Taken/Value:Text";
    manager["ResultBestText"] = "/Canvas/Success/Box/Best/Value:Text";
    manager["cam"] = "/CarCamera";
  } else {
    manager["policesiren"] = "/PoliceSiren";
    manager["cam"] = "/BikeCamera";
    manager["vexcam"] = "/CarCamera";
    manager["audiosource"] = "/Sounds/Click";
    manager["ResultTimeText"] = "/Canvas/CompletePannel/Box/Taken/Value:Text";
    manager["ResultBestText"] = "/Canvas/CompletePannel/Box/Best/Value:Text";
  }
  add(canvas, std::move(manager));
  J countdown = ui::countdown(mode_row(mode).countdown_type, "/Canvas/Timer/Text:Text",
                              "/Canvas/TimeUpBanner/Text:Text", car ? J(kCarTimes) : J(kBikeTimes));
  add(canvas, std::move(countdown));
  return canvas;
}

J camera_object(const std::string& name, const std::string& follower) {
  J cam = node(name, 0, 4, 12);
  hide(cam);
  add(cam, J{{"type", "Camera"}, {"field_of_view", 60}});
  add(cam, J{{"type", follower}});
  return cam;
}

// A level's props: coins along its road (four on the centre line, two out towards the kerbs),
// checkpoints on the long roads, in some car levels the truck's park door that holds the
// arriving car for a second, and in others a jump ramp on the long straight.
J level_props(props::SceneProps& sp, Mode mode, int l, const Route& r,
              const std::vector<Hard>& hard) {
  const bool car = mode == Mode::car;
  const Plan& plan = car ? TransportPlan::car_levels : TransportPlan::bike_levels;
  const std::vector<Segment> segs = segments(r);
  props::Course c;
  c.scene = mode_row(mode).scene;
  c.level = "Level" + std::to_string(l);
  c.path = "/Levels/" + c.level;
  const Start first = first_start(r);  // the line starts where the level's vehicle stands
  c.route.push_back({first.x, first.z});
  for (const Segment& g : segs) c.route.push_back({g.x1, g.z1});
  const float half = 1.0f;  // half a car's width: the widest vehicle of both modes
  c.half_width = half;
  c.lane = r.width / 2 - half - 0.6f;
  c.corner = r.width + 1.0f;
  c.blocked = [&segs, &hard, &r, half](props::Point p, double) {
    if (distance_to_road(segs, static_cast<float>(p.x), static_cast<float>(p.z)) >
        r.width / 2 - half - 0.3f)
      return true;
    for (const Hard& h : hard)
      if (std::hypot(p.x - h.x, p.z - h.z) < h.radius + half + 0.4) return true;
    return false;
  };
  c.needed = needed_seconds(mode, l);
  c.allotted = (car ? kCarTimes : kBikeTimes)[static_cast<std::size_t>(l % 10)];
  if (car && l % 4 == 2)
    sp.park_door("/Vehicles/Vehicle" + std::to_string(plan[static_cast<std::size_t>(l)].first),
                 r.width);
  // Jump ramps on long straights; in the bike mode on levels driven with cars only.
  if (jump_ramp(mode, l)) sp.ramp(-1, r.width - 1.0f);
  return sp.level(c, 4, 2);
}

J scene(Mode mode) {
  const bool car = mode == Mode::car;
  const Plan& plan = car ? TransportPlan::car_levels : TransportPlan::bike_levels;
  const int count = vehicle_count(plan);
  const std::vector<VehiclePlace> where = places(mode, plan, count);

  J objects = J::array();
  props::SceneProps sp(mode_row(mode).scene, "/Canvas");
  J sun = node("Sun", 0, 50, 0);
  rotate(sun, 50, -30);
  add(sun,
      J{{"type", "Light"}, {"intensity", scenegen::num(1.0f)}, {"ambient", scenegen::num(0.4f)}});
  objects.push_back(std::move(sun));

  J ground = node("Ground", 0, 0, 0);
  J ground_look = look("Surface", "field.glb", 0, 0, 0, 600, 1, 600, "Transport_Ground");
  child(ground, std::move(ground_look));
  J ground_body = node("Body", 0, -0.5f, 0);
  scale(ground_body, 600, 1, 600);
  add(ground_body, box_collider());
  child(ground, std::move(ground_body));
  objects.push_back(std::move(ground));
  objects.push_back(scenegen::cloud_ring());

  // The truck, with the end positions on its deck.
  J truck = prefab("transport/truck", "Truck", 0, 0, 0);
  J ends = J::array();
  for (int n = 0; n < count; ++n) {
    const float z = where[static_cast<std::size_t>(n)].second ? kRearSlot : kFrontSlot;
    J e = prefab("transport/loading_spot", "EndPosition" + std::to_string(n), 0, kDeckTop, z);
    e["active"] = false;
    ends.push_back(std::move(e));
  }
  truck["overrides"] = {{"EndPositions", {{"children", ends}}}};
  if (car)
    truck["components"] = list(
        {J{{"type", "levelobjects"}, {"plank1", "/Truck/Plank1"}, {"plank2", "/Truck/Plank2"}}});
  objects.push_back(std::move(truck));

  J vehicles = node("Vehicles");
  for (int n = 0; n < count; ++n)
    child(vehicles, vehicle_object(mode, n, where[static_cast<std::size_t>(n)]));
  objects.push_back(std::move(vehicles));
  // A vehicle that falls below the ground goes back on its start pad.
  {
    J bounds = node("Bounds");
    J watched = J::array();
    for (int n = 0; n < count; ++n) watched.push_back("/Vehicles/Vehicle" + std::to_string(n));
    add(bounds, J{{"type", "OutOfBounds"}, {"vehicles", watched}});
    objects.push_back(std::move(bounds));
  }

  J levels = node("Levels");
  for (int l = 0; l < kLevels; ++l) {
    const TransportPlan::Level& lv = plan[static_cast<std::size_t>(l)];
    const Route& r = route_of(mode, l);
    std::vector<Start> pads{start_of(where[static_cast<std::size_t>(lv.first)])};
    if (lv.second != TransportPlan::None)
      pads.push_back(start_of(where[static_cast<std::size_t>(lv.second)]));
    J level = level_object(mode, l, r, pads, sp);
    add(level, scenegen::world_look(scenegen::LookFamily::transport, l, kLevels));
    std::vector<J> routes;
    for (int n : {lv.first, lv.second}) {
      if (n < 0) continue;
      const VehiclePlace& p = where[static_cast<std::size_t>(n)];
      routes.push_back(scenegen::route_of("Vehicle" + std::to_string(n),
                                          drive_route(r, start_of(p), p.second ? kRearSlot : kFrontSlot),
                                          scenegen::RouteEnd::spot));
    }
    child(level, scenegen::route_holder(std::move(routes)));
    child(levels, std::move(level));
  }
  objects.push_back(std::move(levels));

  objects.push_back(camera_object("CarCamera", "ChaseCamera"));
  if (!car) objects.push_back(camera_object("BikeCamera", "BikeCamera"));
  objects.push_back(hud_controls::goal_arrow_object());

  J sounds = node("Sounds");
  J click = node("Click");
  add(click, J{{"type", "AudioSource"}, {"clip", "click"}});
  child(sounds, std::move(click));
  J effects = list({"/Sounds/Click:AudioSource"});
  if (!car) effects.push_back("/PoliceSiren:AudioSource");
  add(sounds, ui::sounds_cue("level", std::move(effects)));
  objects.push_back(std::move(sounds));
  if (!car) {
    J siren = node("PoliceSiren");
    hide(siren);
    add(siren, J{{"type", "AudioSource"},
                 {"clip", "siren"},
                 {"loop", true},
                 {"play_on_awake", true},
                 {"volume", scenegen::num(0.15f)}});
    objects.push_back(std::move(siren));
    J fall = node("FallHandler");
    add(fall, J{{"type", "onfailfall"}});
    objects.push_back(std::move(fall));
  }

  J canvas = hud(mode);
  child(canvas, sp.pictures());
  objects.push_back(std::move(canvas));
  objects.push_back(sp.sounds());

  // The set-up controller.
  J setup{{"type", mode_row(mode).setup_type}};
  J list = J::array(), ends_list = J::array(), level_list = J::array();
  for (int n = 0; n < count; ++n) {
    list.push_back("/Vehicles/Vehicle" + std::to_string(n));
    ends_list.push_back("/Truck/EndPositions/EndPosition" + std::to_string(n));
  }
  for (int l = 0; l < kLevels; ++l) level_list.push_back("/Levels/Level" + std::to_string(l));
  setup["vehicles"] = list;
  setup["Levels"] = level_list;
  setup["endPositions"] = ends_list;
  setup["CarController"] = "/Canvas/CarController";
  if (!car) setup["BikeController"] = "/Canvas/BikeController";
  setup["CarCamera"] = "/CarCamera";
  if (!car) setup["BikeCamera"] = "/BikeCamera";
  J controller = node("GameController");
  add(controller, std::move(setup));
  objects.push_back(std::move(controller));

  // The materials ("Transport_...") are shared ones, in assets/materials.json.
  // The props' materials are the scene's own.
  return J{{"name", mode_row(mode).scene}, {"materials", sp.materials(false)}, {"objects", objects}};
}

// Each slot's allotted time must leave a careful player enough time in both levels using it.
void check_times(Mode mode) {
  const auto& times = mode == Mode::car ? kCarTimes : kBikeTimes;
  for (int l = 0; l < kLevels; ++l) {
    const float needed = needed_seconds(mode, l);
    if (static_cast<float>(times[static_cast<std::size_t>(l % 10)]) < needed)
      throw std::runtime_error(std::string(mode_row(mode).scene) + ": the allotted time of slot " +
                               std::to_string(l % 10) + " is below the " +
                               std::to_string(static_cast<int>(needed)) + " s that level " +
                               std::to_string(l) + " needs");
  }
}

// Each mode's roads come in every wanted shape, and each shape fits in its road: a hairpin's
// lanes apart with room between them and long enough to take, a roundabout alone at a single
// corner with room to come in and leave.
void check_shapes(Mode mode) {
  const std::string scene_name = mode_row(mode).scene;
  std::vector<std::vector<std::string>> roads;
  for (int l = 0; l < kLevels; ++l) {
    const std::string fault = scenegen::transport_roads::road_fault(route_of(mode, l), jump_ramp(mode, l));
    if (!fault.empty()) throw std::runtime_error(scene_name + " level " + std::to_string(l) + ": " + fault);
    roads.push_back(shapes_of(mode, l));
  }
  const std::vector<std::string> missing = scenegen::transport_roads::missing_shapes(roads);
  if (!missing.empty()) throw std::runtime_error(scene_name + ": no level has a road with a " + missing.front());
}

// Every vehicle of every level must start on its own pad of that level, the pad on the level's
// road, inside its kerbs, facing along the road: a vehicle the scene places for another
// level's route, or beside its pad, is refused here.
void check_starts(Mode mode) {
  const Plan& plan = mode == Mode::car ? TransportPlan::car_levels : TransportPlan::bike_levels;
  const std::vector<VehiclePlace> where = places(mode, plan, vehicle_count(plan));
  const J scene_json = scene(mode);
  for (int l = 0; l < kLevels; ++l) {
    const TransportPlan::Level& v = plan[static_cast<std::size_t>(l)];
    const Route& r = route_of(mode, l);
    const Start road = first_start(r);
    // The pads as the scene file holds them.
    std::vector<Start> pads;
    for (const J& o : scene_json["objects"])
      if (o["name"] == "Levels")
        for (const J& c : o["children"][static_cast<std::size_t>(l)]["children"])
          if (c["name"].get<std::string>().rfind("StartPad", 0) == 0)
            pads.push_back({c["position"][0].get<float>(), c["position"][2].get<float>(),
                            c.contains("rotation") ? c["rotation"][1].get<float>() : 0.0f});
    const std::size_t needed = v.second != TransportPlan::None ? 2 : 1;
    auto fail = [&](int n, const Start& at, const std::string& what) {
      char where_text[160];
      std::snprintf(where_text, sizeof where_text, "%s level %d: vehicle %d at x = %.2f, z = %.2f: ",
                    mode_row(mode).scene, l, n, at.x, at.z);
      throw std::runtime_error(where_text + what);
    };
    for (std::size_t k = 0; k < needed; ++k) {
      const int n = k == 0 ? v.first : v.second;
      const Start at = start_of(where[static_cast<std::size_t>(n)]);
      if (k >= pads.size()) fail(n, at, "has no start pad");
      const float off = off_pad(pads[k], at);
      if (off > 0.0f) fail(n, at, std::to_string(off) + " m beside its pad");
      const float from_road = distance_to_road(segments(r), at.x, at.z);
      if (from_road + 1.1f > r.width / 2)
        fail(n, at, std::to_string(from_road) + " m off the middle of a " + std::to_string(r.width) +
                        " m road: not inside the kerbs");
      float turn = std::fmod(std::fabs(at.yaw - road.yaw), 360.0f);
      if (std::min(turn, 360.0f - turn) > 1.0f) fail(n, at, "does not face along the road");
    }
  }
}

// A scenario that starts every level and checks that each vehicle the level uses stands on
// its pad once the level has begun.
void write_start_check(const std::filesystem::path& out, Mode mode) {
  const Plan& plan = mode == Mode::car ? TransportPlan::car_levels : TransportPlan::bike_levels;
  const ModeInfo& row = mode_row(mode);
  std::string text = std::string(
      "# Generated by tools/scenegen (transport.cpp) from the vehicle plan: do not edit.\n"
      "# Every level of \"") + row.scene + "\" starts each of its vehicles on its own pad.\n";
  for (int l = 0; l < kLevels; ++l) {
    const TransportPlan::Level& v = plan[static_cast<std::size_t>(l)];
    const std::string level = "/Levels/Level" + std::to_string(l);
    text += "\nfresh\npref int " + std::string(row.selected_level_key) + " " + std::to_string(l) +
            "\nload " + row.scene + "\nframe\n";
    text += "expect shown " + level + " true\n";
    text += "expect near /Vehicles/Vehicle" + std::to_string(v.first) + " " + level + "/StartPad 1.2\n";
    if (v.second != TransportPlan::None)
      text += "expect near /Vehicles/Vehicle" + std::to_string(v.second) + " " + level +
              "/StartPad2 1.2\n";
  }
  // The bounds: the first vehicle, turned off its road and driven at full throttle, stays
  // inside the level's fence; dropped below the ground it is back on its pad.
  text += "\n# The bounds: off the road at full throttle the vehicle stays in the fenced yard; dropped\n"
          "# below the ground it is back on its start pad.\n";
  for (int l = 0; l < kLevels; ++l) {
    const TransportPlan::Level& v = plan[static_cast<std::size_t>(l)];
    const std::string level = "/Levels/Level" + std::to_string(l);
    const std::string vehicle = "/Vehicles/Vehicle" + std::to_string(v.first);
    const Route& r = route_of(mode, l);
    const Start at = start_of(places(mode, plan, vehicle_count(plan))[static_cast<std::size_t>(v.first)]);
    const Yard y = yard_of(segments(r), r.width, r.island > 0 ? ring_radius(r) : 0.0f);
    float reach = 0;
    for (float cx : {y.x0, y.x1})
      for (float cz : {y.z0, y.z1}) reach = std::max(reach, std::hypot(cx - at.x, cz - at.z));
    char buf[240];
    std::snprintf(buf, sizeof buf,
                  "\nfresh\npref int %s %d\nload %s\nframe\nplace %s %.2f 0.5 %.2f %.0f\ndrive %s 1 0\nrun 12\n"
                  "expect near %s %s/StartPad %.0f\n",
                  row.selected_level_key, l, row.scene, vehicle.c_str(), at.x, at.z,
                  at.yaw + (l % 2 == 0 ? 90.0f : -90.0f), vehicle.c_str(), vehicle.c_str(), level.c_str(), reach + 1.0f);
    text += buf;
    std::snprintf(buf, sizeof buf, "drive %s 0 0\nplace %s %.2f -20 %.2f\nframe 2\nexpect near %s %s/StartPad 1.2\n",
                  vehicle.c_str(), vehicle.c_str(), at.x, at.z, vehicle.c_str(), level.c_str());
    text += buf;
  }
  const auto file = out / "tests" / "scenarios" / "game" /
                    (std::string("transport_starts_") + (mode == Mode::car ? "car" : "bike") + ".scenario");
  std::filesystem::create_directories(file.parent_path());
  std::ofstream f(file, std::ios::binary);
  f << text;
  if (!f) throw std::runtime_error("cannot write " + file.string());
}

void generate(const std::filesystem::path& out) {
  if (std::getenv("SCENEGEN_TRANSPORT_TIMES"))
    for (int l = 0; l < kLevels; ++l)
      std::fprintf(stderr, "level %d: route %.0f m, bike transport %.0f m\n", l,
                   route_length(route_of(Mode::car, l)), route_length(route_of(Mode::bike, l)));
  check_times(Mode::car);
  check_times(Mode::bike);
  check_shapes(Mode::car);
  check_shapes(Mode::bike);
  check_starts(Mode::car);
  check_starts(Mode::bike);
  const std::filesystem::path prefabs = out / "scenes" / "prefabs" / "transport";
  scenegen::write_json(prefabs / "truck.json", truck_prefab());
  scenegen::write_json(prefabs / "loading_spot.json", loading_spot_prefab());
  scenegen::write_json(prefabs / "cone.json", cone_prefab());
  scenegen::write_json(prefabs / "tree.json", tree_prefab());
  scenegen::write_json(prefabs / "building.json", building_prefab());
  for (Mode mode : {Mode::car, Mode::bike}) {
    scenegen::write_json(out / "scenes" / (std::string(mode_row(mode).scene) + ".json"),
                         scene(mode));
    write_start_check(out, mode);
  }
}

scenegen::Register reg("transport", generate);

}  // namespace
