#include "tools/scenegen/props.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <stdexcept>

#include "tools/scenegen/lamp_posts.h"
#include "tools/scenegen/ui.h"

namespace scenegen::props {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kCoinHeight = 0.9;
constexpr double kCheckpointSpacing = 45.0;
constexpr double kHoldSeconds = 1.0;  // the park door holds the vehicle this long
// Both doors open 7.4 m wide: wider than the widest lane of the parking levels, so that their
// walls stand outside the cones that line it.
constexpr double kDoorOpening = 7.4;
constexpr double kDoorDepth = 4.0;

[[noreturn]] void fail(const Course& c, const std::string& what) {
  throw std::runtime_error(c.scene + " " + c.level + ": " + what);
}

// The route as legs with their lengths, and points along it by distance.
struct Path {
  const std::vector<Point>& p;
  explicit Path(const std::vector<Point>& points) : p(points) {}
  double leg(std::size_t k) const { return std::hypot(p[k + 1].x - p[k].x, p[k + 1].z - p[k].z); }
  std::size_t legs() const { return p.size() < 2 ? 0 : p.size() - 1; }
  double length() const {
    double t = 0;
    for (std::size_t k = 0; k < legs(); ++k) t += leg(k);
    return t;
  }
  // The point `s` metres along, its heading (degrees, 0 = +Z) and the leg it is on.
  Point at(double s, double* heading = nullptr, std::size_t* leg_index = nullptr) const {
    for (std::size_t k = 0; k < legs(); ++k) {
      const double l = leg(k);
      if (s <= l || k + 1 == legs()) {
        const double t = l > 0 ? std::clamp(s / l, 0.0, 1.0) : 0.0;
        const double dx = p[k + 1].x - p[k].x, dz = p[k + 1].z - p[k].z;
        if (heading) *heading = std::atan2(dx, dz) * 180.0 / kPi;
        if (leg_index) *leg_index = k;
        return {p[k].x + dx * t, p[k].z + dz * t};
      }
      s -= l;
    }
    return p.empty() ? Point{} : p.back();
  }
  // How far before and after the bend at point k the vehicle leaves the straight line: the
  // tangent length of an arc of radius `radius` through the turn there, and a metre.
  double bend_reach(std::size_t k, double radius) const {
    const double ax = p[k].x - p[k - 1].x, az = p[k].z - p[k - 1].z;
    const double bx = p[k + 1].x - p[k].x, bz = p[k + 1].z - p[k].z;
    const double la = std::hypot(ax, az), lb = std::hypot(bx, bz);
    if (la <= 0 || lb <= 0) return 1.0;
    const double cosine = std::clamp((ax * bx + az * bz) / (la * lb), -1.0, 1.0);
    const double turn = std::acos(cosine);
    if (turn > 2.5) return radius + 1.0;  // a reversal: the vehicle stops and turns back
    return radius * std::tan(turn / 2) + 1.0;
  }
  // Stretches of the route away from its bends (and from its ends): [from, to] in metres.
  std::vector<std::pair<double, double>> straights(double radius, double start_gap,
                                                   double end_gap) const {
    std::vector<std::pair<double, double>> out;
    double s = 0;
    for (std::size_t k = 0; k < legs(); ++k) {
      const double l = leg(k);
      const double a = s + (k == 0 ? start_gap : bend_reach(k, radius));
      const double b = s + l - (k + 1 == legs() ? end_gap : bend_reach(k + 1, radius));
      if (b > a) out.emplace_back(a, b);
      s += l;
    }
    return out;
  }
};

// A distance along the usable stretches: `u` in 0 to 1 of their summed length.
double along_straights(const std::vector<std::pair<double, double>>& st, double u) {
  double total = 0;
  for (auto [a, b] : st) total += b - a;
  double want = u * total;
  for (auto [a, b] : st) {
    if (want <= b - a) return a + want;
    want -= b - a;
  }
  return st.empty() ? 0 : st.back().second;
}

Point side_of(Point at, double heading, double offset) {
  const double r = heading * kPi / 180.0;
  // The right of a heading (x, z) = (sin, cos) is (cos, -sin).
  return {at.x + std::cos(r) * offset, at.z - std::sin(r) * offset};
}

J located(J o, Point at, double y, double heading) {
  place(o, at.x, y, at.z);
  turn(o, 0, heading);
  return o;
}

J shape(const std::string& name, double x, double y, double z, double sx, double sy, double sz,
        const std::string& mesh, const std::string& material, bool solid = false) {
  J o = named(name);
  place(o, x, y, z);
  resize(o, sx, sy, sz);
  add(o, renderer(mesh, material));
  if (solid) add(o, box_collider());
  return o;
}

J tween(const char* property, J from, J to, double seconds, const char* target = nullptr) {
  J c{{"property", property}, {"from", std::move(from)}, {"to", std::move(to)},
      {"duration", num(seconds)}, {"parameter", "slide"}, {"mode", "tween"}};
  if (target) c["target"] = target;
  return c;
}

J slide_animator(J clips) {
  return J{{"type", "Animator"}, {"parameters", {{"slide", false}}}, {"clips", std::move(clips)}};
}

// A trigger over the line a vehicle drives, above the cones and kerbs and clear of the ground
// (a door or checkpoint hears any collider, the layout's own included).
constexpr double kOverCones = 0.8;
J raised_trigger(double w, double h, double d, double y0 = kOverCones) {
  return box_collider(true, vec3(w, h, d), vec3(0, y0 + h / 2, 0));
}

const char* const kJumpPictures[] = {"JumpWow", "JumpAir", "JumpFly"};
const char* const kJumpSprites[] = {"jump_wow.png", "jump_air.png", "jump_fly.png"};

}  // namespace

