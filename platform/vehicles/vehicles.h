#pragma once
// The vehicle physics package and the motorbike kit: what the game drives.
//
// Package (cars and the parking bike, on Bullet's raycast vehicle):
//   CarDriver        the car controller component on a vehicle's object
//   VehicleSettings  package-wide: the active player vehicle and the handling preset
//   ChaseCamera      one per scene: follows the car controller of its target
// Kit (the transport bikes, an arcade two-wheeler):
//   BikeDriver, BikeCamera, PoliceLights, RiderAnimation
// Input:
//   DrivingControls  on the scene's driving-controls object; while that object is active it
//                    hands keyboard, gamepad and on-screen input to the active player vehicle.
//
// The game reaches these only through the operations below.

#include <string>
#include <vector>

#include "platform/engine/engine.h"

namespace vehicles {

enum class Handling { simulator, fun };

// Throttle, brake and steer from -1 to 1 (brake 0 to 1); steer < 0 turns left.
struct DriveInput {
  float throttle = 0.0f;
  float brake = 0.0f;
  float steer = 0.0f;
  bool handbrake = false;
};

class CarDriver : public engine::Component {
  ENGINE_COMPONENT(CarDriver)
 public:
  // Input drives the car only while true.
  bool player_control = false;

  // Handling values (per prefab); the preset scales them.
  float mass = 1200.0f;
  float engine_force = 4000.0f;
  float brake_force = 120.0f;
  float max_steer_degrees = 32.0f;
  float max_speed = 28.0f;  // metres per second
  float reverse_speed = 8.0f;
  // Seconds a car lies overturned before the package puts it back on its wheels.
  float overturn_reset_seconds = 4.0f;

  // Keeps only the heading about the vertical axis, rises 3.0 units, restarts the overturn timer.
  void upright_reset();
  float overturned_time() const;
  float speed() const;  // metres per second along the car's forward axis
  int gear() const;     // 1 forward, -1 reverse, 0 at rest
  // The input the car applies this step (zero unless it came through active controls).
  DriveInput current_input() const;
};

class VehicleSettings {
  ENGINE_STATIC_CLASS(VehicleSettings)
 public:
  static void set_player_vehicle(CarDriver* car);
  static CarDriver* player_vehicle();
  // Applies to every car until set again; it outlives scene loads.
  static void set_handling(Handling h);
  static Handling handling();
};

class ChaseCamera : public engine::Component {
  ENGINE_COMPONENT(ChaseCamera)
 public:
  float distance = 6.5f;
  float height = 2.6f;
  float smoothing = 6.0f;
  // The camera follows that vehicle's car controller from then on.
  void set_target(engine::Object* vehicle);
  engine::Object* target() const;
  CarDriver* followed() const;
};

class BikeDriver : public engine::Component {
  ENGINE_COMPONENT(BikeDriver)
 public:
  bool player_control = false;
  float engine_force = 2600.0f;
  float max_speed = 24.0f;
  float max_lean_degrees = 35.0f;
  float crash_speed = 9.0f;       // a hit at this closing speed or more throws the rider
  float fall_tilt_degrees = 60.0f; // tilting further throws the rider too
  bool crashed() const;
  DriveInput current_input() const;
};

class BikeCamera : public engine::Component {
  ENGINE_COMPONENT(BikeCamera)
 public:
  float distance = 5.0f;
  float height = 2.2f;
  void set_target(engine::Object* bike);
  engine::Object* target() const;
  // Takes controller, rigid body, views and rider from the current target.
  void rebind();
  BikeDriver* bound_driver() const;
};

class PoliceLights : public engine::Component {
  ENGINE_COMPONENT(PoliceLights)
 public:
  engine::ObjectRef red_light, blue_light;
  engine::Handle<engine::AudioSource> siren;
  float period = 0.4f;
  // Its lights and siren stop.
  void disable_flasher();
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
};

class DrivingControls : public engine::Component {
  ENGINE_COMPONENT(DrivingControls)
 public:
  engine::Handle<engine::Button> throttle_button, brake_button, left_button, right_button,
      handbrake_button;
  bool bikes = false;  // hands input to the bike camera's bike instead of the player vehicle
};

// Scenario and test access: hold input on a vehicle (CarDriver or BikeDriver) as a player
// would; it takes effect only while the vehicle takes player input.
void hold_input(engine::Object& vehicle, const DriveInput& input);
void release_input(engine::Object& vehicle);

}  // namespace vehicles
