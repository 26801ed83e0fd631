/*
 * Each frame the driver's applied input and signed speed become two flags, and a lamp object is
 * switched only when its flag differs from the state last shown.
 */
#include "platform/vehicles/brake_lamps.h"

#include "platform/vehicles/vehicles.h"

namespace vehicles {

void BrakeLamps::on_create() {
  if (CarDriver* c = object().get_component_in_parent<CarDriver>()) car_ = c;
  if (BikeDriver* b = object().get_component_in_parent<BikeDriver>()) bike_ = b;
}

void BrakeLamps::on_frame() {
  DriveInput in;
  float speed = 0.0f;
  bool driven = false;
  // A car found on the way up takes precedence over a bike; with neither, driven stays false and
  // both flags clear.
  if (CarDriver* c = car_.get()) {
    driven = c->takes_input();
    in = c->current_input();
    speed = c->speed();
  } else if (BikeDriver* b = bike_.get()) {
    driven = b->takes_input();
    in = b->current_input();
    speed = b->speed();
  }
  // Throttle against the rolling direction brakes first (CarDriver does the same).
  braking_ = driven && (in.brake > 0.05f || in.handbrake || (in.throttle < -0.05f && speed > 0.5f) ||
                        (in.throttle > 0.05f && speed < -0.5f));
  // With throttle at -1, speed 2 counts as braking and speed -1 as reversing; from 0.5 down to
  // -0.3 the throttle lights neither.
  reversing_ = driven && speed < -0.3f && in.throttle < -0.05f;
  if (braking_ != shown_brake_) {
    if (engine::Object* o = brake.get()) o->set_active(braking_);
    shown_brake_ = braking_;
  }
  if (reversing_ != shown_reverse_) {
    if (engine::Object* o = reverse.get()) o->set_active(reversing_);
    shown_reverse_ = reversing_;
  }
}

ENGINE_REGISTER_COMPONENT(BrakeLamps, t) {
  t.field("brake", &BrakeLamps::brake).field("reverse", &BrakeLamps::reverse);
  t.property("braking", &BrakeLamps::braking).property("reversing", &BrakeLamps::reversing);
}

}  // namespace vehicles
