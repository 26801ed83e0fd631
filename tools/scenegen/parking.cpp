// The parking scenes "Parking" (a car) and "BikeParking" (the parking bike): 50 level layouts
// each, the HUD, cameras and the player vehicle, written from the level table below.
//
// A level is one row: a theme and three numbers (see Row). Each theme turns its row into a
// route (the line a careful driver follows from the start marker to the bay), the bay at the
// route's end, cones lining the route, and the theme's own obstacles and barriers. Difficulty
// grows with the level: the bay's free width shrinks from level 0 to level 49, and the bands
// go from straight drives to turns, reversing in, slaloms and moving barriers.
//
// Before anything is written every level is checked: the vehicle, swept along the route with
// a safety margin, must touch no obstacle and no fixed barrier, the turns must suit the
// vehicle's turning circle, and the bay must be reached straight on over its last metres. The
// countdown's ten allotted times are derived from the routes (see allotted_time). A table that
// fails a check stops the generator with a message naming the level.
//
// docs/levels-parking.md tells how to add or change a level.

#include <algorithm>
#include <cctype>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/Modes.h"
#include "tools/scenegen/ads.h"
#include "tools/scenegen/ground_contact.h"
#include "tools/scenegen/hud_controls.h"
#include "tools/scenegen/lamp_posts.h"
#include "tools/scenegen/looks.h"
#include "tools/scenegen/objects.h"
#include "tools/scenegen/parking_layout.h"
#include "tools/scenegen/props.h"
#include "tools/scenegen/scenegen.h"
#include "tools/scenegen/ui.h"

