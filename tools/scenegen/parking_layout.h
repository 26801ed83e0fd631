#pragma once
// The parking levels as the generator lays them out: plane geometry, the two vehicles, the
// pieces of a level, its route and bay. parking.cpp builds the scenes from them;
// parking_layouts.cpp holds the level tables, the layout kinds beyond the first six and the
// layout signature that keeps every level of a mode its own.

#include <array>
#include <cmath>
#include <filesystem>
#include <utility>
#include <string>
#include <vector>

#include "core/Modes.h"

namespace scenegen::parking_layout {

// Every parking mode plays these levels (checked against each row in generate()).
constexpr int kLevels = loadspot::CarParking.levels;
constexpr double kPi = 3.14159265358979323846;

// ---------------------------------------------------------------------------------------------
// Plane geometry for the checks

struct P2 {
  double x = 0, z = 0;
};
inline P2 operator+(P2 a, P2 b) { return {a.x + b.x, a.z + b.z}; }
inline P2 operator-(P2 a, P2 b) { return {a.x - b.x, a.z - b.z}; }
inline P2 operator*(P2 a, double s) { return {a.x * s, a.z * s}; }
inline double dot(P2 a, P2 b) { return a.x * b.x + a.z * b.z; }
inline double length(P2 a) { return std::sqrt(dot(a, a)); }
inline P2 unit(P2 a) { return a * (1.0 / length(a)); }
// Heading in degrees of a direction (yaw 0 faces +Z, yaw 90 faces +X).
inline double yaw_of(P2 d) { return std::atan2(d.x, d.z) * 180.0 / kPi; }
inline P2 dir_of(double yaw) { return {std::sin(yaw * kPi / 180.0), std::cos(yaw * kPi / 180.0)}; }
// The lateral axis to the right of a heading.
inline P2 right_of(P2 d) { return {d.z, -d.x}; }

// An oriented rectangle on the ground: centre, heading, half extents (across, along).
struct Rect {
  P2 c;
  double yaw = 0;
  double hw = 0, hl = 0;
  std::array<P2, 4> corners() const {
    P2 f = dir_of(yaw), r = right_of(f);
    return {c + f * hl + r * hw, c + f * hl - r * hw, c - f * hl - r * hw, c - f * hl + r * hw};
  }
};

inline bool overlaps(const Rect& a, const Rect& b) {
  const auto ca = a.corners(), cb = b.corners();
  for (const Rect* r : {&a, &b}) {
    P2 f = dir_of(r->yaw);
    for (P2 axis : {f, right_of(f)}) {
      double amin = 1e9, amax = -1e9, bmin = 1e9, bmax = -1e9;
      for (P2 p : ca) amin = std::min(amin, dot(p, axis)), amax = std::max(amax, dot(p, axis));
      for (P2 p : cb) bmin = std::min(bmin, dot(p, axis)), bmax = std::max(bmax, dot(p, axis));
      if (amax < bmin || bmax < amin) return false;
    }
  }
  return true;
}

// ---------------------------------------------------------------------------------------------
// The two vehicles

struct Vehicle {
  const char* scene;
  loadspot::ModeVehicle kind;
  double width, length;  // footprint
  double turn_radius;    // the smallest turn a careful driver makes
  double spawn_height;   // height of the vehicle's origin when it stands on the ground
  double free_first;     // free width left and right together in the bay of level 0 ...
  double free_last;      // ... and of level 49
  double lane_first;     // free width of the lanes the cones line, level 0 and 49
  double lane_last;
  double speed;       // metres per second a careful keyboard driver averages along the route
  double turn_back;   // seconds each change of direction costs
  double barrier;     // seconds each moving barrier costs (watching it, waiting for the gap)
};

inline const Vehicle kCar{loadspot::CarParking.scene, loadspot::ModeVehicle::car, 2.0, 4.5, 6.0, 0.0, 2.4, 0.8, 4.0, 2.2, 4.7, 5.0, 5.7};
inline const Vehicle kBike{loadspot::BikeParking.scene, loadspot::ModeVehicle::bike, 0.9, 2.2, 3.5, 0.0, 1.6, 0.5, 2.6, 1.4, 3.75, 3.7, 3.8};

inline double lerp(double a, double b, double t) { return a + (b - a) * t; }
inline double progress(int level) { return static_cast<double>(level) / (kLevels - 1); }

// Themes (distances in the vehicle's own metres):
//   S  straight ahead: a = distance to the bay, b = lateral offset of the bay
//   T  a turn into a side street: a = distance to the corner, b = distance after it (sign: +
//      right, - left); n > 0 closes the corner's shortcut with a fixed barrier
//   R  past the bay ahead on a side lane, back in front of it and backwards in: a = distance to
//      the bay, b = side passed
//   B  driving past a side bay and reversing into it: a = distance to the bay, b = side (+1
//      right, -1 left); n = parked cars along the lane
//   Z  slalom round n cones a metres apart, b = how far the route swings out; tapes from each
//      cone to the lane side the route must not take
//   M  n moving barriers across a lane a metres long, the bay round the corner at its end;
//      b = their period in seconds (sliding gates, and swinging arms from level 45 on)
//   A  an angled bay in a car park: a = aisle to the turn, b = run into the bay (sign: side),
//      n = parked cars each side
//   L  a narrow walled alley: n bends a metres apart, each moving it b sideways
//   O  a roundabout a metres ahead: out at exit n (1 right, 2 straight on, 3 left), the bay
//      b metres along the exit road
//   D  backwards round the corner into a loading dock between n trucks each side: a = distance
//      to the dock, b = side
//   H  a hairpin round the end of a wall, the bay on the way back: a = lane length, b = side,
//      n = parked cars along the way back
//   C  a street of n parked cars on alternating sides, a metres apart, the route swinging b
//      out round them
struct Row {
  char theme;
  double a, b;
  int n;
};

// One row per level index of the vehicle's own table (parking_layouts.cpp).
const Row& row_of(const Vehicle& v, int index);

// ---------------------------------------------------------------------------------------------
// A level as built

enum class Kind { cone, block, parked_car, kerb, gate, slider, arm };

struct Piece {
  Kind kind;
  P2 at;
  double yaw = 0;
  double len = 0;     // block, kerb, gate, slider, arm: length across
  double period = 0;  // slider, arm
  int variant = 0;    // parked car colour
};

struct Waypoint {
  P2 at;
  bool reverse = false;  // the leg that ends here is driven backwards
};

struct Level {
  int index = 0;
  char theme = 'S';
  P2 start;
  double start_yaw = 0;
  std::vector<Waypoint> route;  // from the start to the bay centre
  P2 bay;
  double bay_yaw = 0;   // the heading of travel into the bay
  double bay_free = 0;  // bay width minus vehicle width
  double lane_free = 0;
  bool reverse_in = false;
  std::vector<Piece> pieces;
  double route_length = 0;
  int moving = 0;
  int cusps = 0;
  // Where the layout lies in the scene: the level object's place and heading (the layout's own
  // frame has the start at its origin, facing +Z).
  P2 place;
  double place_yaw = 0;
};

// A point of a level's own frame in the scene.
inline P2 in_scene(const Level& l, P2 p) {
  const P2 f = dir_of(l.place_yaw);
  return l.place + f * p.z + right_of(f) * p.x;
}

inline double bay_width(const Vehicle& v, const Level& l) { return v.width + l.bay_free; }
inline double bay_length(const Vehicle& v) { return v.length + 1.2; }
// How far before the bay centre the straight run into the bay starts (the "Approach" marker).
inline double approach_distance(const Vehicle& v) { return bay_length(v) / 2 + v.length * 1.5; }

// The obstacles that frame the bay: the kerb behind it and, by band, cones at its mouth or
// parked cars beside it.

// The obstacles that frame the bay, cones along the route, and the bay at the route's end
// (parking_layouts.cpp).
void frame_bay(const Vehicle& v, Level& l);
void line_route(const Vehicle& v, Level& l, double spacing);
void finish(const Vehicle& v, Level& l);

// Lays out a level of one of the kinds parking_layouts.cpp adds; false for a theme it does not
// know.
bool build_more(const Vehicle& v, const Row& row, Level& l);

// What a player would call the level's layout: its kind, the route's shape and what stands
// along it, rounded to the metre and the same for a level and its mirror image. Two levels of a
// mode with one signature are copies.
std::string layout_signature(const Level& l);

// The name of a layout kind ("straight into a bay", ...), for the maps page.
const char* kind_name(char theme);

// How many layout kinds there are.
int kind_count();

// Writes docs/maps/layouts.md: each layout kind of each parking mode once, with the map of its
// first level (docs/maps/levels/, copied there by tools/autoplay) and the list of its levels.
// `modes`: each mode scene with its levels' themes in level order.
void write_layouts_page(const std::filesystem::path& out,
                        const std::vector<std::pair<std::string, std::vector<char>>>& modes);

// Puts a level somewhere of its own in the scene (a start spot and heading of its own) and
// closes its yard with a fence of blocks round everything it holds.
void place_and_fence(const Vehicle& v, Level& l);

}  // namespace scenegen::parking_layout
