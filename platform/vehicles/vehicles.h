#pragma once
// The vehicle physics package and the motorbike kit: what the game drives.
//
// Package (cars and the parking bike, on Bullet's raycast vehicle):
//   CarDriver        the car controller component on a vehicle's object
//   VehicleSettings  package-wide: the active player vehicle and the handling preset
//   ChaseCamera      one per scene: follows the car controller of its target
//   BikeFork         the parking bike's front fork, turned with its steered front wheel
// Kit (the transport bikes, an arcade two-wheeler):
//   BikeDriver, BikeCamera, PoliceLights, RiderAnimation
// Input:
//   DrivingControls  on the scene's driving-controls object; while that object is active it
//                    hands keyboard, gamepad and on-screen input to the active player vehicle.
//
// The game reaches these only through the operations below. The child layout of the vehicle
// prefabs (scenes/prefabs/vehicles) is in docs/vehicles.md.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/engine.h"

namespace vehicles {

enum class Handling { simulator, fun };

// Where the player's view sits while a level is played: behind and above the vehicle (the
// chase view, also the view every level starts and ends with), high above it looking down, or
// in the driver's seat.
enum class View { chase, top, inside };

// Throttle, brake and steer from -1 to 1 (brake 0 to 1); steer < 0 turns left.
// A negative throttle brakes while the car rolls forwards, then drives it backwards.
struct DriveInput {
  float throttle = 0.0f;
  float brake = 0.0f;
  float steer = 0.0f;
  bool handbrake = false;
};

// On a vehicle's root object, next to its RigidBody. The car drives on Bullet's raycast vehicle:
// one suspension ray per wheel object; the wheel objects follow their wheels (spin, steering,
// suspension). A car that takes no input brakes to rest and stays there.
class CarDriver : public engine::Component {
  ENGINE_COMPONENT(CarDriver)
 public:
  CarDriver();
  ~CarDriver() override;

  // Input drives the car only while true.
  bool player_control = false;

  // Handling values (per prefab); the preset scales them.
  float mass = 1200.0f;
  float engine_force = 4000.0f;  // newtons at the driven wheels
  // Bullet's brake value: the most impulse (newton seconds) one wheel's brake takes out in a
  // 50 Hz step; 120 is about 6 kN a wheel.
  float brake_force = 120.0f;
  float max_steer_degrees = 32.0f;
  float max_speed = 28.0f;  // metres per second
  float reverse_speed = 8.0f;
  // Seconds a car lies overturned before the package puts it back on its wheels.
  float overturn_reset_seconds = 4.0f;

  // The wheels: wheel objects below the car, steered ones first. Each wheel's place in the
  // prefab is where it sits with the car standing on level ground.
  std::vector<engine::ObjectRef> wheels;
  int32_t steered_wheels = 2;
  std::string drive = "rear";  // which wheels the engine turns: front, rear or all
  float wheel_radius = 0.36f;
  float suspension_length = 0.3f;      // metres of travel below the resting place
  float suspension_stiffness = 30.0f;  // per unit of mass: 4 wheels of 30 sink 8 cm
  float grip = 1.0f;                   // the prefab's tyres, times the preset's grip
  // A two-wheeler on the package (the parking bike): it is held upright whatever the preset,
  // until a hit at crash_speed or more or a tilt past fall_tilt_degrees throws its rider (the
  // RiderAnimation below it) off. 0 leaves that out.
  bool keep_upright = false;
  float crash_speed = 0.0f;
  float fall_tilt_degrees = 0.0f;
  bool thrown() const { return thrown_; }

  // Keeps only the heading about the vertical axis, rises 3.0 units, restarts the overturn timer.
  void upright_reset();
  float overturned_time() const;
  float speed() const;  // metres per second along the car's forward axis
  int gear() const;     // 1 forward, -1 reverse, 0 at rest
  // The input the car applies this step (zero unless it came through active controls).
  DriveInput current_input() const;
  // Whether the car takes player input now: player control, enabled, controls active.
  bool takes_input() const;
  // Wheels touching the ground after the last step.
  int wheels_on_ground() const;
  // The steering angle of the steered wheels now, in degrees (negative: left).
  float steer_degrees() const;

  void on_create() override;
  void on_disable() override;
  void on_destroy() override;
  void on_fixed_frame() override;
  void on_collision_begin(const engine::Collision& c) override;

  // Input held by hold_input (scenarios, tests).
  DriveInput held_input;
  bool holding = false;

  struct Rig;