namespace {

using namespace scenegen;  // the shared builders (objects.h)
using namespace scenegen::parking_layout;  // the levels' geometry and tables

constexpr int kSlots = 10;
// How far a sliding boom's housing stands back from the lane: the boom is out of the lane for
// that much more of each stroke.
constexpr double kSliderRetreat = 2.5;
// A swinging arm takes this much longer over its swing than a boom over its stroke: it sweeps
// a long stretch of lane and must leave a driver a fair gap.
constexpr double kArmSlowdown = 1.5;

// ---------------------------------------------------------------------------------------------
// Numbers and small JSON helpers

namespace ui = scenegen::ui;

// Level geometry lies on a millimetre grid.
double mm(double x) { return std::round(x * 1000.0) / 1000.0; }

ordered_json mm3(double x, double y, double z) { return scenegen::vec3(mm(x), mm(y), mm(z)); }

void locate(ordered_json& o, double x, double y, double z, double yaw = 0.0) {
  o["position"] = mm3(x, y, z);
  if (mm(yaw) != 0.0) o["rotation"] = mm3(0, yaw, 0);
}

// A visible part without a collider: a mesh at (x, y, z) scaled to (sx, sy, sz).
ordered_json shape(const std::string& name, double x, double y, double z, double sx, double sy,
                   double sz, const char* mesh, const char* material) {
  ordered_json o = named(name);
  locate(o, x, y, z);
  o["scale"] = mm3(sx, sy, sz);
  return add(o, renderer(mesh, material));
}


Level build_level(const Vehicle& v, int index, const Row& row) {
  Level l;
  l.index = index;
  l.theme = row.theme;
  const double t = progress(index);
  l.bay_free = lerp(v.free_first, v.free_last, t);
  l.lane_free = lerp(v.lane_first, v.lane_last, t);
  // Each vehicle's table is in its own metres.
  const double a = row.a;
  l.start = {0, 0};
  l.start_yaw = 0;
  auto wp = [&](double x, double z, bool rev = false) { l.route.push_back({{x, z}, rev}); };
  wp(0, 0);
  // A change of lane by `off` on the way to a bay `a` metres ahead (or behind), leaving the
  // straight run into the bay free.
  auto shift_lane = [&](double off, double a, bool back) {
    const double sign = back ? -1.0 : 1.0;
    const double z2 = a - std::max(approach_distance(v) + 3.0, 0.45 * a);
    const double z1 = z2 - std::min(z2 - 2.0, std::max(3.0 * std::fabs(off), 6.0));
    wp(0, sign * z1, back);
    wp(off, sign * z2, back);
  };

  switch (row.theme) {
    case 'S': {
      const double off = row.b;
      if (off != 0.0) shift_lane(off, a, false);
      wp(off, a);
      line_route(v, l, 4.0);
      finish(v, l);
      break;
    }
    case 'T': {
      const double side = row.b > 0 ? 1.0 : -1.0, after = std::fabs(row.b);
      wp(0, a);
      wp(side * after, a);
      line_route(v, l, 4.0);
      // The outside of the corner is a wall of concrete blocks.
      const double outer = v.width / 2 + l.lane_free / 2 + 1.2;
      for (double s = -outer + 1.0; s <= v.turn_radius + 1.0; s += 2.0)
        l.pieces.push_back({Kind::block, {side * s, a + outer}, 0, 1.9});
      for (double z = a + outer - 2.0; z >= a - v.turn_radius; z -= 2.0)
        l.pieces.push_back({Kind::block, {-side * outer, z}, 90, 1.9});
      if (row.n > 0) {
        // A striped boom inside the corner, where cutting it short would take the vehicle.
        const P2 centre{side * v.turn_radius, a - v.turn_radius};
        const P2 corner{0, a};
        const P2 u = unit(corner - centre);
        const double reach = v.turn_radius - v.width / 2 - 0.6;
        const double len = std::min(2.5, reach - 0.5);
        l.pieces.push_back({Kind::gate, centre + u * (reach - len / 2), yaw_of(u) - 90, len});
      }
      finish(v, l);
      break;
    }
    case 'B': {
      // Past the bay on the lane, then backwards round the corner into it.
      const double side = row.b > 0 ? 1.0 : -1.0;
      const double sideways = v.turn_radius + approach_distance(v) + 0.5;
      wp(0, a + v.turn_radius + v.length);
      wp(0, a, true);
      wp(side * sideways, a, true);
      l.cusps = 1;
      // Parked cars line the lane on the bay's side, before and after it.
      const double lane_edge = v.width / 2 + l.lane_free / 2 + 0.3 + kCar.width / 2;
      for (int k = 0; k < row.n; ++k) {
        const double z = a - v.turn_radius - 3.0 - k * (kCar.length + 1.2);
        if (z > kCar.length)
          l.pieces.push_back({Kind::parked_car, {side * lane_edge, z}, 0, 0, 0, (index + k) % 4});
      }
      // A wall across the lane's far end and along the side opposite the bay.
      const double far = a + v.turn_radius + v.length + v.length;
      const double opposite = -side * (v.width / 2 + l.lane_free / 2 + v.turn_radius * 0.6 + 1.0);
      l.pieces.push_back({Kind::kerb, {0, far}, 0, 2 * std::fabs(opposite) + 2.0});
      for (double z = far - 2.0; z >= a - v.turn_radius; z -= 4.0)
        l.pieces.push_back({Kind::block, {opposite, z}, 90, 1.9});
      finish(v, l);
      break;
    }
    case 'Z': {
      const double swing = row.b * (v.width / kCar.width * 0.4 + 0.6);
      const double lane_half = swing + v.width / 2 + l.lane_free / 2 + 0.6;
      double z = a;
      for (int k = 0; k < row.n; ++k, z += a) {
        const double side = k % 2 == 0 ? 1.0 : -1.0;  // the route passes this cone on that side
        l.pieces.push_back({Kind::cone, {0, z}});
        wp(side * swing, z);
        // Tape from the cone to the lane side the route must not take.
        const double tape = lane_half - 0.4;
        l.pieces.push_back({Kind::gate, {-side * (0.4 + tape / 2), z}, 0, tape});
        l.pieces.push_back({Kind::cone, {-side * (lane_half), z}});
      }
      wp(0, z + a * 0.3);
      wp(0, z + a * 0.3 + v.turn_radius + approach_distance(v));
      // Concrete blocks along both sides of the slalom.
      for (double bz = a * 0.5; bz <= z; bz += 4.0)
        for (double side : {-1.0, 1.0})
          l.pieces.push_back({Kind::block, {side * (lane_half + 0.8), bz}, 90, 1.9});
      finish(v, l);
      break;
    }
    case 'M': {
      // The lane ends at a wall: the bay lies round the corner at its end, so that rushing
      // through a barrier wins no time (the corner wants a slow car anyway).
      const double turn = index % 2 == 0 ? 1.0 : -1.0;
      wp(0, a);
      wp(turn * (approach_distance(v) + v.turn_radius + 2.0), a);
      const double lane_half = v.width / 2 + l.lane_free / 2 + 0.2;
      {
        const double outer = v.width / 2 + l.lane_free / 2 + 1.2;
        for (double s = -outer + 1.0; s <= v.turn_radius + 1.0; s += 2.0)
          l.pieces.push_back({Kind::block, {turn * s, a + outer}, 0, 1.9});
        for (double z = a + outer - 2.0; z >= a - v.turn_radius; z -= 2.0)
          l.pieces.push_back({Kind::block, {-turn * outer, z}, 90, 1.9});
      }
      // The barriers stand between the start and the corner.
      // The first barrier leaves room for a run-up: a driver waits well back and goes as the
      // lane clears.
      const double lo = 9.5, hi = a - v.turn_radius - v.length - 4.0;
      std::vector<double> at;
      for (int k = 1; k <= row.n; ++k) at.push_back(lo + (hi - lo) * (k - 0.5) / row.n);
      for (int k = 1; k <= row.n; ++k) {
        const double z = at[static_cast<std::size_t>(k - 1)];
        const bool arm = index >= 45 && k % 2 == 0;
        const double side = k % 2 == 0 ? -1.0 : 1.0;
        if (arm) {
          // Pivot at the lane side; the arm sweeps across the lane and back.
          // At rest it lies along the lane side; it swings across the lane and back.
          l.pieces.push_back({Kind::arm,
                              {side * (lane_half + 0.3), z},
                              -90,
                              2 * lane_half + 0.3,
                              row.b * kArmSlowdown,
                              side > 0 ? 1 : 0});
        } else {
          // A boom sliding out across the lane from its housing at the side.
          // Its housing stands back from the lane, so the lane stays clear for a good part of
          // each stroke.
          l.pieces.push_back({Kind::slider, {side * (lane_half * 2 + 0.5 + kSliderRetreat), z}, 0,
                              2 * lane_half + 0.4, row.b});
          l.pieces.push_back(
              {Kind::block, {side * (lane_half * 3 + 1.2 + kSliderRetreat), z}, 90, 0.9});
        }
        l.moving += 1;
      }
      line_route(v, l, 3.0);
      // Clear the cones from where the booms swing or slide.
      std::vector<Piece> kept;
      for (const Piece& p : l.pieces) {
        bool near_barrier = false;
        for (double z : at)
          if (p.kind == Kind::cone && p.at.z > z - 2.0 && p.at.z < z + 2 * lane_half + 2.0)
            near_barrier = true;
        if (!near_barrier) kept.push_back(p);
      }
      l.pieces = kept;
      finish(v, l);
      break;
    }
    default:
      if (!build_more(v, row, l))
        throw std::runtime_error("level " + std::to_string(index) + ": unknown theme '" +
                                 std::string(1, row.theme) + "'");
  }
  l.start_yaw = yaw_of(l.route[1].at - l.route[0].at);
  if (l.route[1].reverse) l.start_yaw += 180;
  return l;
}

// ---------------------------------------------------------------------------------------------
// Checks

// The footprint of a piece that the vehicle must keep clear of (moving barriers excluded: the
// player times them).
std::optional<Rect> footprint(const Piece& p) {
  switch (p.kind) {
    case Kind::cone:
      return Rect{p.at, 0, 0.25, 0.25};
    case Kind::block:
      return Rect{p.at, p.yaw + 90, 0.3, p.len / 2};
    case Kind::kerb:
      return Rect{p.at, p.yaw + 90, 0.2, p.len / 2};
    case Kind::parked_car:
      return Rect{p.at, p.yaw, (kCar.width - 0.1) / 2, (kCar.length - 0.2) / 2};
    case Kind::gate:
      return Rect{p.at, p.yaw + 90, 0.15, p.len / 2};
    case Kind::slider:
    case Kind::arm:
      return std::nullopt;
  }
  return std::nullopt;
}

// Where a moving barrier reaches while it moves: the whole stroke of a sliding boom, the square
// round the quarter circle an arm sweeps.
std::optional<Rect> moving_zone(const Piece& p) {
  if (p.kind == Kind::slider) {
    const double toward = p.at.x > 0 ? -1.0 : 1.0;
    const double travel = p.len + 0.3 + kSliderRetreat;
    return Rect{p.at + P2{toward * travel / 2, 0}, 90, 0.2, (p.len + travel) / 2};
  }
  if (p.kind == Kind::arm) {
    const double across = p.variant == 1 ? -1.0 : 1.0;
    // From pointing away from the lane (half a swing back) to straight across it.
    return Rect{p.at + P2{across * p.len * 0.15, p.len / 2}, 0, p.len * 0.85, p.len / 2};
  }
  return std::nullopt;
}

// The vehicle's centre line along the route: straight legs joined by arcs of the turning
// radius; a leg driven in the other direction starts at a cusp.
struct Pose {
  P2 at;
  double yaw;
  double along;  // metres driven so far
  bool reverse = false;  // driven backwards here
};

std::vector<Pose> sweep(const Vehicle& v, const Level& l) {
  const auto& r = l.route;
  std::vector<Pose> out;
  const double step = 0.2;
  double along = 0;
  // Entry point of each leg after its corner's arc, and exit before the next corner.
  std::vector<P2> from(r.size()), to(r.size());
  struct Arc {
    bool any = false;
    P2 centre;
    double a0 = 0, a1 = 0, radius = 0;
  };
  std::vector<Arc> arcs(r.size());
  for (std::size_t k = 1; k < r.size(); ++k) from[k] = r[k - 1].at, to[k] = r[k].at;
  for (std::size_t k = 1; k + 1 < r.size(); ++k) {
    const bool cusp = r[k].reverse != r[k + 1].reverse;
    if (cusp) continue;
    const P2 d0 = unit(r[k].at - r[k - 1].at), d1 = unit(r[k + 1].at - r[k].at);
    const double turn = std::acos(std::clamp(dot(d0, d1), -1.0, 1.0));
    if (turn < 1e-6) continue;
    const double tangent = v.turn_radius * std::tan(turn / 2);
    const double in = length(r[k].at - r[k - 1].at), outl = length(r[k + 1].at - r[k].at);
    // A leg shares its length with the arcs at both of its ends, unless an end is the start, a
    // change of direction or the bay (whose straight run in must stay straight).
    const bool free_in = k == 1 || r[k - 1].reverse != r[k].reverse;
    const bool free_out = k + 2 < r.size() && r[k + 1].reverse != r[k + 2].reverse;
    const double room_in = free_in ? in : in / 2;
    const double room_out = k + 2 == r.size() ? outl - approach_distance(v)
                            : free_out        ? outl
                                              : outl / 2;
    if (tangent > room_in + 1e-9 || tangent > room_out + 1e-9)
      throw std::runtime_error(std::string(v.scene) + " level " + std::to_string(l.index) +
                               ": the turn at waypoint " + std::to_string(k) +
                               " is too sharp for a turning radius of " +
                               std::to_string(v.turn_radius) + " m");
    to[k] = r[k].at - d0 * tangent;
    from[k + 1] = r[k].at + d1 * tangent;
    const double cross = d0.x * d1.z - d0.z * d1.x;  // > 0: turning left
    const P2 normal = cross > 0 ? P2{-d0.z, d0.x} : P2{d0.z, -d0.x};
    Arc& arc = arcs[k];
    arc.any = true;
    arc.radius = v.turn_radius;
    arc.centre = to[k] + normal * v.turn_radius;
    const P2 s = to[k] - arc.centre, e = from[k + 1] - arc.centre;
    arc.a0 = std::atan2(s.z, s.x);
    arc.a1 = std::atan2(e.z, e.x);
    double delta = arc.a1 - arc.a0;
    while (delta > kPi) delta -= 2 * kPi;
    while (delta < -kPi) delta += 2 * kPi;
    arc.a1 = arc.a0 + delta;
  }
  for (std::size_t k = 1; k < r.size(); ++k) {
    const P2 a = from[k], b = to[k];
    const double seg = length(b - a);
    const P2 f = seg > 1e-9 ? unit(b - a) : unit(r[k].at - r[k - 1].at);
    const double heading = yaw_of(f) + (r[k].reverse ? 180.0 : 0.0);
    for (double s = 0; s < seg; s += step)
      out.push_back({a + f * s, heading, along + s, r[k].reverse});
    along += seg;
    if (arcs[k].any) {
      const Arc& arc = arcs[k];
      const int n = std::max(2, static_cast<int>(std::fabs(arc.a1 - arc.a0) * arc.radius / step));
      for (int i = 0; i <= n; ++i) {
        const double ang = arc.a0 + (arc.a1 - arc.a0) * i / n;
        const P2 p = arc.centre + P2{std::cos(ang), std::sin(ang)} * arc.radius;
        const double sgn = arc.a1 > arc.a0 ? 1.0 : -1.0;
        const P2 tangent{-std::sin(ang) * sgn, std::cos(ang) * sgn};
        out.push_back({p, yaw_of(tangent) + (r[k + 1].reverse ? 180.0 : 0.0),
                       along + arc.radius * std::fabs(ang - arc.a0), r[k + 1].reverse});
      }
      along += arc.radius * std::fabs(arc.a1 - arc.a0);
    }
  }
  out.push_back({r.back().at,
                 yaw_of(r.back().at - r[r.size() - 2].at) + (r.back().reverse ? 180.0 : 0.0),
                 along, r.back().reverse});
  return out;
}

void check(const Vehicle& v, Level& l) {
  const std::string where = std::string(v.scene) + " level " + std::to_string(l.index);
  const auto poses = sweep(v, l);
  l.route_length = poses.back().along;
  for (std::size_t k = 1; k + 1 < l.route.size(); ++k)
    if (l.route[k].reverse != l.route[k + 1].reverse) l.cusps = std::max(l.cusps, 1);
  // The run into the bay is straight from the approach marker on.
  const double last_leg = length(l.route.back().at - l.route[l.route.size() - 2].at);
  if (last_leg < approach_distance(v))
    throw std::runtime_error(where + ": the last leg into the bay is too short (" +
                             std::to_string(last_leg) + " m)");
  // Moving barriers keep away from the start and from the straight run into the bay.
  {
    const P2 f = dir_of(l.bay_yaw);
    const double run = approach_distance(v) + v.length / 2;
    const Rect approach{l.bay - f * (run / 2), l.bay_yaw, v.width / 2 + 0.3, run / 2};
    const Rect start{l.start, l.start_yaw, v.width / 2 + 0.3, v.length / 2 + 0.3};
    for (const Piece& piece : l.pieces)
      if (const auto zone = moving_zone(piece))
        if (overlaps(*zone, approach) || overlaps(*zone, start))
          throw std::runtime_error(where + ": a moving barrier at (" + std::to_string(piece.at.x) +
                                   ", " + std::to_string(piece.at.z) +
                                   ") reaches the start or the run into the bay");
  }
  const double margin = 0.2;
  for (const Pose& p : poses) {
    const Rect body{p.at, p.yaw, v.width / 2 + margin, v.length / 2 + margin};
    for (const Piece& piece : l.pieces) {
      const auto fp = footprint(piece);
      if (!fp) continue;
      // The bay's kerb stops the vehicle in the bay: the vehicle's front stays short of it.
      if (piece.kind == Kind::kerb && length(piece.at - l.bay) < bay_length(v)) {
        const Rect tight{p.at, p.yaw, v.width / 2, v.length / 2};
        if (overlaps(tight, *fp))
          throw std::runtime_error(where + ": the bay's kerb is inside the parked vehicle");
        continue;
      }
      if (overlaps(body, *fp)) {
        char buf[200];
        std::snprintf(buf, sizeof buf,
                      ": the route at (%.1f, %.1f) runs into an obstacle (piece kind %d) at (%.1f, %.1f)",
                      p.at.x, p.at.z, static_cast<int>(piece.kind), piece.at.x, piece.at.z);
        throw std::runtime_error(where + buf);
      }
    }
  }
}

// The start shows where to go: the first leg is driven forwards and the bay lies in the view of
// the camera behind the vehicle.
void check_start_view(const Vehicle& v, const Level& l) {
  const P2 eye{0, -6.0};
  const double off = std::fabs(yaw_of(l.bay - eye));
  if (l.route.size() < 2 || l.route[1].reverse || off > 55.0)
    throw std::runtime_error(std::string(v.scene) + " level " + std::to_string(l.index) +
                             ": the start does not show the bay (" + std::to_string(off) +
                             " degrees off the heading)");
}

// No two levels of a mode are alike, and every kind of layout is played.
void check_all_different(const Vehicle& v, const std::vector<Level>& levels) {
  std::map<std::string, int> seen;
  std::set<char> kinds;
  for (const Level& l : levels) {
    kinds.insert(l.theme);
    const auto [it, fresh] = seen.emplace(layout_signature(l), l.index);
    if (!fresh)
      throw std::runtime_error(std::string(v.scene) + " level " + std::to_string(l.index + 1) +
                               " has the layout of level " + std::to_string(it->second + 1) + " (" +
                               it->first + ")");
  }
  if (static_cast<int>(kinds.size()) < kind_count())
    throw std::runtime_error(std::string(v.scene) + ": " + std::to_string(kinds.size()) + " of the " +
                             std::to_string(kind_count()) + " layout kinds are played");
}

// Seconds a careful keyboard player needs for a level: a start, the route at a careful speed,
// a stop for each change of direction and a wait for each moving barrier (the figures fit what
// `loadspot autoplay --inputs keyboard` takes, within a tenth).
double needed_time(const Vehicle& v, const Level& l) {
  return 6.0 + l.route_length / v.speed + v.turn_back * l.cusps + v.barrier * l.moving;
}

// The allotted time of each slot: the levels n, n+10, ..., n+40 share slot n % 10 and come in
// the order of what they need, so the time is set by the last of them: 1.36 times its need
// (where a careful keyboard player keeps about a quarter of the time), and at least 1.45 times
// what each earlier level of the slot needs; the earlier levels, which need less, keep more. In
// whole seconds, and at least 30.
std::array<int, kSlots> allotted_times(const Vehicle& v, const std::vector<Level>& levels) {
  std::array<int, kSlots> times{};
  for (const Level& l : levels) {
    const bool last = l.index + kSlots >= kLevels;
    const double want = std::max(30.0, (last ? 1.36 : 1.45) * needed_time(v, l));
    const int seconds = static_cast<int>(std::ceil(want));
    int& slot = times[static_cast<std::size_t>(l.index % kSlots)];
    slot = std::max(slot, seconds);
  }
  return times;
}

// ---------------------------------------------------------------------------------------------
// Scene objects of a level

const char* const kParkedColours[] = {"Parking_CarRed", "Parking_CarBlue", "Parking_CarWhite",
                                      "Parking_CarGrey"};

ordered_json prefab(const std::string& path, const std::string& name, P2 at, double y, double yaw) {
  ordered_json o;
  o["prefab"] = path;
  o["name"] = name;
  locate(o, at.x, y, at.z, yaw);
  return o;
}

// Pieces are prefab instances; those whose size varies are scaled, one metre of length per
// unit of x scale.
ordered_json piece_object(const Piece& p, int n) {
  const std::string id = std::to_string(n);
  auto scaled = [&](const char* path, const std::string& name, double y, double sy, double sz) {
    ordered_json o = prefab(path, name, p.at, y, p.yaw);
    o["overrides"][""]["scale"] = mm3(p.len, sy, sz);
    return o;
  };
  switch (p.kind) {
    case Kind::cone:
      return prefab("parking/cone", "Cone" + id, p.at, 0.375, 0);
    case Kind::block:
      return scaled("parking/block", "Block" + id, 0.4, 0.8, 0.6);
    case Kind::kerb:
      return scaled("parking/kerb", "Kerb" + id, 0.125, 0.25, 0.4);
    case Kind::parked_car: {
      ordered_json o = prefab("parking/parked_car", "ParkedCar" + id, p.at, 0.7, p.yaw);
      o["overrides"][""]["fields"]["MeshRenderer"]["materials"] =
          ordered_json::array({kParkedColours[p.variant % 4]});
      return o;
    }
    case Kind::gate:
      return scaled("parking/gate", "Gate" + id, 0.9, 0.12, 0.12);
    case Kind::slider: {
      // The boom slides along its length, out across the lane and back into its housing; the
      // clip moves it in the level's axes.
      ordered_json o = scaled("parking/slider", "SlidingGate" + id, 0.9, 0.14, 0.14);
      const double toward = p.at.x > 0 ? -1.0 : 1.0;
      o["overrides"][""]["fields"]["Animator"]["clips"] =
          ordered_json::array({{{"property", "position"},
                                {"from", mm3(0, 0, 0)},
                                {"to", mm3(toward * (p.len + 0.3 + kSliderRetreat), 0, 0)},
                                {"duration", scenegen::num(mm(p.period))},
                                {"parameter", "moving"},
                                {"mode", "pingpong"}}});
      return o;
    }
    case Kind::arm: {
      // The post is the pivot; the beam reaches p.len across the lane when swung in.
      ordered_json o = prefab("parking/arm", "SwingArm" + id, p.at, 0.0, p.yaw);
      o["overrides"][""]["fields"]["Collider"]["size"] = mm3(p.len, 0.5, 0.3);
      o["overrides"][""]["fields"]["Collider"]["center"] = mm3(p.len / 2, 0.9, 0);
      o["overrides"]["Beam"]["position"] = mm3(p.len / 2, 0.9, 0);
      o["overrides"]["Beam"]["scale"] = mm3(p.len, 0.14, 0.14);
      const double swing =
          p.variant == 1 ? -90.0 : 90.0;  // across the lane, from its right or left
      o["overrides"][""]["fields"]["Animator"]["clips"] =
          ordered_json::array({{{"property", "rotation"},
                                {"from", mm3(0, -swing / 2, 0)},
                                {"to", mm3(0, swing, 0)},
                                {"duration", scenegen::num(mm(p.period))},
                                {"parameter", "moving"},
                                {"mode", "pingpong"}}});
      return o;
    }
  }
  return {};
}

// The bay: a trigger over the back metre of the slot, with painted lines round the slot.
ordered_json bay_object(const Vehicle& v, const Level& l, const char* bay_type) {
  const double w = bay_width(v, l), len = bay_length(v);
  ordered_json bay = named("ParkingPoint");
  locate(bay, l.bay.x, 0.0, l.bay.z, l.bay_yaw);
  // The trigger: nose (or tail, reversing in) within a metre of the back line.
  add(bay, box_collider(true, mm3(w - 0.3, 2.0, 1.0), mm3(0, 1.0, len / 2 - 0.5)));
  add(bay, {{"type", bay_type}});
  auto line = [&](const std::string& name, double x, double z, double sx, double sz) {
    child(bay, shape(name, x, 0.012, z, sx, 0.02, sz, "box", "Parking_Line"));
  };
  line("LineLeft", -w / 2, 0, 0.14, len);
  line("LineRight", w / 2, 0, 0.14, len);
  line("LineBack", 0, len / 2, w + 0.14, 0.14);
  child(bay, shape("Floor", 0, 0.006, 0, w - 0.14, 0.01, len, "box", "Parking_BayFloor"));
  // The sign at the back: a letter P on a post.
  child(bay, shape("Sign", 0, 1.6, len / 2 + 0.9, 0.9, 0.9, 0.08, "box", "Parking_Sign"));
  return bay;
}

// The route as the scene carries it: the swept centre line, thinned to where the heading turns
// by a few degrees, every change of direction kept.
ordered_json route_object(const Vehicle& v, const Level& l) {
  const auto poses = sweep(v, l);
  std::vector<scenegen::RoutePoint> points;
  const Pose* kept = nullptr;
  for (std::size_t k = 1; k < poses.size(); ++k) {
    const Pose& p = poses[k];
    const bool last = k + 1 == poses.size();
    const bool cusp = !last && poses[k + 1].reverse != p.reverse;
    double turn = kept ? std::fabs(p.yaw - kept->yaw) : 90.0;
    while (turn > 180.0) turn = std::fabs(turn - 360.0);
    const double gap = kept ? length(p.at - kept->at) : 1e9;
    if (!last && !cusp && turn < 4.0 && gap < 8.0) continue;
    if (!last && !cusp && gap < 0.5) continue;
    points.push_back({p.at.x, v.spawn_height, p.at.z, p.reverse});
    kept = &p;
  }
  return scenegen::route_holder(
      {scenegen::route_of(v.kind == loadspot::ModeVehicle::car ? "PlayerCar" : "PlayerBike", points, scenegen::RouteEnd::bay)});
}

// Street lamps round the car park, outside its fence (the walls round the level's pieces are
// its outermost ones), their arms reaching in over it.
ordered_json car_park_lamps(const Level& l) {
  double x0 = 0, x1 = 0, z0 = 0, z1 = 0;
  for (const Piece& p : l.pieces)
    x0 = std::min(x0, p.at.x), x1 = std::max(x1, p.at.x), z0 = std::min(z0, p.at.z), z1 = std::max(z1, p.at.z);
  const std::vector<scenegen::lamp_posts::Stretch> sides = {
      {x0, z0, x1, z0}, {x1, z0, x1, z1}, {x1, z1, x0, z1}, {x0, z1, x0, z0}};
  // Both sides are offered; the ones inside the fence are left out.
  return scenegen::lamp_posts::along(sides, 1.6, 7.0, [&](double x, double z) {
    return x < x0 - 1.0 || x > x1 + 1.0 || z < z0 - 1.0 || z > z1 + 1.0;
  });
}

ordered_json level_object(const Vehicle& v, const Level& l, const char* bay_type) {
  ordered_json o = named("Level" + std::to_string(l.index + 1));
  o["active"] = false;
  locate(o, l.place.x, 0, l.place.z, l.place_yaw);
  add(o, scenegen::world_look(scenegen::LookFamily::parking, l.index, kLevels));
  int n = 1;
  for (const Piece& p : l.pieces) child(o, piece_object(p, n++));
  child(o, car_park_lamps(l));
  child(o, bay_object(v, l, bay_type));
  // Where a drive straight into the bay starts: two vehicle lengths out, facing the way the
  // vehicle drives in (backwards for a bay that is reversed into).
  const P2 f = dir_of(l.bay_yaw);
  const P2 approach = l.bay - f * approach_distance(v);
  ordered_json a = named("Approach");
  locate(a, approach.x, v.spawn_height, approach.z, l.bay_yaw + (l.reverse_in ? 180.0 : 0.0));
  child(o, std::move(a));
  child(o, route_object(v, l));
  return o;
}

// ---------------------------------------------------------------------------------------------
// HUD

// The HUD prefab's own root holds the mode's HUD component; its buttons call it through the
// level HUD base every mode's HUD shares.
const std::string kHud = ".:LevelHud";

// A result or pause panel in the style of every mode (ui.h), its buttons given by operation
// and caption in the order of its column; the Escape key presses `escape_op`.
ordered_json panel(const std::string& name, const std::string& title, ordered_json box_color,
                   const std::vector<std::pair<std::string, std::string>>& buttons,
                   const std::string& escape_op) {
  ordered_json p = ui::hud_panel(name, title, std::move(box_color));
  int n = 0;
  for (const auto& [op, caption] : buttons) {
    if (op.empty()) {  // a place left for something else
      ++n;
      continue;
    }
    const std::string button = op == "NextLevelButton" ? "Next"
                               : op == "ResumeButton"  ? "Resume"
                               : op == "RestartButton" ? "Restart"
                                                       : "Home";
    ordered_json colour = op == "RestartButton" ? ui::hud_again()
                          : op == "HomeButton"  ? ui::hud_home()
                                                : ui::hud_go();
    ordered_json b =
        ui::hud_panel_button(button, n++, caption, std::move(colour), list({call(kHud, op)}));
    if (op == escape_op) ui::on_escape(b);
    child(ui::hud_box(p), std::move(b));
  }
  return p;
}

// A parking mode: its row of the mode table and what its HUD shows.
struct ModeNames {
  const loadspot::ModeInfo& row;
  const char* effect_field;  // the HUD's start effect field: starteffect / start_effect
  const char* start_text;
};

// A hidden element with a picture of one colour.
ordered_json shade(const std::string& name, ordered_json r, ordered_json color) {
  ordered_json o = ui::element(name, std::move(r));
  hide(o);
  return add(o, ui::image(std::move(color)));
}

// The HUD of both parking scenes (scenes/prefabs/parking/hud.json): the canvas with the
// driving controls, timer, stars, gauge, effects and panels. Each scene adds its mode's HUD
// component and countdown to the root and sets the start text.
ordered_json hud_prefab() {
  ordered_json canvas = ui::element("Canvas", ui::stretch());
  // No banner over the driving controls: they hide it when they come on.
  ordered_json controls = ui::driving_controls("Controls", "./Controls", false);
  child(canvas, add(controls, ad::placement("PrivacyPolicyAd", "Gameplay")));
  // The camera button, the sensors' bar and the first level's hints, under the panels.
  child(canvas, hud_controls::camera_button(kHud, "./CameraButton"));
  child(canvas, hud_controls::sensors_bar());
  child(canvas, hud_controls::first_hints("."));

  // The top of the HUD, as in every mode (ui.h): pause and reset, the countdown, the coins.
  child(canvas, ui::hud_timer("Time"));
  child(canvas, ui::hud_banner("TimeUp"));
  child(canvas, ui::hud_pause(list({call(kHud, "PauseButton")})));
  child(canvas, ui::hud_reset(list({call(kHud, "ResetPosition")})));
  ordered_json coins = ui::hud_coins();
  child(canvas, add(coins, ordered_json{{"type", "CoinCounter"}, {"text", "./Coins/Text:Text"}}));

  ordered_json stars = ui::element("Stars", ui::rect(240, 70, 0, 0, 24, 124, 0, 0));
  for (int k = 0; k < 3; ++k) {
    ordered_json s = ui::element("Star" + std::to_string(k + 1),
                                 ui::rect(64, 64, 0, 0.5, 8 + k * 78, 0, 0, 0.5));
    child(stars, add(s, ui::star_image(true)));
  }
  child(canvas, std::move(stars));

  // The parking gauge: fills while the vehicle stands in the bay.
  ordered_json gauge = ui::element("ParkingImage", ui::rect(520, 44, 0.5, 0.78));
  hide(gauge);
  ordered_json fill = ui::image(rgba(0.2, 0.85, 0.3));
  fill["fill_method"] = "horizontal";
  fill["fill_amount"] = 0;
  add(gauge, std::move(fill));
  child(gauge, ui::label("Label", ui::rect(520, 40, 0.5, 0, 0, -24, 0.5, 1), "PARKING", 30));
  child(canvas, std::move(gauge));

  ordered_json effect =
      ui::label("StartEffect", ui::rect(640, 140, 0.5, 0.35), "", 72, rgba(1, 0.85, 0.2));
  child(canvas, hide(effect));
  // The level's goal (each scene says its mode's): under the panels, which cover it.
  child(canvas, ui::level_goal(""));

  child(canvas, shade("HitEffect", ui::stretch(), rgba(1, 0.1, 0.05, 0.22)));

  ordered_json failfx = shade("FailEffect", ui::stretch(), rgba(0.6, 0, 0, 0.35));
  child(failfx, ui::label("Text", ui::rect(900, 120, 0.5, 0.4), "CRASHED!", 80, rgba(1, 0.9, 0.9)));
  child(canvas, std::move(failfx));

  ordered_json pause_panel =
      panel("PausePannel", "PAUSED", rgba(0.12, 0.16, 0.26, 0.95),
            {{"ResumeButton", "RESUME"}, {"RestartButton", "RESTART"}, {"HomeButton", "HOME"}},
            "ResumeButton");
  child(canvas, add(pause_panel, ad::placement("PanelAd", "OnPause")));
  // The stars kept and the level's best above the column.
  ordered_json complete =
      panel("CompletePannel", "PARKED!", rgba(0.1, 0.3, 0.16, 0.95),
            {{"", ""}, {"NextLevelButton", "NEXT LEVEL"}, {"RestartButton", "RESTART"}, {"HomeButton", "HOME"}},
            "HomeButton");
  child(ui::hud_box(complete), ui::result_stars("Stars", ui::rect(300, 84, 0.5, 0, 0, 112, 0.5, 0)));
  child(ui::hud_box(complete),
        ui::label("Result", ui::rect(600, 44, 0.5, 0, 0, 204, 0.5, 0), "", 30, rgba(1, 0.9, 0.5)));
  child(canvas, add(complete, ad::placement("PanelAd", "OnSuccess")));
  // The rewarded video first (the ad's place), then the column.
  ordered_json fail = panel("FailPannel", "LEVEL FAILED", ui::hud_fail_colour(),
                            {{"", ""}, {"RestartButton", "RESTART"}, {"HomeButton", "HOME"}},
                            "HomeButton");
  child(ui::hud_box(fail), ui::hud_fail_reason());
  add(fail, ad::placement("PanelAd", "OnFailure"));
  child(ui::hud_box(fail), ad::reward_button("RewardButton", ui::rect(560, ui::kFinger, 0.5, 0, 0, 236),
                                             "./FailPannel/Box/RewardButton", "onReward", 26));
  child(canvas, std::move(fail));
  return canvas;
}

// A parking scene's HUD: the prefab with the mode's HUD component and countdown.
ordered_json hud(const ModeNames& m, const std::array<int, kSlots>& times) {
  ordered_json canvas = scenegen::prefab("parking/hud", "Canvas");
  canvas["overrides"]["StartEffect"]["fields"]["Text"]["text"] = m.start_text;
  canvas["overrides"]["GoalPanel/Goal"]["fields"]["Typing"]["message"] = m.row.goal;
  canvas["children"] = ordered_json::array();
  ordered_json hud_c = ui::level_hud(m.row.hud_type);
  hud_c["cam"] = "/CarCamera";
  hud_c[m.effect_field] = "/Canvas/StartEffect";
  ordered_json hud_stars = ordered_json::array(), result_stars = ordered_json::array();
  for (int k = 1; k <= 3; ++k) {
    hud_stars.push_back("/Canvas/Stars/Star" + std::to_string(k));
    result_stars.push_back("/Canvas/CompletePannel/Box/Stars/Star" + std::to_string(k) + ":Image");
  }
  hud_c["Stars"] = std::move(hud_stars);
  hud_c["ResultStars"] = std::move(result_stars);
  hud_c["ResultText"] = "/Canvas/CompletePannel/Box/Result:Text";
  add(canvas, std::move(hud_c));
  ordered_json slots = ordered_json::array();
  for (int t : times) slots.push_back(t);
  return add(canvas, ui::countdown(m.row.countdown_type, "/Canvas/Timer/Time:Text",
                                   "/Canvas/TimeUp/Text:Text", std::move(slots)));
}

// ---------------------------------------------------------------------------------------------
// Props

// A level's props: three coins on the route and two off it, a checkpoint on the longer routes,
// and in the straight drives a double door (even levels) or a garage (odd levels) on the way.
// The coins and doors keep clear of the fixed obstacles; moving barriers are the player's to time.
ordered_json level_props(scenegen::props::SceneProps& sp, const Vehicle& v, const Level& l,
                         int allotted) {
  scenegen::props::Course c;
  c.scene = v.scene;
  c.level = "Level" + std::to_string(l.index + 1);
  c.path = "/Levels/" + c.level;
  for (const Waypoint& w : l.route) c.route.push_back({w.at.x, w.at.z});
  c.half_width = v.width / 2;
  c.half_length = v.length / 2;
  c.lane = 0.85 * l.lane_free / 2;
  c.corner = v.turn_radius;
  c.occupied = [&l](scenegen::props::Point at, double heading, double across, double along) {
    const Rect r{{at.x, at.z}, heading, across, along};
    for (const Piece& p : l.pieces)
      if (auto f = footprint(p); f && overlaps(*f, r)) return true;
    return false;
  };
  c.needed = needed_time(v, l);
  c.allotted = allotted;
  if (l.theme == 'S') {
    if (l.index % 2 == 0)
      sp.double_door();
    else
      sp.garage();
  }
  return sp.level(c, 3, 2);
}

// ---------------------------------------------------------------------------------------------
// The scenes

struct SceneNames {
  const Vehicle* vehicle;
  ModeNames mode;
  const char* bay_type;
  const char* detector;  // the crash detector on the player vehicle
};

// The player vehicle: the package's prefab (docs/vehicles.md) with the crash detector and its
// crash sound on its root. The parking bike's rider reports a fall to the rider-fall handler.
ordered_json player_vehicle(const SceneNames& s) {
  ordered_json o;
  const bool car = s.vehicle->kind == loadspot::ModeVehicle::car;
  const std::string name = car ? "PlayerCar" : "PlayerBike";
  o["prefab"] = car ? "vehicles/sedan" : "vehicles/parking_bike";
  o["name"] = name;
  locate(o, 0, s.vehicle->spawn_height, 0);
  if (!car) {
    o["overrides"]["Model/Rider"]["components"] = ordered_json::array({{{"type", "onfailfall"}}});
    o["overrides"]["Model/Rider"]["fields"]["RiderAnimation"]["on_fall"] = ordered_json::array(
        {{{"target", "/" + name + "/Model/Rider:onfailfall"}, {"op", "onfailfall"}}});
  }
  ordered_json crash = {{"type", "AudioSource"}, {"clip", "crash"}};
  ordered_json fail = {
      {"type", s.detector},
      {"override_material", ordered_json::array({"Parking_Highlight"})},
      {"image_stars",
       ordered_json::array({"/Canvas/Stars/Star1", "/Canvas/Stars/Star2", "/Canvas/Stars/Star3"})},
      {"hit_effects", "/Canvas/HitEffect"},
      {"fail_effects", "/Canvas/FailEffect"}};
  o["components"] = ordered_json::array({std::move(crash), std::move(fail)});
  if (car) o["components"].push_back(ui::player_paint());
  // The orbiting view rides with the vehicle, so that it starts close behind it wherever it
  // parks (the vehicle stands still from then on). It comes after the prefab's own children.
  ordered_json orbit = named("OrbitCamera");
  orbit["active"] = false;
  const double back = s.vehicle->length * 1.4 + 2.0;
  locate(orbit, 0, car ? 3.2 : 2.4, -back);
  add(orbit, {{"type", "Camera"}, {"depth", 2}});
  add(orbit, {{"type", "camrotate"}, {"Target", "/" + name}, {"speed", car ? 4 : 3}});
  o["children"] = ordered_json::array({std::move(orbit)});
  return o;
}

// A scenario that starts every level, checks that the vehicle stands on the level's start
// marker, and drives it straight into the bay from the level's "Approach" marker (reversing
// where the bay is reversed into): each level must be won without a hit.
void write_drive_in(const std::filesystem::path& out, const SceneNames& s,
                    const std::vector<Level>& levels) {
  const Vehicle& v = *s.vehicle;
  const bool car = s.vehicle->kind == loadspot::ModeVehicle::car;
  const std::string player = car ? "/PlayerCar" : "/PlayerBike";
  const std::string key = s.mode.row.selected_level_key;
  const std::string unlocked = s.mode.row.unlocked_key;
  std::string text =
      "# Generated by tools/scenegen (parking.cpp) from the level table: do not edit.\n"
      "# Every level of \"" +
      std::string(v.scene) +
      "\" starts on its marker and is won by driving\n"
      "# straight into the bay from the level's Approach marker, without a hit.\n";
  for (const Level& l : levels) {
    const std::string n = std::to_string(l.index + 1);
    text += "\nfresh\npref int " + key + " " + std::to_string(l.index) + "\nload " + v.scene +
            "\nframe\n";
    text += "expect shown /Levels/Level" + n + " true\n";
    text += "expect near " + player + " /StartPositions/Start" + n + " 0.05\n";
    text += "place " + player + " at /Levels/Level" + n + "/Approach\n";
    text += std::string("drive ") + player + (l.reverse_in ? " -0.5" : " 0.5") + " 0\nrun 7\n";
    text += "expect pref " + unlocked + " " + std::to_string(l.index + 1) + "\n";
    text += "expect kinematic " + player + " true\n";
    text += std::string("expect field ") + s.detector + ".starscount 0\n";
  }
  // The first parking mode of each vehicle has the file of its vehicle, any later one the file of
  // its scene.
  std::string tag = car ? "car" : "bike";
  for (const loadspot::ModeInfo& m : loadspot::modes) {
    if (&m == &s.mode.row) break;
    if (m.parking() && m.vehicle == s.mode.row.vehicle) {
      tag.clear();
      for (const char* c = s.mode.row.scene; *c; ++c)
        tag += static_cast<char>(std::tolower(static_cast<unsigned char>(*c)));
      break;
    }
  }
  const auto file =
      out / "tests" / "scenarios" / "game" / ("parking_levels_" + tag + ".scenario");
  std::filesystem::create_directories(file.parent_path());
  std::ofstream f(file, std::ios::binary);
  f << text;
  if (!f) throw std::runtime_error("cannot write " + file.string());
}

// A scenario of the bounds: in every level the vehicle, turned off its route and driven at full
// throttle, stays in the level's yard (its fence stops it), and a vehicle dropped below the
// ground is back on its start marker a frame later.
void write_bounds_check(const std::filesystem::path& out, const SceneNames& s, const std::vector<Level>& levels) {
  const Vehicle& v = *s.vehicle;
  const bool car = v.kind == loadspot::ModeVehicle::car;
  const std::string player = car ? "/PlayerCar" : "/PlayerBike";
  std::string text =
      "# Generated by tools/scenegen (parking.cpp) from the level table: do not edit.\n"
      "# Every level of \"" + std::string(v.scene) +
      "\" keeps its vehicle in the yard: driven off the route, turned a\n"
      "# quarter left or right or backwards, at full throttle, it stays inside the level's fence; dropped\n"
      "# below the ground, it is back on its start marker.\n";
  char buf[200];
  for (const Level& l : levels) {
    const std::string n = std::to_string(l.index + 1);
    // How far from the start the fence's farthest corner lies.
    double reach = 0;
    for (const Piece& p : l.pieces) reach = std::max(reach, length(p.at - l.start) + p.len / 2);
    const P2 at = in_scene(l, l.start);
    const double turn = l.index % 3 == 0 ? 90.0 : l.index % 3 == 1 ? -90.0 : 180.0;
    text += "\nfresh\npref int " + std::string(s.mode.row.selected_level_key) + " " + std::to_string(l.index) +
            "\nload " + v.scene + "\nframe\n";
    std::snprintf(buf, sizeof buf, "place %s %.3f %.3f %.3f %.1f\n", player.c_str(), at.x, v.spawn_height, at.z,
                  l.start_yaw + l.place_yaw + turn);
    text += buf;
    text += "drive " + player + " 1 0\nrun 12\n";
    std::snprintf(buf, sizeof buf, "expect near %s /StartPositions/Start%s %.1f\n", player.c_str(), n.c_str(), reach + 1.0);
    text += buf;
    std::snprintf(buf, sizeof buf, "drive %s 0 0\nplace %s %.3f -20 %.3f\nframe 2\n", player.c_str(), player.c_str(),
                  at.x, at.z);
    text += buf;
    text += "expect near " + player + " /StartPositions/Start" + n + " 0.8\n";
  }
  std::string scene = v.scene;
  for (char& c : scene) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  const auto file = out / "tests" / "scenarios" / "game" / ("bounds_" + scene + ".scenario");
  std::filesystem::create_directories(file.parent_path());
  std::ofstream f(file, std::ios::binary);
  f << text;
  if (!f) throw std::runtime_error("cannot write " + file.string());
}

std::vector<char> write_scene(const std::filesystem::path& out, const SceneNames& s) {
  const Vehicle& v = *s.vehicle;
  // Levels n, n+10, ..., n+40 share a countdown slot: they are played in the order of what
  // they need, so that the slot's time is set by its last level, the tightest.
  auto build = [&](int k, const Row& row) {
    Level l = build_level(v, k, row);
    place_and_fence(v, l);
    check(v, l);
    check_start_view(v, l);
    return l;
  };
  std::vector<int> order(kLevels);
  for (int slot = 0; slot < kSlots; ++slot) {
    std::vector<std::pair<double, int>> rows;
    for (int k = slot; k < kLevels; k += kSlots) rows.push_back({needed_time(v, build(k, row_of(v, k))), k});
    std::stable_sort(rows.begin(), rows.end());
    int k = slot;
    for (const auto& r : rows) order[static_cast<std::size_t>(k)] = r.second, k += kSlots;
  }
  std::vector<Level> levels;
  for (int k = 0; k < kLevels; ++k) levels.push_back(build(k, row_of(v, order[static_cast<std::size_t>(k)])));
  check_all_different(v, levels);
  const auto times = allotted_times(v, levels);
  if (std::getenv("SCENEGEN_PARKING_REPORT")) {
    // A table of the levels for docs/levels-parking.md: theme, route, what it needs, its time.
    for (const Level& l : levels)
      std::printf("%s %2d %c route %5.1f m cusps %d moving %d reverse %d pieces %3zu free %.2f needs %5.1f s allotted %3d s\n",
                  v.scene, l.index, l.theme, l.route_length, l.cusps, l.moving, l.reverse_in ? 1 : 0, l.pieces.size(), l.bay_free,
                  needed_time(v, l), times[static_cast<std::size_t>(l.index % kSlots)]);
  }

  ordered_json scene;
  scene["name"] = v.scene;
  ordered_json objects = ordered_json::array();

  ordered_json light = named("Directional Light");
  light["rotation"] = mm3(50, -30, 0);
  add(light, {{"type", "Light"}});
  objects.push_back(std::move(light));

  // The ground reaches well past every level's fence.
  double gx0 = 0, gx1 = 0, gz0 = 0, gz1 = 0;
  for (const Level& l : levels)
    for (const Piece& p : l.pieces) {
      const P2 w = in_scene(l, p.at);
      gx0 = std::min(gx0, w.x), gx1 = std::max(gx1, w.x), gz0 = std::min(gz0, w.z), gz1 = std::max(gz1, w.z);
    }
  ordered_json ground = named("Ground");
  locate(ground, std::round((gx0 + gx1) / 2), -0.05, std::round((gz0 + gz1) / 2));
  ground["scale"] = mm3(std::ceil(gx1 - gx0) + 60, 0.1, std::ceil(gz1 - gz0) + 60);
  add(ground, renderer("lot.glb", "Parking_Ground"));
  add(ground, box_collider(false));
  objects.push_back(std::move(ground));
  objects.push_back(scenegen::cloud_ring());

  const std::string player = v.kind == loadspot::ModeVehicle::car ? "/PlayerCar" : "/PlayerBike";
  ordered_json setup = named("GameController");
  ordered_json setup_c = {{"type", s.mode.row.setup_type},
                          {"vehicles", ordered_json::array({player})}};
  ordered_json level_refs = ordered_json::array(), start_refs = ordered_json::array();
  for (int k = 1; k <= kLevels; ++k) {
    level_refs.push_back("/Levels/Level" + std::to_string(k));
    start_refs.push_back("/StartPositions/Start" + std::to_string(k));
  }
  setup_c["Levels"] = std::move(level_refs);
  setup_c["Startposition"] = std::move(start_refs);
  setup_c["CarController"] = "/Canvas/Controls";
  setup_c["CarCamera"] = "/CarCamera";
  setup_c["camrotate"] = player + "/OrbitCamera";
  setup_c["rend"] = "/Ground:MeshRenderer";
  add(setup, std::move(setup_c));
  objects.push_back(std::move(setup));

  objects.push_back(player_vehicle(s));
  // A vehicle that falls below the ground goes back on its start marker.
  ordered_json bounds = named("Bounds");
  add(bounds, {{"type", "OutOfBounds"}, {"vehicles", ordered_json::array({player})}});
  objects.push_back(std::move(bounds));

  ordered_json chase = named("CarCamera");
  chase["active"] = false;
  locate(chase, 0, 3, -7);
  add(chase, {{"type", "Camera"}, {"depth", 1}});
  // The car scene's set-up points the chase camera at the car; the bike scene's rig follows the
  // bike by its own setting.
  if (s.vehicle->kind == loadspot::ModeVehicle::car) {
    add(chase, {{"type", "ChaseCamera"}});
  } else {
    add(chase, {{"type", "ChaseCamera"}, {"target", player}, {"distance", 4.5}, {"height", 2.0}});
  }
  objects.push_back(std::move(chase));

  const bool car = s.vehicle->kind == loadspot::ModeVehicle::car;
  scenegen::props::SceneProps sp(v.scene, "/Canvas");
  ordered_json level_root = named("Levels");
  for (const Level& l : levels) {
    ordered_json lo = level_object(v, l, s.bay_type);
    child(lo, level_props(sp, v, l, times[static_cast<std::size_t>(l.index % kSlots)]));
    if (car) scenegen::props::SceneProps::theme(lo);
    child(level_root, std::move(lo));
  }
  objects.push_back(std::move(level_root));
  objects.push_back(sp.pieces(car));
  if (car) objects.push_back(scenegen::props::SceneProps::theme_object());

  ordered_json starts = named("StartPositions");
  for (const Level& l : levels) {
    ordered_json m = named("Start" + std::to_string(l.index + 1));
    const P2 at = in_scene(l, l.start);
    locate(m, at.x, v.spawn_height, at.z, l.start_yaw + l.place_yaw);
    child(starts, std::move(m));
  }
  objects.push_back(std::move(starts));

  ordered_json canvas = hud(s.mode, times);
  child(canvas, sp.pictures());
  // The way to the bay, the parking sensors and the first level's hints.
  add(canvas, hud_controls::goal_arrow("/Canvas:LevelHud"));
  add(canvas, hud_controls::sensors("/Canvas:LevelHud", player, v.length, v.width, v.spawn_height));
  add(canvas, hud_controls::first_hint("/Canvas:LevelHud", "/Canvas/FirstHints"));
  objects.push_back(std::move(canvas));
  objects.push_back(hud_controls::goal_arrow_object());
  objects.push_back(sp.sounds());

  ordered_json sounds = named("Sounds");
  ordered_json click = named("Click");
  add(click, {{"type", "AudioSource"}, {"clip", "click"}});
  child(sounds, std::move(click));
  child(sounds, hud_controls::sensor_beep());
  add(sounds, ui::sounds_cue("level", ordered_json::array({"/Sounds/Click:AudioSource",
                                                           player + ":AudioSource",
                                                           "/Sounds/SensorBeep:AudioSource"})));
  objects.push_back(std::move(sounds));

  scene["materials"] = sp.materials(car);
  scene["objects"] = std::move(objects);
  scenegen::write_json(out / "scenes" / (std::string(v.scene) + ".json"), scene);
  write_drive_in(out, s, levels);
  write_bounds_check(out, s, levels);
  std::vector<char> themes;
  for (const Level& l : levels) themes.push_back(l.theme);
  return themes;
}

// ---------------------------------------------------------------------------------------------
// Prefabs of the level pieces (scenes/prefabs/parking/)

void write_prefabs(const std::filesystem::path& out) {
  const auto dir = out / "scenes" / "prefabs" / "parking";
  auto write = [&](const std::string& name, ordered_json object) {
    ordered_json file;
    file["object"] = std::move(object);
    scenegen::write_json(dir / (name + ".json"), file);
  };
  // Obstacles ("Hurdles") and barriers ("barrier") carry their collider and the renderer that
  // blinks when they are hit on their root; the root's scale is their size.
  auto piece = [&](const char* name, const char* tag, const char* mesh, const char* material,
                   ordered_json scale, bool trigger, ordered_json collider_size = nullptr) {
    ordered_json o = named(name);
    o["tag"] = tag;
    o["scale"] = std::move(scale);
    add(o, box_collider(trigger, std::move(collider_size)));
    add(o, renderer(mesh, material));
    return o;
  };

  {  // A traffic cone with a white band.
    ordered_json o =
        piece("Cone", "Hurdles", "cylinder", "Parking_Cone", mm3(0.42, 0.75, 0.42), false);
    child(o, shape("Band", 0, 0.15, 0, 1.04, 0.14, 1.04, "cylinder", "Parking_Line"));
    child(o, scenegen::ground_contact::under_scaled(0.42, 0.75, 0.42, 0.375, 0.35));
    write("cone", std::move(o));
  }
  // Kerbs with the ground darkened along them (their length is their x scale, and varies: a
  // strip from end to end). The blocks go without: the car parks hold thousands of them (their
  // walls), and a mark each would cost their scenes' loading more than the dark asphalt shows.
  auto with_mark = [](ordered_json o, double sy, double sz, double spread) {
    child(o, scenegen::ground_contact::strip_under_scaled(sy, sz, sy / 2, spread));
    return o;
  };
  write("block", piece("Block", "Hurdles", "box", "Parking_Concrete", mm3(1.9, 0.8, 0.6), false));
  write("kerb", with_mark(piece("Kerb", "Hurdles", "box", "Parking_Kerb", mm3(3, 0.25, 0.4), false), 0.25, 0.4, 0.3));
  // The same in the car parking levels' colour theme (the props' shared theme material).
  write("block_theme", piece("Block", "Hurdles", "box", scenegen::props::SceneProps::theme_material,
                             mm3(1.9, 0.8, 0.6), false));
  write("kerb_theme", with_mark(piece("Kerb", "Hurdles", "box", scenegen::props::SceneProps::theme_material,
                                      mm3(3, 0.25, 0.4), false),
                                0.25, 0.4, 0.3));
  {
    ordered_json o = piece("ParkedCar", "Hurdles", "parked_car.glb", "Parking_CarGrey",
                           mm3(kCar.width - 0.1, 1.4, kCar.length - 0.2), false);
    // The ground darkens round it (its root is its size, its middle 0.7 m up).
    child(o, scenegen::ground_contact::under_scaled(kCar.width - 0.1, 1.4, kCar.length - 0.2, 0.7, 0.6));
    write("parked_car", std::move(o));
  }
  // Barriers: a striped boom; the trigger is taller and deeper than the boom itself, so that
  // driving under or through it counts.
  write("gate", piece("Gate", "barrier", "box", "Parking_Barrier", mm3(2, 0.12, 0.12), true,
                      mm3(1, 5, 2.5)));
  {
    ordered_json o = piece("SlidingGate", "barrier", "box", "Parking_Barrier", mm3(3, 0.14, 0.14),
                           true, mm3(1, 4.3, 2.1));
    add(o, {{"type", "Animator"}, {"parameters", {{"moving", true}}}});
    write("slider", std::move(o));
  }
  {  // An arm swinging about its post: the root is the pivot, the beam a child.
    ordered_json o = named("SwingArm");
    o["tag"] = "barrier";
    add(o, box_collider(true, mm3(4, 0.5, 0.3), mm3(2, 0.9, 0)));
    add(o, {{"type", "Animator"}, {"parameters", {{"moving", true}}}});
    child(o, shape("Beam", 2, 0.9, 0, 4, 0.14, 0.14, "box", "Parking_Barrier"));
    child(o, shape("Post", 0, 0.55, 0, 0.25, 1.1, 0.25, "cylinder", "Parking_Concrete"));
    write("arm", std::move(o));
  }
  scenegen::write_json(dir / "hud.json", ordered_json{{"object", hud_prefab()}});
}

void generate(const std::filesystem::path& out) {
  write_prefabs(out);
  std::vector<std::pair<std::string, std::vector<char>>> modes;
  // One scene per parking row of the mode table, with the row's names, on the row's vehicle.
  for (const loadspot::ModeInfo& m : loadspot::modes) {
    if (!m.parking()) continue;
    if (m.levels != kLevels)
      throw std::logic_error(std::string(m.scene) + ": the parking scenes have " +
                             std::to_string(kLevels) + " levels, the mode row says " +
                             std::to_string(m.levels));
    Vehicle v = m.vehicle == loadspot::ModeVehicle::car ? kCar : kBike;
    v.scene = m.scene;
    modes.push_back({m.scene, write_scene(out, SceneNames{&v, {m, m.start_effect.field, m.start_effect.text},
                                                          m.goal_type, m.crash_type})});
  }
  write_layouts_page(out, modes);
}

const scenegen::Register reg("parking", generate);

}  // namespace
