// The chase camera of the cars and the bike camera of the kit: behind and above the vehicle,
// easing towards that place on game time.

#include <cmath>
#include <glm/geometric.hpp>

#include "platform/engine/physics/physics.h"
#include "platform/vehicles/vehicles.h"

namespace vehicles {

namespace {

// The vehicle's heading on the ground; the last one while it points straight up or down.
glm::vec3 flat_heading(const engine::Object& o, glm::vec3 last) {
  glm::vec3 f = o.forward();
  f.y = 0.0f;
  float len = glm::length(f);
  return len > 0.2f ? f / len : last;
}

// How close the view may come to what stands between it and the vehicle.
constexpr float kClearance = 0.35f;

// `wanted`, or nearer to `aim` where something solid stands between them (a wall, the truck,
// the ground of a slope, another vehicle): the view never ends inside an object. The vehicle's
// own body and trigger volumes do not count.
glm::vec3 unblocked(glm::vec3 aim, glm::vec3 wanted, const engine::Object& target) {
  glm::vec3 ray = wanted - aim;
  float length = glm::length(ray);
  if (length < 1e-3f) return wanted;
  const engine::RigidBody* own = target.get_component<engine::RigidBody>();
  if (!own) own = target.get_component_in_parent<engine::RigidBody>();
  auto hit = engine::raycast(aim, ray / length, length + kClearance, engine::RayFilter{false, own});
  if (!hit) return wanted;
  float keep = std::max(0.0f, hit->distance - kClearance);
  return aim + ray / length * std::min(keep, length);
}

// Moves `camera` towards its place for the package's view around `target`, looking where that
// view looks. The chase and top views ease there; the seat view sits in the vehicle.
void chase(engine::Object& camera, const engine::Object& target, glm::vec3& heading, float distance,
           float height, float seat_height, float smoothing, bool& snap, View& last_view) {
  heading = flat_heading(target, heading);
  const View view = VehicleSettings::view;
  // Another view while the game stands still (a won or lost level): there at once.
  if (view != last_view && engine::runtime().time().delta <= 0.0f) snap = true;
  last_view = view;
  ViewPlace at = view_place(view, target.position(), heading, target.up(), distance,
                            view == View::inside ? seat_height : height);
  float dt = engine::runtime().time().delta;
  if (snap || view == View::inside) {
    camera.set_position(at.place);
    snap = false;
  } else if (dt > 0.0f) {
    float k = 1.0f - std::exp(-std::max(0.0f, smoothing) * dt);
    camera.set_position(camera.position() + (at.place - camera.position()) * k);
  }
  // Eased or not, the chase view ends where it sees the vehicle.
  if (view == View::chase)
    camera.set_position(unblocked(target.position() + glm::vec3(0.0f, 1.0f, 0.0f),
                                  camera.position(), target));
  camera.look_at(at.aim);
}

}  // namespace

ViewPlace view_place(View view, glm::vec3 position, glm::vec3 heading, glm::vec3 up,
                     float distance, float height) {
  switch (view) {
    case View::top:
      // High above, a little behind, the way ahead up the screen.
      return {position - heading * 7.0f + glm::vec3(0.0f, 24.0f, 0.0f),
              position + heading * 3.0f};
    case View::inside: {
      // In the seat, looking down the road.
      glm::vec3 eye = position + up * height + heading * 0.2f;
      return {eye, eye + heading * 12.0f - glm::vec3(0.0f, 0.9f, 0.0f)};
    }
    case View::chase:
      break;
  }
  return {position - heading * distance + glm::vec3(0.0f, height, 0.0f),
          position + glm::vec3(0.0f, 1.0f, 0.0f)};
}

// --- ChaseCamera -----------------------------------------------------------------------------

void ChaseCamera::follow(engine::Object* vehicle) {
  target_object = vehicle;
  CarDriver* car = vehicle ? vehicle->get_component<CarDriver>() : nullptr;
  if (!car && vehicle) car = vehicle->get_component_in_parent<CarDriver>();
  followed_ = car;
  snap_ = true;
}

void ChaseCamera::set_target(engine::Object* vehicle) {
  follow(vehicle);
  seen_player_ = VehicleSettings::player_vehicle();
}

engine::Object* ChaseCamera::target() const { return target_object.get(); }
CarDriver* ChaseCamera::followed() const { return followed_.get(); }

void ChaseCamera::on_start() {
  if (target_object && !followed_) {
    engine::Object* t = target_object.get();
    follow(t);
  }
}

void ChaseCamera::on_late_frame() {
  // A hand-over makes another car the player's: the view goes with it.
  CarDriver* player = VehicleSettings::player_vehicle();
  if (player && !(seen_player_ == player)) {
    seen_player_ = player;
    if (player != followed_.get()) follow(&player->object());
  }
  engine::Object* t = target_object.get();
  if (!t) return;
  chase(object(), *t, heading_, distance, height, seat_height, smoothing, snap_, last_view_);
}

ENGINE_REGISTER_COMPONENT(ChaseCamera, t) {
  t.field("distance", &ChaseCamera::distance)
      .field("height", &ChaseCamera::height)
      .field("smoothing", &ChaseCamera::smoothing)
      .field("seat_height", &ChaseCamera::seat_height)
      .field("target", &ChaseCamera::target_object);
}

// --- BikeCamera ------------------------------------------------------------------------------

void BikeCamera::set_target(engine::Object* bike) {
  target_object = bike;
  snap_ = true;
  // The level start sets only the target: the camera takes the bike's parts at once.
  rebind();
}

engine::Object* BikeCamera::target() const { return target_object.get(); }
BikeDriver* BikeCamera::bound_driver() const { return driver_.get(); }

void BikeCamera::rebind() {
  engine::Object* t = target_object.get();
  driver_.reset();
  body_.reset();
  rider_.reset();
  view_.reset();
  if (!t) return;
  BikeDriver* d = t->get_component<BikeDriver>();
  if (!d) d = t->get_component_in_children<BikeDriver>(true);
  driver_ = d;
  engine::RigidBody* b = t->get_component<engine::RigidBody>();
  if (!b) b = t->get_component_in_children<engine::RigidBody>(true);
  body_ = b;
  RiderAnimation* r =
      d && d->rider ? d->rider.get() : t->get_component_in_children<RiderAnimation>(true);
  rider_ = r;
  if (d && !d->rider && r) d->rider = r;
  view_ = t->find("CameraView");
}

BikeCamera* BikeCamera::current() { return current_.get(); }

void BikeCamera::on_enable() { current_ = this; }

void BikeCamera::on_disable() {
  if (current_ == this) current_.reset();
}

void BikeCamera::on_start() {
  if (target_object && !driver_) rebind();
}

void BikeCamera::on_late_frame() {
  engine::Object* t = target_object.get();
  if (!t) return;
  // The chase views follow the bike's view point; the seat is the rider's.
  engine::Object* anchor = view_ && VehicleSettings::view != View::inside ? view_.get() : t;
  chase(object(), *anchor, heading_, distance, height, seat_height, smoothing, snap_, last_view_);
}

ENGINE_REGISTER_COMPONENT(BikeCamera, t) {
  t.field("distance", &BikeCamera::distance)
      .field("height", &BikeCamera::height)
      .field("smoothing", &BikeCamera::smoothing)
      .field("seat_height", &BikeCamera::seat_height)
      .field("target", &BikeCamera::target_object)
      .op("rebind", &BikeCamera::rebind);
}

}  // namespace vehicles