J SceneProps::level(const Course& c, int on_line, int risky, double checkpoint_from) {
  const Path path(c.route);
  if (path.legs() == 0) fail(c, "the route has no legs");
  const double length = path.length();
  J holder = named("Props");
  auto blocked = [&](Point p, double h) {
    if (c.occupied) return c.occupied(p, h, c.half_width + 0.15, c.half_length + 0.15);
    return c.blocked && c.blocked(p, h);
  };

  // Coins: evenly along the straight stretches, the risky ones between them, off the line.
  // Not under a vehicle at its start (nor the one parked beside it), nor at the goal.
  const auto st = path.straights(c.corner, c.half_length + 3.0, 6.0);
  if (st.empty()) fail(c, "no straight stretch of the route takes a coin");
  int n = 0;
  auto coin = [&](Point at, double heading) {
    const std::string name = c.level + "Coin" + std::to_string(++n);
    const std::string picture = canvas_ + "/PropPictures/" + name;
    J o = prefab("props/coin", "Coin" + std::to_string(n));
    place(o, at.x, kCoinHeight, at.z);
    turn(o, 90, heading);
    o["overrides"][""]["fields"]["Coin"]["sprite"] = picture;
    child(holder, std::move(o));
    // Its own pick-up picture on the HUD (not one of the coin's children).
    pictures_.push_back(prefab("props/plus100", name));
    ++coins_;
  };
  for (int k = 0; k < on_line; ++k) {
    // Where an obstacle stands by the line, the coin moves along the route to a clear place.
    const double s0 = along_straights(st, (k + 0.5) / on_line);
    bool placed = false;
    for (double shift : {0.0, 1.0, -1.0, 2.0, -2.0, 3.0, -3.0, 4.0, -4.0}) {
      double h = 0;
      const Point p = path.at(std::clamp(s0 + shift, 0.0, length), &h);
      if (blocked(p, h)) continue;
      coin(p, h);
      placed = true;
      break;
    }
    if (!placed) {
      const Point p = path.at(s0);
      fail(c, "no place for a coin near (" + std::to_string(p.x) + ", " + std::to_string(p.z) +
                  ") that a vehicle on the route reaches without touching an obstacle");
    }
  }
  for (int k = 0; k < risky; ++k) {
    double h = 0;
    const Point on = path.at(along_straights(st, (k + 0.75) / (risky + 0.5)), &h);
    const double side = k % 2 == 0 ? 1.0 : -1.0;
    bool placed = false;
    // Out to the side, as far as the lane lets a careful vehicle go, or a little less.
    for (double f : {1.0, 0.75, 0.5}) {
      for (double s : {side, -side}) {
        const Point p = side_of(on, h, s * c.lane * f);
        if (!blocked(p, h)) {
          coin(p, h);
          placed = true;
          break;
        }
      }
      if (placed) break;
    }
    if (!placed && !blocked(on, h)) coin(on, h);  // no room beside the line: it stays on it
  }

  // Checkpoints on the longer routes.
  if (length >= checkpoint_from) {
    const int count = std::max(1, static_cast<int>(length / kCheckpointSpacing));
    for (int k = 0; k < count; ++k) {
      double h = 0;
      const Point p = path.at(along_straights(st, (k + 1.0) / (count + 1.0)), &h);
      // The prefab's posts stand either side of the widest lane; its trigger spans the line.
      J o = located(prefab("props/checkpoint", "Checkpoint" + std::to_string(k + 1)), p, 0, h);
      child(holder, std::move(o));
    }
  }

  // Doors, ramps and the park door asked for with this course.
  double extra = 0;
  int d = 0;
  for (const Pending& q : pending_) {
    const std::string id = std::to_string(++d);
    if (q.kind == Kind::park_door) {
      double h = 0;
      const Point end = path.at(length, &h);
      const Point trig = path.at(std::max(0.0, length - 2.5));
      J t = located(named("ParkDoorTrigger"), trig, 0, h);
      add(t, raised_trigger(q.width - 1.0, 2.0, 1.0, 0.35));
      add(t, J{{"type", "truckanimation"}, {"player", q.player},
               {"truckplank", c.path + "/Props/ParkDoor/Boom"}});
      child(holder, std::move(t));
      // The door itself: a boom on a post beside the road that lifts as the vehicle arrives.
      J door = located(named("ParkDoor"), side_of(end, h, q.width / 2 + 0.4), 0, h);
      child(door, shape("Post", 0, 0.6, 0, 0.3, 1.2, 0.3, "box", "Props_Post"));
      J boom = named("Boom");
      child(boom, shape("Bar", -q.width / 2 - 0.4, 0, 0, q.width + 0.8, 0.14, 0.14, "box",
                        "Props_ParkDoor"));
      place(boom, 0, 1.15, 0);
      add(boom, slide_animator(J::array({tween("rotation", vec3(0, 0, 0), vec3(0, 0, -80), 0.8)})));
      child(door, std::move(boom));
      child(holder, std::move(door));
      extra += kHoldSeconds;
      continue;
    }
    // Doors and ramps stand on a straight stretch, clear of its bends and of the obstacles
    // (a negative distance: the first such place from the middle of the route outwards).
    const auto clear_at = [&](double along) {
      bool straight = false;
      for (auto [a, b] : path.straights(c.corner, 4.0, 6.0))
        if (along - 4.0 >= a && along + 4.0 <= b) straight = true;
      if (!straight) return false;
      for (double da : {-3.0, -1.5, 0.0, 1.5, 3.0}) {
        double hh = 0;
        const Point m = path.at(along + da, &hh);
        // A door is driven through on the line; a ramp's whole width must be free.
        const double reach = q.kind == Kind::ramp ? c.lane : 0.0;
        for (double off : {-reach, 0.0, reach})
          if (blocked(side_of(m, hh, off), hh)) return false;
      }
      // The walls or posts of a door stand clear of the obstacles too.
      if (q.kind != Kind::ramp && c.occupied) {
        double hh = 0;
        const Point m = path.at(along, &hh);
        for (double sgn : {-1.0, 1.0})
          if (c.occupied(side_of(m, hh, sgn * (kDoorOpening / 2 + 0.25)), hh, 0.25, kDoorDepth / 2))
            return false;
      }
      return true;
    };
    double along = q.along;
    if (along < 0) {
      for (double step = 0; step < length / 2 && along < 0; step += 1.0)
        for (double cand : {length / 2 + step, length / 2 - step})
          if (along < 0 && clear_at(cand)) along = cand;
    }
    if (q.along < 0 && along < 0) continue;  // asked for where it fits, and it fits nowhere
    if (!clear_at(along))
      fail(c, "a door or ramp at " + std::to_string(along) +
                  " m is not on a straight stretch clear of obstacles");
    double h = 0;
    const Point p = path.at(along, &h);
    if (q.kind == Kind::ramp) {
      if (q.width / 2 < c.half_width + 0.5)
        fail(c, "a ramp of " + std::to_string(q.width) + " m is too narrow for the vehicle");
      ramps_ = true;
      J r = located(named("JumpRamp" + id), p, 0, h);
      // A low wedge the route drives up; the trigger over its lip shows a picture.
      J wedge = named("Wedge");
      resize(wedge, q.width, 0.35, 3.0);
      place(wedge, 0, 0.175, 0);
      add(wedge, renderer("wedge", "Props_Ramp"));
      add(wedge, J{{"type", "Collider"}, {"shape", "mesh"}, {"mesh", "wedge"}});
      child(r, std::move(wedge));
      J lip = named("Lip");
      place(lip, 0, 0, 1.2);
      add(lip, raised_trigger(q.width, 2.0, 1.0, 0.4));
      J girls = J::array();
      for (const char* g : kJumpPictures) girls.push_back(canvas_ + "/PropPictures/" + g);
      add(lip, J{{"type", "rampjump"}, {"Girl", std::move(girls)}});
      child(r, std::move(lip));
      child(holder, std::move(r));
      continue;
    }
    const bool garage = q.kind == Kind::garage;
    J spawner = located(named((garage ? "Garage" : "DoubleDoor") + id), p, 0, h);
    add(spawner, J{{"type", "instenciat"},
                   {"env", std::string("/PropPieces/") + (garage ? "Garage" : "DoubleDoor")}});
    child(holder, std::move(spawner));
  }
  pending_.clear();
  if (c.needed + extra > c.allotted)
    fail(c, "a careful driver needs " + std::to_string(c.needed + extra) + " s with the props, the level gives " +
                std::to_string(c.allotted) + " s");
  return holder;
}

