// Driving input: keyboard, gamepad and on-screen buttons, through the scene's driving-controls
// object, and input held by scenarios and tests.

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/engine/scripting.h"
#include "platform/vehicles/vehicles.h"

namespace vehicles {

namespace {

// Collects keyboard, gamepad, tilt and on-screen controls into one DriveInput. DrivingControls
// objects enter live_ when enabled and leave it when disabled; active picks the one a vehicle
// reads. Its read method prefers the player and otherwise falls back to pilot_. SteeringWheel
// turns a slider into a steering value for the same sum. Scripts take another way: hold_input and
// the drive hook write straight into the driver found on the vehicle or its parents, until
// release_input clears it.
bool held(const engine::Handle<engine::Button>& b) {
  engine::Button* button = b.get();
  return button && button->active_and_enabled() && button->interactable && button->held();
}

// Accepts null for a control the scene does not have, and calls set_active only when the state
// differs.
void show(engine::Component* c, bool on) {
  if (!c) return;
  engine::Object& o = c->object();
  if (o.active_self() != on) o.set_active(on);
}

}  // namespace

// The slightest non-zero player value takes over from pilot_ for that read. Opposite keys cancel
// to 0 and so count as untouched.
DriveInput DrivingControls::read() const {
  DriveInput player = read_player();
  const bool touched = player.throttle != 0.0f || player.steer != 0.0f || player.handbrake ||
                       player.brake != 0.0f;
  if (pilot_ && !touched) return *pilot_;
  return player;
}

// Sources add up and are clamped at the end: the right key with the stick at 0.5 gives 1, the left
// key with the same stick gives -0.5.
DriveInput DrivingControls::read_player() const {
  const engine::Input& in = engine::input();
  float throttle = 0.0f, steer = 0.0f, brake = 0.0f;
  bool handbrake = false;
  if (in.key("up") || in.key("w")) throttle += 1.0f;
  if (in.key("down") || in.key("s")) throttle -= 1.0f;
  if (in.key("left") || in.key("a")) steer -= 1.0f;
  if (in.key("right") || in.key("d")) steer += 1.0f;
  if (in.key("space")) handbrake = true;
  if (in.gamepad_connected) {
    steer += in.left_stick.x;
    // The right trigger drives and the left one reverses, whatever gear is selected; 0.8 against
    // 0.3 leaves 0.5.
    throttle += in.right_trigger - in.left_trigger;
    if (in.gamepad_buttons.count("a")) handbrake = true;
  }
  if (scheme == Steering::tilt && in.tilt_available) steer += in.tilt;
  if (scheme == Steering::wheel)
    if (const SteeringWheel* w = wheel.get(); w && w->active_and_enabled()) steer += w->value();
  // The pedal drives in the selected gear; BRAKE only brakes.
  if (held(throttle_button)) throttle += gear < 0 ? -1.0f : 1.0f;
  // Only this button sets the brake, to 0 or 1, so it needs no clamp below.
  if (held(brake_button)) brake = 1.0f;
  if (held(left_button)) steer -= 1.0f;
  if (held(right_button)) steer += 1.0f;
  if (held(handbrake_button)) handbrake = true;
  DriveInput out;
  out.throttle = std::clamp(throttle, -1.0f, 1.0f);
  out.steer = std::clamp(steer, -1.0f, 1.0f);
  out.brake = brake;
  out.handbrake = handbrake;
  return out;
}

// Refreshes the on-screen controls along with the scheme; code that writes scheme directly has to
// have them refreshed later.
void DrivingControls::set_steering(Steering s) {
  scheme = s;
  show_steering();
}

void DrivingControls::show_steering() {
  // Tilt on a device that reports none (a desktop) keeps the arrows.
  const bool arrows =
      scheme == Steering::arrows || (scheme == Steering::tilt && !engine::input().tilt_available);
  show(left_button.get(), arrows);
  show(right_button.get(), arrows);
  show(wheel.get(), scheme == Steering::wheel);
}

// The gear matters to the on-screen throttle button alone; keys and triggers carry their own
// direction.
void DrivingControls::Drive() {
  gear = 1;
  show_gear();
}

void DrivingControls::Reverse() {
  gear = -1;
  show_gear();
}

// A gear of 0 counts as forward here and in show_gear, so it switches to reverse.
void DrivingControls::ToggleGear() {
  gear = gear < 0 ? 1 : -1;
  show_gear();
}

void DrivingControls::show_gear() {
  // The selected gear lit, the other dimmed.
  auto light = [](const engine::Handle<engine::Button>& b, bool on) {
    if (engine::Button* button = b.get())
      if (auto* image = button->object().get_component<engine::Image>())
        image->color = on ? glm::vec4(0.98f, 0.78f, 0.2f, 0.95f) : glm::vec4(1.0f, 1.0f, 1.0f, 0.5f);
  };
  light(drive_button, gear >= 0);
  light(reverse_button, gear < 0);
}

// Bikes are found through the camera's bound driver, cars through VehicleSettings. With no vehicle
// the speed is 0.
float DrivingControls::vehicle_speed() const {
  if (bikes) {
    if (BikeCamera* cam = BikeCamera::current())
      if (BikeDriver* d = cam->bound_driver()) return d->speed();
    return 0.0f;
  }
  if (CarDriver* car = VehicleSettings::player_vehicle()) return car->speed();
  return 0.0f;
}

void DrivingControls::on_frame() {
  if (engine::input().key_pressed("r")) ToggleGear();
  // The phone tells its tilt from its first move on.
  if (scheme == Steering::tilt && engine::input().tilt_available != tilt_seen_) {
    // Remembering the last state means the arrows are switched only when tilt becomes available or
    // goes away.
    tilt_seen_ = engine::input().tilt_available;
    show_steering();
  }
  if (engine::Text* t = speed_text.get()) {
    // Metres per second times 3.6 gives km/h: 10 shows as 36. The sign is dropped, so reversing
    // shows a positive speed too.
    const int kmh = static_cast<int>(std::lround(std::abs(vehicle_speed()) * 3.6f));
    std::string now = std::to_string(kmh) + " km/h";
    if (t->text != now) t->text = std::move(now);
  }
}

// The loop does not stop at the first match, so of several active objects the one enabled last
// wins. Returns null when none fits.
DrivingControls* DrivingControls::active(bool for_bikes) {
  DrivingControls* found = nullptr;
  // Must come before the loop, which uses each pointer without a null check.
  std::erase_if(live_, [](const engine::Handle<DrivingControls>& h) { return !h; });
  for (const auto& h : live_) {
    DrivingControls* c = h.get();
    if (c->bikes == for_bikes && c->active_and_enabled()) found = c;
  }
  return found;
}

void DrivingControls::on_enable() {
  // The search keeps an object from being listed twice.
  if (std::find(live_.begin(), live_.end(), engine::Handle<DrivingControls>(this)) == live_.end())
    live_.push_back(this);
  // Loading a scene stores just the scheme, so this call is what brings the matching buttons on
  // screen.
  set_steering(scheme);
  show_gear();
}

void DrivingControls::on_disable() {
  std::erase_if(live_,
                [this](const engine::Handle<DrivingControls>& h) { return !h || h == this; });
}

namespace {

const char* steering_word(Steering s) {
  switch (s) {
    case Steering::wheel: return "wheel";
    case Steering::tilt: return "tilt";
    case Steering::arrows: break;
  }
  return "arrows";
}

// Matches whole words in lower case; anything else gives no value, which the callers turn into an
// error.
std::optional<Steering> steering_of(const std::string& w) {
  if (w == "arrows") return Steering::arrows;
  if (w == "wheel") return Steering::wheel;
  if (w == "tilt") return Steering::tilt;
  return std::nullopt;
}

// "steering": arrows, wheel or tilt, set from the scene, a scenario or the game.
engine::FieldInfo steering_field() {
  engine::FieldInfo f;
  f.name = "steering";
  f.kind = [] { return std::string("a text (arrows, wheel or tilt)"); };
  f.get = [](const engine::Component* c) {
    return engine::Value::text(steering_word(static_cast<const DrivingControls*>(c)->steering()));
  };
  f.set = [](engine::Component* c, const engine::Value& v) -> std::string {
    std::optional<Steering> s;
    if (v.kind == engine::Value::Kind::text) s = steering_of(v.s);
    if (!s) return "expected \"arrows\", \"wheel\" or \"tilt\", found " + v.describe();
    static_cast<DrivingControls*>(c)->set_steering(*s);
    return {};
  };
  f.from_json = [](engine::Component* c, const nlohmann::json& j, engine::LoadContext&) {
    std::optional<Steering> s;
    if (j.is_string()) s = steering_of(j.get<std::string>());
    if (!s)
      throw engine::FieldError("expected \"arrows\", \"wheel\" or \"tilt\", found " + j.dump());
    // Stores the scheme without touching the buttons, unlike set above; on_enable shows them.
    static_cast<DrivingControls*>(c)->scheme = *s;
  };
  return f;
}

}  // namespace

ENGINE_REGISTER_COMPONENT(DrivingControls, t) {
  t.field("throttle_button", &DrivingControls::throttle_button)
      .field("brake_button", &DrivingControls::brake_button)
      .field("left_button", &DrivingControls::left_button)
      .field("right_button", &DrivingControls::right_button)
      .field("handbrake_button", &DrivingControls::handbrake_button)
      .field("bikes", &DrivingControls::bikes)
      .field("wheel", &DrivingControls::wheel)
      .field("drive_button", &DrivingControls::drive_button)
      .field("reverse_button", &DrivingControls::reverse_button)
      .field("speed_text", &DrivingControls::speed_text)
      .field("gear", &DrivingControls::gear)
      .raw_field(steering_field())
      .op("Drive", &DrivingControls::Drive)
      .op("Reverse", &DrivingControls::Reverse)
      .op("ToggleGear", &DrivingControls::ToggleGear);
}

// --- SteeringWheel ---------------------------------------------------------------------------

float SteeringWheel::value() const {
  // A slider with a wider range is cut to -1 to 1, and a missing slider steers straight.
  const engine::Slider* s = slider.get();
  return s ? std::clamp(s->value(), -1.0f, 1.0f) : 0.0f;
}

void SteeringWheel::on_frame() {
  engine::Slider* s = slider.get();
  if (!s) return;
  // A held slider is left to the finger.
  if (!s->held() && s->value() != 0.0f) {
    // Let go: back to the centre, on real time (it springs back in a paused game too).
    const float step = std::max(0.0f, return_speed) * engine::runtime().time().unscaled_delta;
    const float v = s->value();
    // Stops at the centre and does not swing past it: with a return_speed of 4 and a frame of
    // 0.016 the step is 0.064, so 0.05 goes to 0. A negative return_speed counts as 0 and leaves
    // the slider in place.
    s->set_value_without_notify(v > 0.0f ? std::max(0.0f, v - step) : std::min(0.0f, v + step));
  }
  if (engine::Object* m = mark.get())
    if (auto* r = m->get_component<engine::UiRect>()) {
      constexpr float pi = 3.14159265358979f;
      const float a = value() * turn_degrees * pi / 180.0f;
      // Puts the mark on a circle of radius 0.42 around the middle of its parent: angle 0 gives
      // (0.5, 0.08), a quarter turn gives (0.92, 0.5).
      r->anchor = {0.5f + 0.42f * std::sin(a), 0.5f - 0.42f * std::cos(a)};
    }
}

ENGINE_REGISTER_COMPONENT(SteeringWheel, t) {
  t.field("slider", &SteeringWheel::slider)
      .field("mark", &SteeringWheel::mark)
      .field("turn_degrees", &SteeringWheel::turn_degrees)
      .field("return_speed", &SteeringWheel::return_speed);
}

namespace {

// Calls f on the first driver found: a car, then a bike on the object itself, then the same two
// through its parents. Returns false without calling f when there is none.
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

// The constant exists to run this lambda during static initialisation, which installs the hook
// without a call from elsewhere.
[[maybe_unused]] const bool drive_hook_installed = [] {
  engine::script_hooks().drive = [](engine::Object& vehicle, float throttle, float steer,
                                    float brake) -> std::string {
    DriveInput in;
    in.throttle = throttle;
    in.steer = steer;
    // Negative brake values become 0 here; the other limits are left to the driver, and CarDriver
    // clamps them in its fixed step.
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

// The input stays in force over the following steps until it is replaced or released. A missing
// driver is logged here, where the script hook returns the message instead.
void hold_input(engine::Object& vehicle, const DriveInput& input) {
  if (!with_driver(vehicle, [&](DriveInput& held, bool& holding) {
        held = input;
        holding = true;
      }))
    engine::log().warning(std::string(engine::Log::engine_prefix) +
                          "hold_input: no CarDriver or BikeDriver on " + vehicle.path());
}

// Clears the values as well as the flag, so nothing old is left behind. Without a driver it does
// nothing and gives no message.
void release_input(engine::Object& vehicle) {
  with_driver(vehicle, [](DriveInput& held, bool& holding) {
    held = DriveInput{};
    holding = false;
  });
}

}  // namespace vehicles