 private:
  std::unique_ptr<Rig> rig_;
  DriveInput applied_;
  float overturned_ = 0.0f;
  float steer_ = 0.0f;  // -1 .. 1, follows the input at the preset's steering speed
  int gear_ = 0;
  bool warned_ = false;
  bool thrown_ = false;
  void throw_rider();
};

class VehicleSettings {
  ENGINE_STATIC_CLASS(VehicleSettings)
 public:
  static void set_player_vehicle(CarDriver* car);
  static CarDriver* player_vehicle();
  // Applies to every car until set again; it outlives scene loads.
  static void set_handling(Handling h);
  static Handling handling();
  // The view both cameras (ChaseCamera, BikeCamera) take now; the game sets it.
  static void set_view(View v) { view = v; }

  static inline engine::Handle<CarDriver> player;
  static inline Handling preset = Handling::fun;
  static inline View view = View::chase;
};

// Where a camera of the package sits for `view` around a vehicle at `position` heading
// `heading` (flat, unit length): the place it eases to and the point it looks at.
struct ViewPlace {
  glm::vec3 place;
  glm::vec3 aim;
};
ViewPlace view_place(View view, glm::vec3 position, glm::vec3 heading, glm::vec3 up,
                     float distance, float height);

// On the chase camera object. It follows its target from behind and above, easing towards its
// place. When the package's player vehicle changes to another car (a hand-over), the camera
// follows that car.
class ChaseCamera : public engine::Component {
  ENGINE_COMPONENT(ChaseCamera)
 public:
  float distance = 6.5f;
  float height = 2.6f;
  float seat_height = 1.4f;  // the driver's eyes above the car's origin (the seat view)
  float smoothing = 6.0f;
  // The camera follows that vehicle's car controller from then on.
  void set_target(engine::Object* vehicle);
  engine::Object* target() const;
  CarDriver* followed() const;

  engine::ObjectRef target_object;  // may be set in the scene

  void on_start() override;
  void on_late_frame() override;

 private:
  void follow(engine::Object* vehicle);
  engine::Handle<CarDriver> followed_;
  engine::Handle<CarDriver> seen_player_;
  glm::vec3 heading_{0.0f, 0.0f, 1.0f};
  bool snap_ = true;
  View last_view_ = View::chase;
};

class RiderAnimation;

// On a transport bike's root object, next to its RigidBody. An arcade two-wheeler: two
// suspension rays carry it, it grips the road, turns with the steering and leans its model into
// the turn. It is kept upright until it crashes: a hit at crash_speed or more, or a tilt past
// fall_tilt_degrees, throws the rider off and lets the bike fall.
class BikeDriver : public engine::Component {
  ENGINE_COMPONENT(BikeDriver)
 public:
  bool player_control = false;
  float engine_force = 2600.0f;
  float max_speed = 24.0f;
  float max_lean_degrees = 35.0f;
  float crash_speed = 9.0f;         // a hit at this closing speed or more throws the rider
  float fall_tilt_degrees = 60.0f;  // tilting further throws the rider too
  bool crashed() const;
  DriveInput current_input() const;

  float brake_force = 5000.0f;  // newtons
  float reverse_speed = 4.0f;
  float turn_rate_degrees = 80.0f;  // heading change per second at full steer
  // Steering builds up: the bar turns towards the input at steer_speed (lock to lock is 2) at
  // rest, slower as the bike goes faster, and the sideways pull a turn asks for is held to what
  // the tyres give at grip_lean_degrees of lean, so that a full-lock key press at speed leans the
  // bike and turns it instead of throwing the rider.
  float steer_speed = 4.0f;
  float grip_lean_degrees = 40.0f;
  float steer_now() const { return steer_; }
  float wheelbase = 1.4f;
  float ride_height = 0.55f;  // from the road to the suspension anchors
  float wheel_radius = 0.33f;
  engine::ObjectRef lean;                 // the model that leans into turns
  std::vector<engine::ObjectRef> wheels;  // visual wheels, spun as the bike rolls
  // The front fork (handlebar, lamp, mudguard), turned about its upright axis with the steering,
  // and the front wheel (wheels[0]) with it, up to fork_degrees either way. Empty: none.
  engine::ObjectRef fork;
  float fork_degrees = 22.0f;
  float fork_angle() const { return fork_; }
  engine::Handle<RiderAnimation> rider;

  bool takes_input() const;
  bool grounded() const { return grounded_; }
  float speed() const;
  float lean_degrees() const { return lean_; }
  // Puts a crashed bike back on its wheels, 1 unit up, heading kept; the rider gets back on.
  void stand_up();

  void on_fixed_frame() override;
  void on_collision_begin(const engine::Collision& c) override;
  void on_disable() override;

