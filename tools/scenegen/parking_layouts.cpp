// The level tables of the two parking modes and the layout kinds beyond the first six (see
// parking_layout.h): each vehicle has its own table, in its own metres, made for its size and
// turning circle. Also the layout signature that keeps every level of a mode its own, and the
// fence that closes every level's yard.

#include "tools/scenegen/parking_layout.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <stdexcept>

namespace scenegen::parking_layout {

namespace {

// Cones (or wall blocks) along both sides of the straight legs, `spacing` metres apart, keeping
// clear of the corners (where the vehicle's body swings out) and of the bay; `out` moves them
// further from the line.
void line_with(const Vehicle& v, Level& l, double spacing, Kind kind, double out) {
  const double half = v.width / 2 + l.lane_free / 2 + 0.2 + out;
  const auto& r = l.route;
  // How far before and after a waypoint the turn there reaches, plus the body's swing.
  auto reach = [&](std::size_t k) {
    if (k == 0 || k + 1 >= r.size() || r[k].reverse != r[k + 1].reverse) return 1.5;
    const P2 d0 = unit(r[k].at - r[k - 1].at), d1 = unit(r[k + 1].at - r[k].at);
    const double turn = std::acos(std::clamp(dot(d0, d1), -1.0, 1.0));
    return v.turn_radius * std::tan(turn / 2) + v.length * 0.6;
  };
  std::vector<Piece> add;
  for (std::size_t k = 1; k < r.size(); ++k) {
    const P2 a = r[k - 1].at, b = r[k].at;
    const double seg = length(b - a);
    const P2 f = unit(b - a), rt = right_of(f);
    const double keep_start = k == 1 ? 3.0 : reach(k - 1);
    const double keep_end = k + 1 == r.size() ? bay_length(v) / 2 + v.length : reach(k);
    for (double s = keep_start; s <= seg - keep_end; s += spacing)
      for (double side : {-1.0, 1.0})
        add.push_back({kind, a + f * s + rt * (side * half), yaw_of(f) + 90, kind == Kind::block ? 1.9 : 0});
  }
  l.pieces.insert(l.pieces.end(), add.begin(), add.end());
}

const double kParkedWidth = kCar.width - 0.1;
const double kParkedLength = kCar.length - 0.2;

// The rough ground outline of a piece (for keeping pieces apart; parking.cpp's checks use the
// exact ones).
Rect outline(const Piece& p) {
  switch (p.kind) {
    case Kind::cone: return {p.at, 0, 0.25, 0.25};
    case Kind::parked_car: return {p.at, p.yaw, kParkedWidth / 2, kParkedLength / 2};
    default: return {p.at, p.yaw + 90, 0.3, std::max(0.3, p.len / 2)};
  }
}

// Drops the cones that stand on another piece.
void clear_cones(Level& l) {
  std::vector<Piece> kept;
  for (const Piece& p : l.pieces) {
    bool on = false;
    if (p.kind == Kind::cone)
      for (const Piece& q : l.pieces)
        if (&q != &p && q.kind != Kind::cone && overlaps(outline(p), outline(q))) on = true;
    if (!on) kept.push_back(p);
  }
  l.pieces = std::move(kept);
}

void wp(Level& l, double x, double z, bool rev = false) { l.route.push_back({{x, z}, rev}); }

// A wall of blocks from a to b.
void wall(Level& l, P2 a, P2 b) {
  const double len = length(b - a);
  const int n = std::max(1, static_cast<int>(std::ceil(len / 6.0)));
  const P2 f = unit(b - a);
  for (int k = 0; k < n; ++k) {
    const P2 c = a + f * (len * (k + 0.5) / n);
    l.pieces.push_back({Kind::block, c, yaw_of(f) + 90, len / n + 0.05});
  }
}

// R: the bay lies ahead with its mouth away from the start: drive past it on a lane to the
// side, back in front of it, and reverse in. a = distance to the bay, b = the side passed (+1
// right, -1 left).
void reverse_past(const Vehicle& v, const Row& row, Level& l) {
  const double side = row.b > 0 ? 1.0 : -1.0;
  const double w = bay_width(v, l), len = bay_length(v);
  const double off = side * (w / 2 + 0.25 + kParkedWidth + v.width / 2 + 1.1);
  const double shift = std::max(6.0, 1.6 * std::fabs(off));
  const double z2 = row.a - len / 2 - v.length - 1.0, z1 = z2 - shift;
  if (z1 < 3.0) throw std::runtime_error("level " + std::to_string(l.index) + ": the bay is too close to pass");
  const double zp = row.a + len / 2 + v.length + 1.0, zb = zp + shift;
  wp(l, 0, z1);
  wp(l, off, z2);
  wp(l, off, zp);
  wp(l, 0, zb);
  wp(l, 0, std::max(zb + 3.0, row.a + approach_distance(v) + 0.5));
  wp(l, 0, row.a, true);
  l.cusps = 1;
  finish(v, l);
  // A wall in front of the bay's back, so that the way in is from beyond it only.
  const double back = row.a - len / 2 - 1.05, across = w / 2 + 0.25 + kParkedWidth;
  wall(l, {-across, back}, {across, back});
  // A wall along the outside of the passing lane, and one beyond the turning place.
  const double outside = off + side * (v.width / 2 + l.lane_free / 2 + 1.0);
  wall(l, {outside, z2}, {outside, zp});
  const double far = l.route[l.route.size() - 2].at.z + v.length + 2.0;
  wall(l, {-std::fabs(off) - 3.0, far}, {std::fabs(off) + 3.0, far});
}

// A: angled bays in a car park: down the aisle, then a turn of 45 degrees into the free bay of
// a row of parked cars. a = aisle to the turn, b = the run into the bay (sign: side), n = cars
// beside the bay each way.
void angled(const Vehicle& v, const Row& row, Level& l) {
  const double side = row.b > 0 ? 1.0 : -1.0, run = std::fabs(row.b) / std::sqrt(2.0);
  wp(l, 0, row.a);
  wp(l, side * run, row.a + run);
  line_with(v, l, 4.0, Kind::cone, 0);
  finish(v, l);
  const P2 f = dir_of(l.bay_yaw), r = right_of(f);
  const double w = bay_width(v, l);
  const double step = kParkedWidth + 0.5;
  for (int k = 1; k <= row.n; ++k)
    for (double s : {-1.0, 1.0})
      l.pieces.push_back({Kind::parked_car, l.bay + r * (s * (w / 2 + 0.25 + kParkedWidth / 2 + k * step)),
                          l.bay_yaw, 0, 0, (l.index + k + (s > 0 ? 1 : 0)) % 4});
  // The car park's far wall across the aisle's end.
  const double lane = v.width / 2 + l.lane_free / 2 + 1.5;
  wall(l, {-side * lane, row.a + run + 4.0}, {-side * lane, row.a - 4.0});
}

// L: a narrow alley with n bends, walls along both sides. a = leg length, b = how far each bend
// moves the alley sideways.
void alley(const Vehicle& v, const Row& row, Level& l) {
  double x = 0, z = 0;
  for (int k = 0; k < row.n; ++k) {
    z += row.a;
    x = (k % 2 == 0) ? row.b : 0.0;
    wp(l, k % 2 == 0 ? 0.0 : row.b, z);
    wp(l, x, z + std::fabs(row.b) * 2.5);
    z += std::fabs(row.b) * 2.5;
  }
  wp(l, x, z + v.turn_radius + approach_distance(v) + v.length * 1.5);
  line_with(v, l, 2.2, Kind::block, 0.55);
  finish(v, l);
}

// O: a roundabout: round the island and out at the given exit (1 right, 2 straight on, 3 left),
// the bay on the exit road; the other exits end at a kerb. a = distance to the island's centre.
void roundabout(const Vehicle& v, const Row& row, Level& l) {
  const double ring = v.turn_radius * std::tan(33.75 * kPi / 180.0) / 0.383 + 0.6;
  const P2 c{0, row.a};
  auto at = [&](double deg) {
    const double t = deg * kPi / 180.0;
    return c + P2{std::sin(t), -std::cos(t)} * ring;
  };
  const int exit = std::clamp(row.n, 1, 3);
  for (int deg = 0; deg <= 90 * exit; deg += 45) {
    const P2 p = at(deg);
    wp(l, p.x, p.z);
  }
  const double t = 90.0 * exit * kPi / 180.0;
  const P2 out{std::sin(t), -std::cos(t)};
  const P2 end = at(90.0 * exit) + out * (v.turn_radius * 0.7 + approach_distance(v) + std::fabs(row.b));
  wp(l, end.x, end.z);
  finish(v, l);
  // The island: a ring of blocks round a kerb.
  const double island = ring * 0.924 - v.length * 0.5 - 1.3;
  for (int k = 0; k < 12; ++k) {
    const double a0 = k * 30.0 * kPi / 180.0;
    const P2 p = c + P2{std::sin(a0), -std::cos(a0)} * island;
    l.pieces.push_back({Kind::block, p, k * 30.0, 2 * kPi * island / 12 * 0.8});
  }
  // The outer edge: cones, open at the four roads.
  const double edge = ring + v.width / 2 + l.lane_free / 2 + 1.2;
  for (int deg = 0; deg < 360; deg += 15) {
    if (deg % 90 <= 15 || deg % 90 >= 75) continue;
    const double a0 = deg * kPi / 180.0;
    l.pieces.push_back({Kind::cone, c + P2{std::sin(a0), -std::cos(a0)} * edge});
  }
  // The wrong exits end at a kerb.
  for (int e = 1; e <= 3; ++e) {
    if (e == exit) continue;
    const double te = 90.0 * e * kPi / 180.0;
    const P2 o{std::sin(te), -std::cos(te)};
    const P2 stop = c + o * (edge + 5.0);
    l.pieces.push_back({Kind::kerb, stop, yaw_of(o), v.width + l.lane_free + 2.0});
  }
}

// D: a loading dock: past the docks, then backwards round the corner into the free one between
// parked trucks. a = distance to the dock, b = side, n = trucks.
void dock(const Vehicle& v, const Row& row, Level& l) {
  const double side = row.b > 0 ? 1.0 : -1.0;
  const double sideways = v.turn_radius + approach_distance(v) + 0.5;
  wp(l, 0, row.a + v.turn_radius + v.length + 1.0);
  wp(l, 0, row.a, true);
  wp(l, side * sideways, row.a, true);
  l.cusps = 1;
  finish(v, l);
  // The dock's platform behind the bays, and trucks (long blocks) in the docks beside.
  const double w = bay_width(v, l);
  const double dock_x = side * (sideways + bay_length(v) / 2 + 1.2);
  wall(l, {dock_x, row.a - (row.n + 1) * (w + 3.0)}, {dock_x, row.a + (row.n + 1) * (w + 3.0)});
  for (int k = 1; k <= row.n; ++k)
    for (double s : {-1.0, 1.0}) {
      const double z = row.a + s * k * (w + 3.0) + s * 0.6;
      if (s > 0 && k == 1) continue;  // the turning place in front of the free dock
      const double x0 = dock_x - side * 0.8, x1 = dock_x - side * 8.0;
      wall(l, {x0, z}, {x1, z});
    }
  // The far end of the yard.
  const double far = row.a + v.turn_radius + 2 * v.length + 2.0;
  wall(l, {-side * (v.width / 2 + l.lane_free / 2 + 4.0), far}, {side * (sideways * 0.5), far});
}

// H: a hairpin: up the lane, round the end of a wall and back down the other side into a bay on
// the way back. a = lane length, b = side, n = parked cars along the way back.
void hairpin(const Vehicle& v, const Row& row, Level& l) {
  const double side = row.b > 0 ? 1.0 : -1.0;
  const double across = 2 * v.turn_radius + 0.6 + std::fabs(row.b) - 1.0;
  const double back = v.turn_radius + approach_distance(v) + 2.0 + v.length;
  wp(l, 0, row.a);
  wp(l, side * across, row.a);
  wp(l, side * across, row.a - back);
  finish(v, l);
  // The wall between the two lanes, from near the start to short of the turn.
  wall(l, {side * across / 2, 2.0}, {side * across / 2, row.a - v.turn_radius - 1.5});
  // Parked cars along the way back, on its outer side, before the bay.
  const double lane = v.width / 2 + l.lane_free / 2 + 0.4 + kParkedWidth / 2;
  for (int k = 0; k < row.n; ++k) {
    const double z = row.a - back - bay_length(v) / 2 - 1.5 - kParkedLength / 2 - k * (kParkedLength + 1.0);
    if (z > 2.0)
      l.pieces.push_back({Kind::parked_car, {side * (across + lane), z}, 180, 0, 0, (l.index + k) % 4});
  }
  // The end of the lane beyond the turn.
  wall(l, {-side * 3.0, row.a + v.turn_radius + 1.5}, {side * (across + 3.0), row.a + v.turn_radius + 1.5});
}

// C: a street with parked cars on alternating sides to weave past. a = distance between them,
// b = how far the route swings out, n = cars.
void parked_street(const Vehicle& v, const Row& row, Level& l) {
  double z = row.a;
  // Each car stands a body's width and a little from the line that passes it.
  const double gap = v.width / 2 + 1.1 + kParkedWidth / 2;
  for (int k = 0; k < row.n; ++k, z += row.a) {
    const double side = k % 2 == 0 ? 1.0 : -1.0;  // the route passes on this side
    l.pieces.push_back({Kind::parked_car, {side * (row.b * 0.5 - gap), z}, 0, 0, 0, (l.index + k) % 4});
    wp(l, side * row.b * 0.5, z - kParkedLength / 2);
    wp(l, side * row.b * 0.5, z + kParkedLength / 2);
  }
  wp(l, 0, z);
  wp(l, 0, z + v.turn_radius + approach_distance(v) + v.length);
  // Kerbs along the street's sides.
  const double edge = row.b * 0.5 + v.width / 2 + l.lane_free / 2 + 0.9;
  for (double s : {-1.0, 1.0}) wall(l, {s * edge, row.a * 0.5}, {s * edge, z});
  finish(v, l);
}

}  // namespace

void frame_bay(const Vehicle& v, Level& l) {
  const P2 f = dir_of(l.bay_yaw), r = right_of(f);
  const double w = bay_width(v, l), len = bay_length(v);
  l.pieces.push_back({Kind::kerb, l.bay + f * (len / 2 + 0.35), l.bay_yaw, w + 0.6});
  if (l.index < 10) {
    for (double s : {-1.0, 1.0})
      l.pieces.push_back({Kind::cone, l.bay - f * (len / 2) + r * (s * (w / 2 + 0.3))});
  } else {
    const double car_w = kCar.width - 0.1;
    for (double s : {-1.0, 1.0})
      l.pieces.push_back({Kind::parked_car, l.bay + r * (s * (w / 2 + 0.25 + car_w / 2)), l.bay_yaw,
                          0, 0, (l.index + (s > 0 ? 1 : 0)) % 4});
    if (l.index >= 30)
      for (double s : {-1.0, 1.0})
        l.pieces.push_back({Kind::cone, l.bay - f * (len / 2 + 0.4) + r * (s * (w / 2 + 0.3))});
  }
}

// Cones along both sides of the straight legs of the route, `spacing` metres apart, keeping
// clear of the corners (where the vehicle's body swings out) and of the bay.
void line_route(const Vehicle& v, Level& l, double spacing) {
  const double half = v.width / 2 + l.lane_free / 2 + 0.2;
  const auto& r = l.route;
  // How far before and after a waypoint the turn there reaches, plus the body's swing.
  auto reach = [&](std::size_t k) {
    if (k == 0 || k + 1 >= r.size() || r[k].reverse != r[k + 1].reverse) return 1.5;
    const P2 d0 = unit(r[k].at - r[k - 1].at), d1 = unit(r[k + 1].at - r[k].at);
    const double turn = std::acos(std::clamp(dot(d0, d1), -1.0, 1.0));
    return v.turn_radius * std::tan(turn / 2) + v.length * 0.6;
  };
  for (std::size_t k = 1; k < r.size(); ++k) {
    const P2 a = r[k - 1].at, b = r[k].at;
    const double seg = length(b - a);
    const P2 f = unit(b - a), rt = right_of(f);
    const double keep_start = k == 1 ? 3.0 : reach(k - 1);
    const double keep_end = k + 1 == r.size() ? bay_length(v) / 2 + v.length : reach(k);
    for (double s = keep_start; s <= seg - keep_end; s += spacing)
      for (double side : {-1.0, 1.0})
        l.pieces.push_back({Kind::cone, a + f * s + rt * (side * half)});
  }
}

void finish(const Vehicle& v, Level& l) {
  const Waypoint& last = l.route.back();
  const P2 before = l.route[l.route.size() - 2].at;
  l.bay = last.at;
  l.bay_yaw = yaw_of(last.at - before);
  l.reverse_in = last.reverse;
  frame_bay(v, l);
}


void place_and_fence(const Vehicle& v, Level& l) {
  // The fence: round the route and the pieces, a lane's width out.
  double x0 = 0, x1 = 0, z0 = 0, z1 = 0;
  auto take = [&](P2 p, double r) {
    x0 = std::min(x0, p.x - r), x1 = std::max(x1, p.x + r);
    z0 = std::min(z0, p.z - r), z1 = std::max(z1, p.z + r);
  };
  for (const Waypoint& w : l.route) take(w.at, v.length + 1.0);
  for (const Piece& p : l.pieces) take(p.at, std::max(1.0, p.len / 2 + 0.5));
  take(l.bay, bay_length(v) + 1.0);
  x0 -= 3.0, x1 += 3.0, z0 -= 3.0, z1 += 3.0;
  const P2 c[4] = {{x0, z0}, {x1, z0}, {x1, z1}, {x0, z1}};
  for (int k = 0; k < 4; ++k) wall(l, c[k], c[(k + 1) % 4]);
  // A spot and heading of its own: the start in one of nine places of the ground, facing one
  // of eight ways.
  // (The first level keeps the ground's middle and faces north.)
  const int spot = (l.index * 7 + 4) % 9;
  l.place = {((spot % 3) - 1) * 14.0, ((spot / 3) - 1) * 14.0};
  l.place_yaw = ((l.index * 3) % 8) * 45.0 - 180.0;
  if (l.index == 0) l.place_yaw = 0;
}

bool build_more(const Vehicle& v, const Row& row, Level& l) {
  switch (row.theme) {
    case 'R': reverse_past(v, row, l); break;
    case 'A': angled(v, row, l); break;
    case 'L': alley(v, row, l); break;
    case 'O': roundabout(v, row, l); break;
    case 'D': dock(v, row, l); break;
    case 'H': hairpin(v, row, l); break;
    case 'C': parked_street(v, row, l); break;
    default: return false;
  }
  clear_cones(l);
  return true;
}

namespace {

struct KindName {
  char theme;
  const char* name;
};
constexpr KindName kKinds[] = {
    {'S', "straight into a bay"},          {'T', "a corner into a side street"},
    {'R', "past the bay and back into it"}, {'B', "past a side bay, back round the corner"},
    {'Z', "a slalom round cones"},          {'M', "moving barriers, then a corner"},
    {'A', "an angled bay in a car park"},   {'L', "a narrow alley with bends"},
    {'O', "a roundabout, out at the right exit"}, {'D', "backwards into a loading dock"},
    {'H', "a hairpin to a bay on the way back"}, {'C', "a street of parked cars to weave past"},
};

}  // namespace

const char* kind_name(char theme) {
  for (const KindName& k : kKinds)
    if (k.theme == theme) return k.name;
  return "?";
}

int kind_count() { return static_cast<int>(std::size(kKinds)); }

void write_layouts_page(const std::filesystem::path& out,
                        const std::vector<std::pair<std::string, std::vector<char>>>& modes) {
  std::string text =
      "<!-- Generated by tools/scenegen (parking_layouts.cpp) from the level tables: do not edit. -->\n"
      "# The parking layouts\n\n"
      "Each kind of layout of the parking modes once: the map of its first level (drawn by\n"
      "`loadspot autoplay --maps`, see docs/autoplay.md; north up, the route blue, driven\n"
      "backwards purple, the drive orange) and the levels of that kind, numbered as the level\n"
      "lists count them, from 1. No two levels of a mode share a layout: the generator refuses a\n"
      "repeat, a mirror image included. The contact sheets of all levels are\n"
      "[Parking](Parking-all.png), [BikeParking](BikeParking-all.png),\n"
      "[CarTransfer](CarTransfer-all.png) and [BikeTransport](BikeTransport-all.png).\n";
  for (const auto& [scene, themes] : modes) {
    text += "\n## " + scene + "\n\n| Kind | First level | Levels |\n|---|---|---|\n";
    for (const KindName& k : kKinds) {
      std::string levels;
      int first = 0;
      for (std::size_t i = 0; i < themes.size(); ++i)
        if (themes[i] == k.theme) {
          if (!first) first = static_cast<int>(i) + 1;
          levels += (levels.empty() ? "" : ", ") + std::to_string(i + 1);
        }
      if (!first) continue;
      char file[64];
      std::snprintf(file, sizeof file, "levels/%s-%02d.png", scene.c_str(), first);
      text += std::string("| ") + k.name + " | ![" + scene + " " + std::to_string(first) + "](" + file +
              ") | " + levels + " |\n";
    }
  }
  const auto file = out / "docs" / "maps" / "layouts.md";
  std::filesystem::create_directories(file.parent_path());
  std::ofstream f(file, std::ios::binary);
  f << text;
  if (!f) throw std::runtime_error("cannot write " + file.string());
}

std::string layout_signature(const Level& l) {
  // Mirrored so that the route's first move sideways goes right.
  double flip = 1.0;
  for (const Waypoint& w : l.route)
    if (std::fabs(w.at.x) > 0.5) {
      flip = w.at.x > 0 ? 1.0 : -1.0;
      break;
    }
  std::string s(1, l.theme);
  char buf[64];
  for (const Waypoint& w : l.route) {
    // On a two-metre grid: a metre more or less is the same layout to a player.
    std::snprintf(buf, sizeof buf, " %.0f,%.0f%s", std::round(w.at.x * flip / 2) * 2 + 0.0,
                  std::round(w.at.z / 2) * 2 + 0.0,
                  w.reverse ? "r" : "");
    s += buf;
  }
  int count[7] = {};
  for (const Piece& p : l.pieces) ++count[static_cast<int>(p.kind)];
  std::snprintf(buf, sizeof buf, " |%d %d %d %d %d %d %d", count[0], count[1], count[2], count[3], count[4],
                count[5], count[6]);
  return s + buf;
}

namespace {

// The car's levels, in the car's metres.
// clang-format off
const std::array<Row, kLevels> kCarTable = {{
  // 1-10: first drives
  {'S', 24, 0, 0},  {'S', 28, 3, 0},     {'T', 22, 18, 0},   {'A', 16, 14, 1},   {'S', 32, -4, 0},
  {'T', 22, -20, 0}, {'C', 12, 3.6, 2},  {'R', 26, 1, 0},    {'A', 18, -14, 2},  {'Z', 14, 2.6, 2},
  // 11-20
  {'T', 24, 22, 1},  {'O', 26, 6, 1},    {'L', 12, 3, 2},    {'H', 30, 1, 0},    {'B', 24, 1, 1},
  {'C', 12, 3.6, 3}, {'D', 26, -1, 1},   {'M', 36, 5.0, 1},  {'A', 20, 15, 2},   {'R', 28, -1, 0},
  // 21-30
  {'O', 28, 8, 2},   {'L', 11, -3.5, 3}, {'H', 31, -1, 1},   {'Z', 14, 2.6, 3},  {'T', 28, -24, 1},
  {'D', 28, 1, 2},   {'B', 26, -1, 2},   {'C', 12, 3.5, 4},  {'M', 40, 5.0, 2},  {'S', 40, 6, 0},
  // 31-40
  {'R', 30, 1, 0},   {'A', 22, -15, 3},  {'O', 30, 10, 3},   {'L', 10, 3.5, 4},  {'H', 34, 1, 2},
  {'Z', 13, 2.7, 4}, {'D', 30, -1, 2},   {'B', 30, 1, 3},    {'C', 12, 3.5, 5},  {'M', 44, 4.5, 2},
  // 41-50
  {'T', 34, -28, 1}, {'L', 10, -4, 5},   {'O', 34, 12, 3},   {'H', 38, -1, 3},   {'Z', 12, 2.8, 6},
  {'D', 32, 1, 3},   {'A', 26, 16, 3},   {'R', 36, -1, 0},   {'C', 13, 3.4, 6},  {'M', 52, 4.0, 3},
}};

// The parking bike's levels, in its own metres: shorter legs, tighter bends and more of the
// alleys and hairpins a bike's small turning circle makes fun.
const std::array<Row, kLevels> kBikeTable = {{
  // 1-10
  {'S', 16, 0, 0},   {'T', 14, 12, 0},   {'S', 20, 2, 0},    {'L', 8, 3, 2},   {'A', 10, 8, 1},
  {'H', 16, 1, 0},   {'C', 9, 2.4, 2},   {'R', 18, 1, 0},    {'Z', 9, 1.8, 2},   {'O', 18, 4, 1},
  // 11-20
  {'L', 8, -3, 3}, {'T', 16, -13, 1},  {'H', 18, -1, 1},   {'A', 12, -9, 2},   {'M', 28, 5.0, 1},
  {'D', 18, 1, 1},   {'B', 18, -1, 1},   {'C', 9, 2.4, 3},   {'O', 20, 5, 2},    {'R', 20, -1, 0},
  // 21-30
  {'L', 8, 3.2, 4},  {'Z', 9, 1.8, 3},   {'H', 20, 1, 1},    {'T', 18, 15, 1},   {'S', 26, -3, 0},
  {'A', 14, 9, 3},   {'D', 20, -1, 2},   {'M', 32, 4.5, 2},  {'B', 20, 1, 2},    {'C', 10, 2.3, 4},
  // 31-40
  {'O', 22, 6, 3},   {'L', 8, -3.2, 5},  {'R', 22, 1, 0},    {'H', 22, -1, 2},   {'Z', 8, 1.9, 4},
  {'A', 16, -10, 3}, {'T', 20, -16, 1},  {'D', 22, 1, 2},    {'M', 36, 4.5, 2},  {'C', 10, 2.3, 5},
  // 41-50
  {'L', 8, 3.4, 6},  {'O', 24, 8, 1},    {'H', 24, 1, 3},    {'R', 24, -1, 0},   {'Z', 8, 2.0, 6},
  {'D', 24, -1, 3},  {'A', 18, 11, 4},   {'B', 22, -1, 3},   {'C', 10, 2.2, 6},   {'M', 44, 4.0, 3},
}};
// clang-format on

}  // namespace

const Row& row_of(const Vehicle& v, int index) {
  const auto& table = v.kind == loadspot::ModeVehicle::car ? kCarTable : kBikeTable;
  return table.at(static_cast<std::size_t>(index));
}

}  // namespace scenegen::parking_layout
