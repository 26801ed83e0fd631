// The parking bike's front fork: turned with the front wheel the package steers.

#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "platform/vehicles/vehicles.h"

namespace vehicles {

namespace {
constexpr float pi = 3.14159265358979f;
}  // namespace

void BikeFork::on_late_frame() {
  engine::Object& bike = object();
  const CarDriver* driver = bike.get_component<CarDriver>();
  engine::Object* steered = driver && !driver->wheels.empty() ? driver->wheels[0].get() : nullptr;
  engine::Object* f = fork.get();
  if (!steered || !f) return;
  engine::Object* w = wheel.get();
  if (w && w->parent() != steered) w = nullptr;  // a wheel elsewhere is not moved
  if (!rest_known_) {
    rest_known_ = true;
    fork_rest_ = f->local_rotation();
    if (w) wheel_offset_ = w->local_position();
  }
  // The steered wheel's object turns with the steering and spins about its axle (its x axis):
  // the axle's heading in the bike's frame is the steering angle, whatever the spin.
  const glm::quat to_bike = glm::inverse(bike.rotation());
  const glm::vec3 axle = to_bike * (steered->rotation() * glm::vec3(1.0f, 0.0f, 0.0f));
  angle_ = std::atan2(-axle.z, axle.x) * 180.0f / pi;
  const glm::quat turn = glm::angleAxis(angle_ * pi / 180.0f, glm::vec3(0.0f, 1.0f, 0.0f));
  f->set_local_rotation(turn * fork_rest_);
  if (!w) return;
  // Where the wheel would be unturned (the suspension's travel included), swung about the
  // fork's axis with it: its centre stays on the fork's axle as the fork turns.
  const glm::vec3 origin = bike.position();
  const glm::vec3 at_rest = to_bike * (steered->position() - origin) + wheel_offset_;
  const glm::vec3 pivot = to_bike * (f->position() - origin);
  glm::vec3 centre = pivot + turn * (at_rest - pivot);
  w->set_position(origin + bike.rotation() * centre);
}

ENGINE_REGISTER_COMPONENT(BikeFork, t) {
  t.field("fork", &BikeFork::fork)
      .field("wheel", &BikeFork::wheel)
      .property("angle", &BikeFork::angle);
}

}  // namespace vehicles