  DriveInput held_input;
  bool holding = false;

 private:
  void crash();
  DriveInput applied_;
  bool crashed_ = false;
  bool grounded_ = false;
  float steer_ = 0.0f;
  float lean_ = 0.0f;
  float spin_ = 0.0f;
  float fork_ = 0.0f;  // degrees, negative: to the left
  std::vector<glm::quat> wheel_rest_;
  glm::quat fork_rest_{1.0f, 0.0f, 0.0f, 0.0f};
  bool fork_rest_known_ = false;
};

// On a two-wheeler the package drives (the parking bike, a CarDriver with keep_upright): its
// front fork turns about its upright axis as far as the steered front wheel is turned, and the
// drawn front wheel (a child of that wheel's object, beside the suspension ray) is kept on the
// fork's axle. Only the look moves: the driving stays the CarDriver's.
class BikeFork : public engine::Component {
  ENGINE_COMPONENT(BikeFork)
 public:
  engine::ObjectRef fork;   // turned about its own upright axis
  engine::ObjectRef wheel;  // the drawn front wheel; empty: only the fork turns
  // How far the fork is turned, in degrees (negative: to the left), as last drawn.
  float angle() const { return angle_; }

  void on_late_frame() override;

 private:
  float angle_ = 0.0f;
  bool rest_known_ = false;
  glm::quat fork_rest_{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 wheel_offset_{0.0f};  // the wheel's place on its steered wheel's object, at rest
};

class BikeCamera : public engine::Component {
  ENGINE_COMPONENT(BikeCamera)
 public:
  float distance = 5.0f;
  float height = 2.2f;
  float seat_height = 1.55f;  // the rider's eyes above the bike's view point
  float smoothing = 6.0f;
  // Follows that bike; it also takes the bike's controller, rigid body, views and rider.
  void set_target(engine::Object* bike);
  engine::Object* target() const;
  // Takes controller, rigid body, views and rider from the current target.
  void rebind();
  BikeDriver* bound_driver() const;
  engine::RigidBody* bound_body() const { return body_.get(); }
  RiderAnimation* bound_rider() const { return rider_.get(); }

  engine::ObjectRef target_object;  // may be set in the scene

  // The live bike camera of the scene (the latest one enabled), or none.
  static BikeCamera* current();

  void on_enable() override;
  void on_disable() override;
  void on_start() override;
  void on_late_frame() override;

 private:
  engine::Handle<BikeDriver> driver_;
  engine::Handle<engine::RigidBody> body_;
  engine::Handle<RiderAnimation> rider_;
  engine::ObjectRef view_;  // the bike's "CameraView" child, when it has one
  glm::vec3 heading_{0.0f, 0.0f, 1.0f};
  bool snap_ = true;
  View last_view_ = View::chase;
  static inline engine::Handle<BikeCamera> current_;
};

class PoliceLights : public engine::Component {
  ENGINE_COMPONENT(PoliceLights)
 public:
  engine::ObjectRef red_light, blue_light;
  engine::Handle<engine::AudioSource> siren;
  float period = 0.4f;
  bool flashing = true;
  // Its lights and siren stop.
  void disable_flasher();

  void on_enable() override;
  void on_disable() override;
  void on_frame() override;
};

// On the rider of a transport bike. When the kit throws the rider off, 3.0 s of game time later
// this calls its `on_fall` bindings (the game's rider-fall handler), once per fall.
class RiderAnimation : public engine::Component {
  ENGINE_COMPONENT(RiderAnimation)
 public:
  std::vector<engine::ButtonBinding> on_fall;
  float fall_delay = 3.0f;
  void throw_off();  // the kit calls this on a crash
  bool fallen() const;
  // Back on the bike: the pose is restored and a later crash is a new fall.
  void get_up();
  // Calls the on_fall bindings (the delayed call of throw_off).
  void Fall();

  void on_create() override;

 private:
  bool fallen_ = false;
  glm::vec3 seat_position_{0.0f};
  glm::quat seat_rotation_{1.0f, 0.0f, 0.0f, 0.0f};
};

// How the player steers with the on-screen controls: the two arrow buttons, a steering wheel
// the thumb turns, or by tilting the phone (keys and a gamepad's stick steer in every scheme).
enum class Steering { arrows, wheel, tilt };

class SteeringWheel;

class DrivingControls : public engine::Component {
  ENGINE_COMPONENT(DrivingControls)
 public:
  engine::Handle<engine::Button> throttle_button, brake_button, left_button, right_button,
      handbrake_button;
  bool bikes = false;  // hands input to the bike camera's bike instead of the player vehicle
  // The steering wheel (shown in the wheel scheme) and the gear selector's two buttons.
  engine::Handle<SteeringWheel> wheel;
  engine::Handle<engine::Button> drive_button, reverse_button;
  // The speed read-out ("42 km/h") and the gear the selector shows ("D" or "R").
  engine::Handle<engine::Text> speed_text;
  // The gear the pedal drives in: 1 forwards (D), -1 backwards (R).
  int32_t gear = 1;