void write_prefabs(const std::filesystem::path& out) {
  const auto dir = out / "scenes" / "prefabs" / "props";
  auto write = [&](const std::string& name, J object) {
    scenegen::write_json(dir / (name + ".json"), J{{"object", std::move(object)}});
  };
  {
    // A gold coin standing on its edge; its trigger is larger than the coin, so that driving
    // through it takes it. Placed turned up (pitch 90) and facing along the route.
    J o = named("Coin");
    resize(o, 0.9, 0.14, 0.9);
    add(o, renderer("cylinder", "Props_Coin"));
    add(o, J{{"type", "Collider"}, {"shape", "box"}, {"is_trigger", true}, {"size", vec3(2, 12, 2)}});
    add(o, J{{"type", "Coin"}, {"sprite", nullptr}});
    child(o, shape("Face", 0, 0, 0, 0.72, 1.15, 0.72, "cylinder", "Props_CoinFace"));
    write("coin", std::move(o));
  }
  {
    // The coin's pick-up picture, with the pick-up sound that plays as it is shown.
    J pic = ui::element("Plus100", ui::rect(220, 82, 0.5, 0.3));
    hide(pic);
    J img = ui::image(ui::white());
    img["sprite"] = "plus100.png";
    add(pic, std::move(img));
    add(pic, J{{"type", "AudioSource"}, {"clip", "coin"}, {"play_on_awake", true}});
    write("plus100", std::move(pic));
  }
  {
    // A checkpoint: a trigger over the line (2.4 m wide, over the cones) between two posts
    // with a banner; it chimes through the scene's /PropSounds/Checkpoint.
    J o = named("Checkpoint");
    add(o, raised_trigger(2.4, 2.0, 0.6));
    add(o, J{{"type", "checkpoint"}, {"CheckPointSound", "/PropSounds/Checkpoint:AudioSource"}});
    const double post = 3.4;
    child(o, shape("PostLeft", -post, 1.4, 0, 0.18, 2.8, 0.18, "cylinder", "Props_Post"));
    child(o, shape("PostRight", post, 1.4, 0, 0.18, 2.8, 0.18, "cylinder", "Props_Post"));
    child(o, shape("Banner", 0, 2.7, 0, 2 * post, 0.45, 0.06, "box", "Props_Checkpoint"));
    write("checkpoint", std::move(o));
  }
  // A street lamp, for the roads and the car parks.
  write("lamp_post", lamp_posts::prefab_object());
}

