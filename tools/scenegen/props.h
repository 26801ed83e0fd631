#pragma once
// Level props for every family: coins along a level's route with their "+100" pictures,
// checkpoints on the longer routes, garage and double doors the route passes through, the
// transporter's park door that holds an arriving vehicle, jump ramps with their pictures, the
// car parking colour theme, and the spawners of repeated pieces. The families say where their
// routes run and what is in the way; these builders place the props and check them: every coin
// within reach of the route and clear of the obstacles, and the time a prop costs a careful
// driver within the level's allotted time (a failed check throws, naming the level).

#include <functional>
#include <string>
#include <vector>

#include "tools/scenegen/objects.h"

namespace scenegen::props {

struct Point {
  double x = 0, z = 0;
};

// What a family tells about one level.
struct Course {
  std::string scene;   // "CarTransfer", ...: for messages and names
  std::string level;   // the level object's name ("Level3"): props are named after it
  std::string path;    // the level object's path ("/Levels/Level3")
  std::vector<Point> route;  // the line a careful driver follows, start to goal
  double lane = 0;     // how far from the line a vehicle's centre may stray (a risky detour)
  double half_width = 1;  // half the vehicle's width
  double corner = 0;   // the radius of the vehicle's careful turns: props keep off the bends
  double half_length = 2.5;  // half the vehicle's length
  // Whether a vehicle centred at a point, heading along the route there (degrees, 0 = +Z),
  // touches something it must not.
  std::function<bool(Point at, double heading)> blocked;
  // Or, where the family can say it, whether a rectangle (centre, heading, half extents across
  // and along) touches a fixed obstacle: then `blocked` tests the vehicle's rectangle with it,
  // and doors test their walls.
  std::function<bool(Point at, double heading, double half_across, double half_along)> occupied;
  double allotted = 0;  // seconds the level gives
  double needed = 0;    // seconds a careful driver needs without the props
};

// The props of one scene: each level adds its own, then the scene takes the shared parts.
class SceneProps {
 public:
  // `canvas`: the path of the HUD canvas the pictures go on ("/Canvas").
  SceneProps(std::string scene, std::string canvas)
      : scene_(std::move(scene)), canvas_(std::move(canvas)) {}

  // A holder "Props" for the level object: `on_line` coins on the route and `risky` off it,
  // checkpoints on a route of `checkpoint_from` metres or more (one per 45 m), and whatever
  // doors, ramps and park doors were asked for below with this course.
  J level(const Course& c, int on_line, int risky, double checkpoint_from = 60);

  // A garage door (GarageAnim) that the route passes through at `along` metres, spawned from
  // the scene's garage piece (instenciat), 7.4 m wide. Joins the next level(). A negative
  // distance: the first straight place clear of obstacles from the middle of the route outwards,
  // and none where there is no such place.
  void garage(double along = -1) { pending_.push_back({Kind::garage, along, 0, {}}); }
  // A double door (doorclose), likewise.
  void double_door(double along = -1) { pending_.push_back({Kind::double_door, along, 0, {}}); }
  // A jump ramp (rampjump) `width` metres wide across the route at `along` metres (negative:
  // as for the doors).
  void ramp(double along, double width) { pending_.push_back({Kind::ramp, along, width, {}}); }
  // The transporter's park door (truckanimation): a trigger across the route's end with a
  // door that opens over it; `player` is the vehicle it holds ("/Vehicles/Vehicle3").
  void park_door(const std::string& player, double width) {
    pending_.push_back({Kind::park_door, 0, width, player});
  }

  // The pictures on the HUD canvas: every coin's "+100" and the jump pictures. A child for
  // the canvas object.
  J pictures() const;
  // A root object with the props' sound sources (the checkpoint chime).
  J sounds() const;
  // A root object, inactive, with the pieces the levels spawn copies of (garages, doors).
  J pieces(bool theme) const;
  // The scene's own materials of the props (and the parking theme's, with `theme`).
  J materials(bool theme) const;
  // The colour theme of the car parking levels: a root object with changematerial.
  static J theme_object();
  // Gives the level's kerbs and blocks the shared theme material (the parking family's
  // "parking/kerb_theme" and "parking/block_theme" prefabs).
  static void theme(J& level);
  // The shared material the theme recolours.
  static constexpr const char* theme_material = "Props_Theme";

  int coins() const { return coins_; }

 private:
  enum class Kind { garage, double_door, ramp, park_door };
  struct Pending {
    Kind kind;
    double along, width;
    std::string player;
  };
  std::string scene_, canvas_;
  std::vector<Pending> pending_;
  std::vector<J> pictures_;
  int coins_ = 0;
  bool ramps_ = false;
};

}  // namespace scenegen::props