  // The scheme (set_steering shows its controls; the scene's value shows once enabled).
  Steering scheme = Steering::arrows;
  Steering steering() const { return scheme; }
  // Shows the scheme's controls (arrows or wheel) and steers with it from now on.
  void set_steering(Steering s);
  // The gear selector: forwards, backwards, or the other one.
  void Drive();
  void Reverse();
  void ToggleGear();

  // What the player gives now: keyboard (arrows and WASD, space; R switches the gear),
  // gamepad (left stick, right trigger forwards, left trigger back, A handbrake), the tilt of
  // the phone in the tilt scheme, and the on-screen controls held: the pedal (GO) drives in the
  // selected gear, BRAKE brakes.
  // While a pilot's input is set (see set_pilot), that input instead, unless the player gives
  // any: the player's own input always takes over.
  DriveInput read() const;
  // Only what the player gives.
  DriveInput read_player() const;
  // The controls that are live in the scene for cars (bikes false) or bikes, or none.
  static DrivingControls* active(bool for_bikes);

  // Input of a program that drives as a player would (the autopilot, a replay): it goes
  // through the live controls, like the on-screen pedals and steering. Empty: none.
  static void set_pilot(std::optional<DriveInput> input) { pilot_ = input; }
  static const std::optional<DriveInput>& pilot() { return pilot_; }

  // The speed of the vehicle these controls drive now, metres per second (0 without one).
  float vehicle_speed() const;

  void on_enable() override;
  void on_disable() override;
  void on_frame() override;

 private:
  void show_gear();
  void show_steering();
  bool tilt_seen_ = false;
  static inline std::vector<engine::Handle<DrivingControls>> live_;
  static inline std::optional<DriveInput> pilot_;
};

// The on-screen steering wheel: a slider the thumb drags across the wheel (-1 full left, 1 full
// right) that springs back to the centre once let go; the mark on its rim turns with it.
class SteeringWheel : public engine::Component {
  ENGINE_COMPONENT(SteeringWheel)
 public:
  engine::Handle<engine::Slider> slider;
  engine::ObjectRef mark;        // the rim's top mark (its UiRect anchor goes round the wheel)
  float turn_degrees = 120.0f;   // how far the mark turns at full lock
  float return_speed = 5.0f;     // back to the centre, of lock-to-centre per second
  // -1 to 1.
  float value() const;

  void on_frame() override;
};

// Scenario and test access: hold input on a vehicle (CarDriver or BikeDriver) as a player
// would; it takes effect only while the vehicle takes player input.
void hold_input(engine::Object& vehicle, const DriveInput& input);
void release_input(engine::Object& vehicle);

// On a vehicle's engine sound (a looping AudioSource in the vehicle): the engine follows the
// vehicle's speed and throttle, its pitch rising from `idle_pitch` at rest to `top_pitch` at top
// speed (a little more with the throttle open) and its volume from `idle_volume` to
// `full_volume`. A `squeal` source sounds while the tyres slide sideways faster than
// `slide_speed`; `crash` plays when the vehicle's velocity changes by `crash_speed` or more in
// one frame (it hit something hard), and when a bike throws its rider.
class EngineSound : public engine::Component {
  ENGINE_COMPONENT(EngineSound)
 public:
  float idle_pitch = 0.8f, top_pitch = 2.0f;
  float idle_volume = 0.25f, full_volume = 0.7f;
  engine::Handle<engine::AudioSource> squeal;
  float slide_speed = 3.0f;
  engine::Handle<engine::AudioSource> crash;
  float crash_speed = 7.0f;

  // What the engine sounds like at `speed_fraction` (0 to 1 of top speed) and `throttle` (0 to 1).
  float pitch_at(float speed_fraction, float throttle) const;
  float volume_at(float speed_fraction, float throttle) const;

  void on_late_frame() override;
  // A hit at `closing_speed` (metres per second): the crash sound at crash_speed or more.
  void hit(float closing_speed);

 private:
  bool was_crashed_ = false;
  bool has_last_ = false;
  glm::vec3 last_velocity_{0.0f};
};

}  // namespace vehicles