const scenegen::Register reg("props", write_prefabs);

J SceneProps::pictures() const {
  J holder = ui::element("PropPictures", ui::stretch());
  for (const J& p : pictures_) child(holder, p);
  if (ramps_) {
    for (int k = 0; k < 3; ++k) {
      J pic = ui::element(kJumpPictures[k], ui::rect(300, 300, 0.5, 0.35));
      hide(pic);
      J img = ui::image(ui::white());
      img["sprite"] = kJumpSprites[k];
      add(pic, std::move(img));
      child(holder, std::move(pic));
    }
  }
  return holder;
}

J SceneProps::sounds() const {
  J holder = named("PropSounds");
  J chime = named("Checkpoint");
  add(chime, J{{"type", "AudioSource"}, {"clip", "checkpoint"}, {"volume", num(0.8)}});
  child(holder, std::move(chime));
  return holder;
}

J SceneProps::pieces(bool theme) const {
  const std::string wall = theme ? theme_material : "Props_GarageWall";
  J holder = named("PropPieces");
  hide(holder);
  const double w = kDoorOpening, depth = kDoorDepth, height = 3.0;
  {
    // A garage the route runs through: two walls and a roof, its roller door rises as the
    // player comes (the trigger reaches 4 m out in front) and falls once the player has left.
    J g = named("Garage");
    add(g, raised_trigger(2.4, 2.0, depth + 8.0));
    add(g, J{{"type", "GarageAnim"}, {"trigger", "/PropPieces/Garage"},
             {"GarageDoor", "/PropPieces/Garage/Door"}, {"SlideSound", "/PropPieces/Garage/Door:AudioSource"}});
    child(g, shape("WallLeft", -w / 2 - 0.2, height / 2, 0, 0.4, height, depth, "box", wall, true));
    child(g, shape("WallRight", w / 2 + 0.2, height / 2, 0, 0.4, height, depth, "box", wall, true));
    child(g, shape("Roof", 0, height + 0.15, 0, w + 0.8, 0.3, depth, "box", "Props_Roof"));
    J door = shape("Door", 0, height / 2, -depth / 2, w, height, 0.12, "box", "Props_GarageDoor");
    add(door, slide_animator(J::array(
                  {tween("position", vec3(0, height / 2, -depth / 2), vec3(0, height * 1.45, -depth / 2), 0.7)})));
    add(door, J{{"type", "AudioSource"}, {"clip", "door_slide"}, {"volume", num(0.7)}});
    child(g, std::move(door));
    child(holder, std::move(g));
  }
  {
    // A double door: its leaves slide apart for anything that comes through.
    J g = named("DoubleDoor");
    add(g, raised_trigger(2.4, 2.0, 10.0));
    add(g, J{{"type", "doorclose"}, {"trigger", "/PropPieces/DoubleDoor"},
             {"rightdoor", "/PropPieces/DoubleDoor/Right"}, {"leftdoor", "/PropPieces/DoubleDoor/Left"},
             {"SlideSound", "/PropPieces/DoubleDoor:AudioSource"}});
    add(g, J{{"type", "AudioSource"}, {"clip", "door_slide"}, {"volume", num(0.7)}});
    child(g, shape("PostLeft", -w / 2 - 0.25, height / 2, 0, 0.5, height, 0.5, "box", wall, true));
    child(g, shape("PostRight", w / 2 + 0.25, height / 2, 0, 0.5, height, 0.5, "box", wall, true));
    child(g, shape("Lintel", 0, height + 0.2, 0, w + 1.0, 0.4, 0.5, "box", wall));
    for (int s : {-1, 1}) {
      const double x = s * w / 4;
      J leaf = shape(s < 0 ? "Left" : "Right", x, height / 2, 0, w / 2, height - 0.1, 0.1, "box",
                     "Props_DoorLeaf");
      add(leaf, slide_animator(J::array({tween("position", vec3(x, height / 2, 0),
                                               vec3(x + s * (w / 2 - 0.1), height / 2, 0), 0.6)})));
      child(g, std::move(leaf));
    }
    child(holder, std::move(g));
  }
  return holder;
}

