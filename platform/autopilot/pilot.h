#pragma once
// The autopilot: drives the current vehicle along its route in the level shown now, exactly
// as a player would, through the live driving controls (throttle, brake, steering, handbrake):
// no placing, no physics shortcuts. A pure-pursuit path follower steers; a speed profile from
// the route's bends and stops sets the pace; each change of direction is a stop, and the last
// waypoint is a stop on the spot or in the bay.
//
// The current vehicle is the vehicle package's player car while it takes input, else the bike
// that the bike camera drives. When a hand-over gives control to the next vehicle, the pilot
// takes up that vehicle's route.

#include <array>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/autopilot/route.h"
#include "platform/engine/engine.h"
#include "platform/vehicles/vehicles.h"

namespace autopilot {

// What the pilot's hands give the driving controls, as a player's would:
//   keyboard  each control (forward, backward, left, right, handbrake) fully on or off, the keys
//             decided at most every 0.1 s;
//   gamepad   the stick's steering and the triggers' throttle and reverse, analog, read each frame;
//   throttle  the forward key held and nothing else (what a careless player tries first).
// None of them has a brake of its own: slowing down is the key or trigger of the other direction,
// as for a player.
enum class Inputs { keyboard, gamepad, throttle };

// "keyboard", "gamepad", "throttle"; the name parsed back (nullopt for an unknown one).
const char* inputs_name(Inputs inputs);
std::optional<Inputs> inputs_from(const std::string& name);

class Pilot {
 public:
  explicit Pilot(Inputs inputs = Inputs::keyboard) : inputs_(inputs) {}
  Inputs inputs() const { return inputs_; }

  // Works out this frame's input and hands it to the driving controls. Call before each frame.
  void step();
  // Takes the pilot's hands off the controls.
  void release();

  // The vehicle driven now, or nullptr.
  engine::Object* vehicle() const { return vehicle_.get(); }
  // Where the pilot is and what it does ("Vehicle6 at (0.0, 1.0, -9.3), waypoint 4 of 5 ...").
  std::string where() const;
  // Seconds (of frames stepped) without progress while the route is not done.
  float stalled_seconds() const { return stalled_; }
  bool has_route() const { return route_.has_value(); }
  // The routes driven so far and the positions of each vehicle every few frames (level maps).
  const std::vector<Route>& routes_driven() const { return routes_driven_; }
  struct Trace {
    std::string vehicle;
    std::vector<glm::vec3> points;
  };
  const std::vector<Trace>& traces() const { return traces_; }

 private:
  void take(engine::Object& vehicle);
  vehicles::DriveInput drive(engine::Object& v, float dt);
  // The pilot's wish (`want`, whose brake stands for slowing down) as the hands of `inputs_`
  // give it to the controls; `speed` is the vehicle's own forward speed.
  vehicles::DriveInput hands(const vehicles::DriveInput& want, float speed);

  Inputs inputs_;
  // Keyboard: the keys held until the next decision, and what the on/off pulses still owe the
  // wished-for values (so that over a few decisions they average out to them).
  vehicles::DriveInput keys_;
  int keys_age_ = 99;
  float owed_throttle_ = 0.0f, owed_steer_ = 0.0f;
  // A two-wheeler's handlebar turns towards the key at its own pace, slower at speed: the
  // pilot follows where the bar is (as a rider sees it) and picks the key that brings it
  // nearest to the steer wished for. bar_rate_ is its travel per second at a standstill, 0 for
  // steering that follows the keys at once; bar_slows_ the speed that halves it.
  float bar_rate_ = 0.0f, bar_slows_ = 5.0f, bar_ = 0.0f;
  float last_forward_ = 0.0f;  // the vehicle's forward speed the last frame
  float pushing_ = 0.0f;       // seconds pressed on without moving
  float backing_ = 0.0f, backing_dir_ = 0.0f, backing_steer_ = 0.0f;  // backing off a knock

  // A barrier near the route, watched as a player watches it on the screen: the poses seen
  // every frame, the moments it turned back at an end of its stroke, and the stretch of route it
  // has been seen to sweep. Its rhythm is known once it has been seen to turn back three times.
  struct Gate {
    engine::ObjectRef object;
    float s0 = 0, s1 = 0;  // the stretch of the route its sweep covers (as seen so far)
    struct Seen {
      float t;
      glm::vec3 pos;
      glm::quat rot;
    };
    std::vector<Seen> seen;
    std::vector<float> ends;  // when it turned back
    std::array<float, 6> last_step{};
    bool stepped = false, moves = false;
    int steady = 0, steady_before = 0;  // frames moving one way
    bool learned() const;
    // Its pose at game time `t` (seconds since the pilot took the vehicle), from its rhythm.
    Seen at(float t) const;
  };
  void find_gates();
  void watch_gates(float half_width);
  // Along-route distance and sideways offset of a point.
  // Only legs that reach into [s_lo, s_hi] are looked at.
  glm::vec2 route_coords(glm::vec2 p, float s_lo = -1e9f, float s_hi = 1e9f) const;
  // Whether `g` stands in the way of a vehicle body between s_lo and s_hi, `ahead` seconds
  // from now.
  bool blocks(const Gate& g, float ahead, float s_lo, float s_hi, float half_width) const;
  // Whether driving on now (speeding up at `accel` to `top`, kept slow enough to stop before
  // `stop_at`) passes `gates` clear.
  bool clear_run(float s_now, float v_now, float accel, float top, float length, float half_width,
                 const std::vector<const Gate*>& gates, float stop_at) const;

  engine::ObjectRef vehicle_;
  // The route's legs for route_coords: start, direction, length, distance along before it.
  struct Segment {
    glm::vec2 a, u;
    float len, along;
  };
  std::vector<Segment> segments_;
  std::vector<Gate> gates_;
  bool committed_ = false;
  bool plan_all_ = false, plan_next_ = false;
  int plan_age_ = 99;
  engine::ObjectRef plan_for_;
  bool gates_found_ = false;
  int taken_frame_ = 0;
  float accel_ = 3.0f, last_speed_ = 0.0f, last_throttle_ = 0.0f;
  engine::ObjectRef committed_to_;
  std::optional<Route> route_;
  std::vector<glm::vec3> path_;  // the start, then the waypoints
  std::vector<bool> reverse_;    // per path point: the leg ending there is driven backwards
  std::size_t seg_ = 1;          // the path point the vehicle drives towards
  bool done_ = false;
  float stop_timer_ = 0.0f;
  float stalled_ = 0.0f;
  float best_left_ = 1e9f;
  int frames_ = 0;
  std::vector<Route> routes_driven_;
  std::vector<Trace> traces_;
};

// The vehicle the player drives now (see above), or nullptr.
engine::Object* current_vehicle();

}  // namespace autopilot
