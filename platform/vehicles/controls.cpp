// Driving input: keyboard, gamepad and on-screen buttons, through the scene's driving-controls
// object, and input held by scenarios and tests.

#include <algorithm>

#include "platform/engine/scripting.h"
#include "platform/vehicles/vehicles.h"

namespace vehicles {

// The pilot's input counts only while the player touches nothing. Any player input replaces it
// whole, without mixing: a slight steer also drops the pilot's throttle.
DriveInput DrivingControls::read() const {
  DriveInput player = read_player();
  const bool touched = player.throttle != 0.0f || player.steer != 0.0f || player.handbrake ||
                       player.brake != 0.0f;
  if (pilot_ && !touched) return *pilot_;
  return player;
}

// Adds up all devices and limits the sum at the end. The up key with a half-pulled right trigger
// gives 1.5 and ends as 1; left and right together cancel out. Braking is negative throttle here,
// which the car turns into brake or reverse by its speed.
DriveInput DrivingControls::read_player() const {
  const engine::Input& in = engine::input();
  float throttle = 0.0f, steer = 0.0f;
  bool handbrake = false;
  if (in.key("up") || in.key("w")) throttle += 1.0f;
  if (in.key("down") || in.key("s")) throttle -= 1.0f;
  if (in.key("left") || in.key("a")) steer -= 1.0f;
  if (in.key("right") || in.key("d")) steer += 1.0f;
  if (in.key("space")) handbrake = true;
  if (in.gamepad_connected) {
    steer += in.left_stick.x;
    throttle += in.right_trigger - in.left_trigger;
    if (in.gamepad_buttons.count("a")) handbrake = true;
  }
  auto held = [](const engine::Handle<engine::Button>& b) {
    engine::Button* button = b.get();
    // A hidden or disabled button does not count, even if it still reports being held.
    return button && button->active_and_enabled() && button->interactable && button->held();
  };
  if (held(throttle_button)) throttle += 1.0f;
  if (held(brake_button)) throttle -= 1.0f;
  if (held(left_button)) steer -= 1.0f;
  if (held(right_button)) steer += 1.0f;
  if (held(handbrake_button)) handbrake = true;
  DriveInput out;
  out.throttle = std::clamp(throttle, -1.0f, 1.0f);
  out.steer = std::clamp(steer, -1.0f, 1.0f);
  out.handbrake = handbrake;
  return out;
}

// The last enabled object of the asked kind wins, or null if there is none.
DrivingControls* DrivingControls::active(bool for_bikes) {
  DrivingControls* found = nullptr;
  // Dead handles go first, because the loop uses each pointer without a check.
  std::erase_if(live_, [](const engine::Handle<DrivingControls>& h) { return !h; });
  for (const auto& h : live_) {
    DrivingControls* c = h.get();
    if (c->bikes == for_bikes && c->active_and_enabled()) found = c;
  }
  return found;
}

void DrivingControls::on_enable() {
  // Listed once at most. An object enabled again after being disabled goes to the end and so takes
  // precedence.
  if (std::find(live_.begin(), live_.end(), engine::Handle<DrivingControls>(this)) == live_.end())
    live_.push_back(this);
}

void DrivingControls::on_disable() {
  std::erase_if(live_,
                [this](const engine::Handle<DrivingControls>& h) { return !h || h == this; });
}

ENGINE_REGISTER_COMPONENT(DrivingControls, t) {
  t.field("throttle_button", &DrivingControls::throttle_button)
      .field("brake_button", &DrivingControls::brake_button)
      .field("left_button", &DrivingControls::left_button)
      .field("right_button", &DrivingControls::right_button)
      .field("handbrake_button", &DrivingControls::handbrake_button)
      .field("bikes", &DrivingControls::bikes);
}

namespace {

// Looks on the object itself before its parents, so a bike attached below a car gets its own
// input. The callback changes the driver's fields in place; without a driver it is not called and
// the result is false.
template <typename F>
bool with_driver(engine::Object& vehicle, F&& f) {
  if (auto* car = vehicle.get_component<CarDriver>()) {
    f(car->held_input, car->holding);
    return true;
  }
  if (auto* bike = vehicle.get_component<BikeDriver>()) {
    f(bike->held_input, bike->holding);
    return true;
  }
  if (auto* car = vehicle.get_component_in_parent<CarDriver>()) {
    f(car->held_input, car->holding);
    return true;
  }
  if (auto* bike = vehicle.get_component_in_parent<BikeDriver>()) {
    f(bike->held_input, bike->holding);
    return true;
  }
  return false;
}

// The constant exists for its initialiser, which installs the hook while the program's statics are
// set up.
[[maybe_unused]] const bool drive_hook_installed = [] {
  engine::script_hooks().drive = [](engine::Object& vehicle, float throttle, float steer,
                                    float brake) -> std::string {
    DriveInput in;
    in.throttle = throttle;
    in.steer = steer;
    // A negative brake becomes 0. Throttle and steering pass as given; the car limits them when it
    // reads them.
    in.brake = std::max(0.0f, brake);
    if (!with_driver(vehicle, [&](DriveInput& held, bool& holding) {
          held = in;
          holding = true;
        }))
      return "no CarDriver or BikeDriver on " + vehicle.path() + " or its parents";
    return {};
  };
  return true;
}();

}  // namespace

// The input stays in force until release_input() or another hold replaces it. Unlike the script
// hook it can also carry the handbrake.
void hold_input(engine::Object& vehicle, const DriveInput& input) {
  if (!with_driver(vehicle, [&](DriveInput& held, bool& holding) {
        held = input;
        holding = true;
      }))
    engine::log().warning(std::string(engine::Log::engine_prefix) +
                          "hold_input: no CarDriver or BikeDriver on " + vehicle.path());
}

// Clears the values as well as the flag, so no old input remains. Without a driver it does nothing
// and gives no warning.
void release_input(engine::Object& vehicle) {
  with_driver(vehicle, [](DriveInput& held, bool& holding) {
    held = DriveInput{};
    holding = false;
  });
}

}  // namespace vehicles