J SceneProps::materials(bool theme) const {
  J m;
  m["Props_Coin"] = {{"color", rgba(1.0, 0.78, 0.15)}, {"emission", rgba(0.35, 0.25, 0.0)}, {"shininess", num(0.8)}};
  m["Props_CoinFace"] = {{"color", rgba(0.95, 0.62, 0.05)}, {"emission", rgba(0.25, 0.15, 0.0)}, {"shininess", num(0.8)}};
  m["Props_Checkpoint"] = {{"color", rgba(0.15, 0.85, 0.35, 0.7)}, {"emission", rgba(0.05, 0.3, 0.1)}};
  m["Props_Post"] = {{"color", rgba(0.92, 0.92, 0.95)}};
  m["Props_GarageWall"] = {{"color", rgba(0.72, 0.66, 0.58)}};
  m["Props_Roof"] = {{"color", rgba(0.35, 0.3, 0.3)}};
  m["Props_GarageDoor"] = {{"color", rgba(0.85, 0.55, 0.2)}, {"shininess", num(0.5)}};
  m["Props_DoorLeaf"] = {{"color", rgba(0.3, 0.55, 0.85, 0.85)}, {"shininess", num(0.7)}};
  m["Props_ParkDoor"] = {{"color", rgba(0.95, 0.2, 0.15)}};
  m["Props_Ramp"] = {{"color", rgba(0.95, 0.75, 0.2)}};
  if (theme) {
    // The theme's own look when no band applies (a concrete grey), and its nine colours.
    m[theme_material] = {{"color", rgba(0.7, 0.7, 0.68)}};
    m["Props_ThemeGrey"] = {{"color", rgba(0.55, 0.56, 0.6)}};
    m["Props_ThemeGreen"] = {{"color", rgba(0.25, 0.7, 0.3)}};
    m["Props_ThemeRed"] = {{"color", rgba(0.85, 0.18, 0.15)}};
    m["Props_ThemeOrange"] = {{"color", rgba(0.95, 0.55, 0.12)}};
    m["Props_ThemePink"] = {{"color", rgba(0.95, 0.5, 0.72)}};
    m["Props_ThemeBlack"] = {{"color", rgba(0.12, 0.12, 0.14)}, {"shininess", num(0.6)}};
    m["Props_ThemePurple"] = {{"color", rgba(0.52, 0.28, 0.75)}};
    m["Props_ThemeYellow"] = {{"color", rgba(0.96, 0.85, 0.2)}};
    m["Props_ThemeBlue"] = {{"color", rgba(0.18, 0.38, 0.88)}};
  }
  return m;
}

J SceneProps::theme_object() {
  J o = named("ColourTheme");
  add(o, J{{"type", "changematerial"},
           {"orignalmaterial", theme_material},
           {"grey_material", "Props_ThemeGrey"},
           {"green_material", "Props_ThemeGreen"},
           {"red_material", "Props_ThemeRed"},
           {"orange_material", "Props_ThemeOrange"},
           {"pink_material", "Props_ThemePink"},
           {"black_material", "Props_ThemeBlack"},
           {"purple_material", "Props_ThemePurple"},
           {"yellow_material", "Props_ThemeYellow"},
           {"blue_material", "Props_ThemeBlue"}});
  return o;
}

void SceneProps::theme(J& level) {
  if (!level.contains("children")) return;
  for (J& c : level["children"]) {
    if (!c.contains("prefab")) continue;
    const std::string p = c["prefab"].get<std::string>();
    if (p == "parking/kerb" || p == "parking/block") c["prefab"] = p + "_theme";
  }
}

}  // namespace scenegen::props
