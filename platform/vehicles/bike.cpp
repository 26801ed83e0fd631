// The motorbike kit: the arcade two-wheeler, its rider and the police flasher.

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/engine/physics/bullet.h"
#include "platform/vehicles/vehicles.h"

namespace vehicles {

namespace {
constexpr float gravity = 9.81f;
constexpr float pi = 3.14159265358979f;
constexpr float spring = 60.0f;  // suspension stiffness per kilogram
constexpr float damper = 9.0f;   // suspension damping per kilogram
constexpr float travel = 0.35f;  // how far below the resting place a wheel still reaches
}  // namespace

// --- BikeDriver ------------------------------------------------------------------------------

bool BikeDriver::crashed() const { return crashed_; }
// The input used by the last physics step, already clamped; a crash or a disable resets it to
// neutral.
DriveInput BikeDriver::current_input() const { return applied_; }

// Asked twice in each physics step: once to pick the input, and again after the tilt check, which
// may have crashed the bike in between.
bool BikeDriver::takes_input() const {
  return player_control && !crashed_ && active_and_enabled() &&
         DrivingControls::active(true) != nullptr;
}

// Signed speed along the bike's forward axis: negative while rolling backwards, 0 without a rigid
// body.
float BikeDriver::speed() const {
  auto* rb = object().get_component<engine::RigidBody>();
  return rb ? glm::dot(rb->velocity(), object().forward()) : 0.0f;
}

void BikeDriver::on_disable() { applied_ = DriveInput{}; }

// Reached from a hard collision or from too much tilt. The flag is set first, so a repeated call
// does nothing until stand_up clears it.
void BikeDriver::crash() {
  if (crashed_) return;
  crashed_ = true;
  applied_ = DriveInput{};
  RiderAnimation* r = rider.get();
  if (!r) r = object().get_component_in_children<RiderAnimation>(true);
  if (r) r->throw_off();
  // Without its rider the bike goes down on its side.
  if (auto* rb = object().get_component<engine::RigidBody>())
    if (btRigidBody* body = engine::bullet_body(*rb); body && !body->isStaticOrKinematicObject()) {
      btVector3 fwd = body->getWorldTransform().getBasis().getColumn(2);
      // Both this spin and the model's roll take the opposite sign of lean_, so a bike leaning
      // with lean_ = 20 gets -2.5 rad/s about its forward axis. The upright hold in on_fixed_frame
      // stops once crashed_ is set and does not cancel it.
      float side = lean_ >= 0.0f ? -1.0f : 1.0f;
      body->setAngularVelocity(body->getAngularVelocity() + fwd * (side * 2.5f));
      body->activate(true);
    }
}

void BikeDriver::stand_up() {
  engine::Object& o = object();
  glm::vec3 f = o.forward();
  f.y = 0.0f;
  float yaw = glm::length(f) < 1e-3f ? 0.0f : std::atan2(f.x, f.z) * 180.0f / pi;
  engine::physics_place(o, o.position() + glm::vec3(0.0f, 1.0f, 0.0f), yaw);
  crashed_ = false;
  lean_ = 0.0f;
  steer_ = 0.0f;
  RiderAnimation* r = rider.get();
  if (!r) r = o.get_component_in_children<RiderAnimation>(true);
  if (r) r->get_up();
}

// Decides whether a contact throws the rider: first the low-step test, then the closing speed
// against crash_speed.
void BikeDriver::on_collision_begin(const engine::Collision& c) {
  if (crashed_) return;
  // Running onto a step no higher than the wheels take (the edge of a deck met at speed, when
  // the suspension has given way on the ramp before it) is no crash: the top of what was hit lies
  // within kStep above the touch.
  constexpr float kStep = 0.15f;
  if (c.object) {
    // Straight down onto the hit object, a little way in from the touch.
    const glm::vec3 in = c.point - c.normal * 0.05f + glm::vec3(0.0f, kStep, 0.0f);
    // The ray covers 0.20 downwards. A kerb whose top is 0.10 above the touch is met after 0.05
    // and forgiven. Landing on flat ground is forgiven too: with the normal straight up, the ray
    // starts 0.10 above the surface and finds it.
    auto top = engine::raycast(in, {0.0f, -1.0f, 0.0f}, kStep + 0.05f,
                               engine::RayFilter{false, object().get_component<engine::RigidBody>()});
    if (top && top->object == c.object) return;
  }
  // Closing speed: how fast the bike ran into the other along the contact normal.
  float closing = -glm::dot(c.relative_velocity, c.normal);
  // Only the part of the speed along the normal counts, so a fast scrape along a wall gives a
  // closing speed near 0.
  if (closing >= crash_speed) crash();
}

void BikeDriver::on_fixed_frame() {
  auto* rb = object().get_component<engine::RigidBody>();
  if (!rb) return;
  btRigidBody* body = engine::bullet_body(*rb);
  if (wheel_rest_.size() != wheels.size()) {
    wheel_rest_.clear();
    for (const auto& w : wheels)
      wheel_rest_.push_back(w ? w->local_rotation() : glm::quat(1, 0, 0, 0));
  }
  DriveInput in;
  if (takes_input()) {
    if (holding) {
      in = held_input;
    } else if (BikeCamera* cam = BikeCamera::current(); cam && cam->bound_driver() == this) {
      if (DrivingControls* controls = DrivingControls::active(true)) in = controls->read();
    }
  }
  in.throttle = std::clamp(in.throttle, -1.0f, 1.0f);
  in.brake = std::clamp(in.brake, 0.0f, 1.0f);
  in.steer = std::clamp(in.steer, -1.0f, 1.0f);
  applied_ = in;
  if (!body || body->isStaticOrKinematicObject()) {
    steer_ = 0.0f;
    return;
  }

  const float dt = engine::runtime().time().fixed_delta;
  {
    // The bar turns towards the input, slower the faster the bike goes.
    const float v_now = std::abs(body->getLinearVelocity().dot(body->getWorldTransform().getBasis().getColumn(2)));
    const float rate = std::max(0.0f, steer_speed) / (1.0f + v_now / 6.0f);
    const float step = rate * dt;
    steer_ = in.steer > steer_ ? std::min(in.steer, steer_ + step) : std::max(in.steer, steer_ - step);
  }
  const float m = 1.0f / body->getInvMass();
  const btTransform& frame = body->getWorldTransform();
  const btMatrix3x3& basis = frame.getBasis();
  const btVector3 right = basis.getColumn(0), up = basis.getColumn(1), fwd = basis.getColumn(2);
  const btVector3 world_up(0, 1, 0);

  float tilt = std::acos(std::clamp(up.dot(world_up), -1.0f, 1.0f)) * 180.0f / pi;
  if (!crashed_ && tilt > fall_tilt_degrees) crash();

  // Two suspension rays, under the front and the rear wheel.
  const btVector3 com_world = body->getCenterOfMassPosition();
  const glm::vec3 com = rb->center_of_mass;
  grounded_ = false;
  const float rest = ride_height + gravity / (2.0f * spring);
  if (!crashed_) {
    for (float z : {wheelbase * 0.5f, -wheelbase * 0.5f}) {
      btVector3 anchor = frame * engine::to_bt(glm::vec3(0.0f, ride_height, z) - com);
      auto hit = engine::raycast(engine::to_glm(anchor), engine::to_glm(-up), ride_height + travel,
                                 engine::RayFilter{false, rb});
      if (!hit) continue;
      grounded_ = true;
      btVector3 rel = anchor - com_world;
      float along = body->getVelocityInLocalPoint(rel).dot(up);
      float f = m * 0.5f * (spring * (rest - hit->distance) - damper * along);
      if (f > 0.0f) body->applyForce(up * f, rel);
    }
  }

  btVector3 v = body->getLinearVelocity();
  const float fwd_speed = v.dot(fwd);
  const bool controlled = takes_input();
  if (grounded_) {
    // Engine and brakes along the bike.
    float push = 0.0f, brake = 0.0f;
    if (!controlled) {
      brake = 1.0f;
    } else {
      if (in.throttle > 0.05f) {
        if (fwd_speed < -0.5f) {
          brake = in.throttle;
        } else if (fwd_speed < max_speed) {
          push = engine_force * in.throttle;
        }
      } else if (in.throttle < -0.05f) {
        if (fwd_speed > 0.5f) {
          brake = -in.throttle;
        } else if (fwd_speed > -reverse_speed) {
          push = engine_force * 0.5f * in.throttle;
        }
      } else {
        brake = 0.03f;  // rolling
      }
      brake = std::max(brake, in.brake);
    }
    if (push != 0.0f) body->applyCentralForce(fwd * push);
    if (brake > 0.0f && std::abs(fwd_speed) > 0.0f) {
      float dv = std::min(std::abs(fwd_speed), brake * brake_force / m * dt);
      body->applyCentralImpulse(-fwd * (std::copysign(dv, fwd_speed) * m));
    }
    // Tyres grip sideways.
    body->applyCentralImpulse(-right * (v.dot(right) * m * 0.85f));
    // Steering turns the heading, more so once it rolls, less at top speed, and never harder
    // than the tyres hold at grip_lean_degrees of lean.
    float roll_in = std::clamp(std::abs(fwd_speed) / 3.0f, 0.0f, 1.0f);
    float calm =
        1.0f - 0.45f * std::clamp(std::abs(fwd_speed) / std::max(1.0f, max_speed), 0.0f, 1.0f);
    float yaw_target = steer_ * turn_rate_degrees * pi / 180.0f * roll_in * calm *
                       (fwd_speed < 0.0f ? -1.0f : 1.0f);
    const float held = gravity * std::tan(std::clamp(grip_lean_degrees, 5.0f, 60.0f) * pi / 180.0f) /
                       std::max(1.0f, std::abs(fwd_speed));
    yaw_target = std::clamp(yaw_target, -held, held);
    btVector3 w = body->getAngularVelocity();
    body->setAngularVelocity(w + world_up * ((yaw_target - w.dot(world_up)) * 0.5f));
  }
  if (!crashed_) {
    // Kept upright about its own length.
    float roll = std::asin(std::clamp(up.cross(world_up).dot(fwd), -1.0f, 1.0f));
    btVector3 w = body->getAngularVelocity();
    body->setAngularVelocity(w + fwd * ((roll * 10.0f - w.dot(fwd)) * 0.5f));
  }
  if (controlled || std::abs(in.throttle) > 0.05f) body->activate(true);

  // The model leans into the turn as a rider would; the wheels turn with the road.
  float yaw_rate = body->getAngularVelocity().dot(world_up);
  float wanted = crashed_ ? 0.0f : std::atan(fwd_speed * yaw_rate / gravity) * 180.0f / pi;
  wanted = std::clamp(wanted, -max_lean_degrees, max_lean_degrees);
  lean_ += (wanted - lean_) * std::min(1.0f, dt * 8.0f);
  if (engine::Object* l = lean.get())
    l->set_local_rotation(engine::Object::euler_degrees({0.0f, 0.0f, -lean_}));
  spin_ = std::fmod(spin_ + fwd_speed * dt / std::max(0.05f, wheel_radius), 2.0f * pi);
  // The bar follows the steering (less of it at speed, as a rider counter-steers by leaning).
  const float at_speed = std::clamp(std::abs(fwd_speed) / std::max(1.0f, max_speed), 0.0f, 1.0f);
  const float fork_wanted = crashed_ ? 0.0f : in.steer * fork_degrees * (1.0f - 0.6f * at_speed);
  fork_ += (fork_wanted - fork_) * std::min(1.0f, dt * 10.0f);
  // Steering left (negative) turns the front of the wheel from +z towards -x (left).
  const glm::quat steer = glm::angleAxis(fork_ * pi / 180.0f, glm::vec3(0.0f, 1.0f, 0.0f));
  if (engine::Object* f = fork.get()) {
    if (!fork_rest_known_) fork_rest_ = f->local_rotation(), fork_rest_known_ = true;
    f->set_local_rotation(steer * fork_rest_);
  }
  for (std::size_t k = 0; k < wheels.size(); ++k)
    if (engine::Object* w = wheels[k].get()) {
      const glm::quat turned = k == 0 && fork.get() ? steer * wheel_rest_[k] : wheel_rest_[k];
      w->set_local_rotation(turned * glm::angleAxis(spin_, glm::vec3(1.0f, 0.0f, 0.0f)));
    }
}

ENGINE_REGISTER_COMPONENT(BikeDriver, t) {
  t.field("player_control", &BikeDriver::player_control)
      .field("engine_force", &BikeDriver::engine_force)
      .field("max_speed", &BikeDriver::max_speed)
      .field("max_lean_degrees", &BikeDriver::max_lean_degrees)
      .field("crash_speed", &BikeDriver::crash_speed)
      .field("fall_tilt_degrees", &BikeDriver::fall_tilt_degrees)
      .field("brake_force", &BikeDriver::brake_force)
      .field("reverse_speed", &BikeDriver::reverse_speed)
      .field("turn_rate_degrees", &BikeDriver::turn_rate_degrees)
      .field("steer_speed", &BikeDriver::steer_speed)
      .field("grip_lean_degrees", &BikeDriver::grip_lean_degrees)
      .field("wheelbase", &BikeDriver::wheelbase)
      .field("ride_height", &BikeDriver::ride_height)
      .field("wheel_radius", &BikeDriver::wheel_radius)
      .field("lean", &BikeDriver::lean)
      .field("wheels", &BikeDriver::wheels)
      .field("fork", &BikeDriver::fork)
      .field("fork_degrees", &BikeDriver::fork_degrees)
      .property("fork_angle", &BikeDriver::fork_angle)
      .field("rider", &BikeDriver::rider)
      .property("crashed", &BikeDriver::crashed)
      .property("speed", &BikeDriver::speed)
      .property("lean_degrees", &BikeDriver::lean_degrees)
      .property("steer_now", &BikeDriver::steer_now)
      .op("stand_up", &BikeDriver::stand_up);
}

// --- RiderAnimation --------------------------------------------------------------------------

void RiderAnimation::on_create() {
  // The seat pose is the base for both throw_off and get_up, so repeated falls do not drift.
  seat_position_ = object().local_position();
  seat_rotation_ = object().local_rotation();
}

bool RiderAnimation::fallen() const { return fallen_; }

void RiderAnimation::throw_off() {
  if (fallen_) return;  // one fall at a time
  fallen_ = true;
  // Off the bike: to the side, lying down.
  engine::Object& o = object();
  o.set_local_position(seat_position_ + glm::vec3(0.9f, -0.5f, -0.4f));
  o.set_local_rotation(seat_rotation_ * engine::Object::euler_degrees({0.0f, 0.0f, 80.0f}));
  // The name must match the one get_up cancels.
  invoke("Fall", fall_delay);
}

void RiderAnimation::get_up() {
  if (!fallen_) return;
  fallen_ = false;
  // Standing up before the delay is over keeps the on_fall bindings from running.
  cancel_invoke("Fall");
  object().set_local_position(seat_position_);
  object().set_local_rotation(seat_rotation_);
}

// Runs each binding in turn. An empty target is skipped silently; an unknown operation or a failed
// call is logged, and the remaining bindings still run.
void RiderAnimation::Fall() {
  // Copy first: a handler may end the level and change the bindings.
  std::vector<engine::ButtonBinding> bindings = on_fall;
  for (const engine::ButtonBinding& b : bindings) {
    engine::Component* c = b.target.get();
    if (!c) continue;
    const engine::OperationInfo* op = c->type().operation(b.operation);
    if (!op) {
      engine::log().warning(std::string(engine::Log::engine_prefix) + "rider " + object().path() +
                            ": on_fall: " + c->type().name + " has no operation " + b.operation);
      continue;
    }
    if (std::string err = op->call(*c, b.argument); !err.empty())
      engine::log().warning(std::string(engine::Log::engine_prefix) + "rider " + object().path() +
                            ": on_fall: " + b.operation + ": " + err);
  }
}

ENGINE_REGISTER_COMPONENT(RiderAnimation, t) {
  t.field("on_fall", &RiderAnimation::on_fall)
      .field("fall_delay", &RiderAnimation::fall_delay)
      .op("throw_off", &RiderAnimation::throw_off)
      .op("get_up", &RiderAnimation::get_up)
      .op("Fall", &RiderAnimation::Fall);
}

// --- PoliceLights ----------------------------------------------------------------------------

namespace {
void show(const engine::ObjectRef& o, bool on) {
  if (engine::Object* x = o.get(); x && x->active_self() != on) x->set_active(on);
}
}  // namespace

void PoliceLights::on_enable() {
  if (!flashing) return;
  if (engine::AudioSource* s = siren.get(); s && !s->is_playing()) s->play();
}

// Leaves flashing as it is, so enabling the component again restarts the siren and the lights.
void PoliceLights::on_disable() {
  show(red_light, false);
  show(blue_light, false);
  if (engine::AudioSource* s = siren.get()) s->stop();
}

void PoliceLights::on_frame() {
  if (!flashing) return;
  // The siren's object may have been hidden for a while (a pause): it sounds again once shown.
  if (engine::AudioSource* s = siren.get(); s && s->active_and_enabled() && !s->is_playing())
    s->play();
  double p = std::max(0.05, static_cast<double>(period));
  // Red shows in even periods, blue in odd ones. With a period of 0.5, time 1.2 falls in period 2
  // (red) and 1.6 in period 3 (blue).
  bool red = static_cast<long long>(std::floor(engine::runtime().time().game_time / p)) % 2 == 0;
  show(red_light, red);
  show(blue_light, !red);
}

// Unlike on_disable, this clears flashing, so on_enable and on_frame do nothing until the field is
// set again.
void PoliceLights::disable_flasher() {
  flashing = false;
  show(red_light, false);
  show(blue_light, false);
  if (engine::AudioSource* s = siren.get()) s->stop();
}

ENGINE_REGISTER_COMPONENT(PoliceLights, t) {
  t.field("red_light", &PoliceLights::red_light)
      .field("blue_light", &PoliceLights::blue_light)
      .field("siren", &PoliceLights::siren)
      .field("period", &PoliceLights::period)
      .field("flashing", &PoliceLights::flashing)
      .op("disable_flasher", &PoliceLights::disable_flasher);
}

}  // namespace vehicles
