/*
 * Handles the player's arrival in a parking bay, from the trigger to the success panel.
 * on_trigger_enter accepts one arrival and hands it to the sequence for the mode's vehicle, which
 * freezes the vehicle, changes the view, shows the gauge, schedules Successfunc and raises the
 * stored progress. While the gauge's holder is active, on_frame fills it; Successfunc hides it
 * again. The set-up supplies the vehicle and cameras, the HUD the level and gauge.
 */
#include "parking/ParkingBay.h"

#include <string>

#include "core/StoredCounter.h"

namespace loadspot {

int32_t ParkingBay::level() const {
  const LevelHud* h = hud();
  // The -1 for a missing HUD is below every level index, so raise_progress refuses it.
  return h ? h->level : -1;
}

engine::Object* ParkingBay::player_vehicle() const {
  const ParkingLevelSetup* s = setup();
  return s ? s->vehicle(0) : nullptr;
}

void ParkingBay::on_trigger_enter(engine::Collider& other) {
  if (!other.object().compare_tag("Player")) return;
  if (parked_) return;
  // Checked before parked_ is set, so an ignored arrival does not use up the bay and a later entry
  // can still count.
  if (!setup() || !hud()) {
    warn(
        "the player arrived but the scene runs no set-up controller or HUD controller; "
        "the arrival is ignored");
    return;
  }
  // Set before the sequence starts, so another collider of the vehicle cannot start it again.
  parked_ = true;
  arrive(other);
}

void ParkingBay::on_frame() {
  const LevelHud* h = hud();
  if (!h) return;
  const engine::Object* holder = h->ParkingImage.get();
  if (!holder || !holder->active_in_scene()) return;
  // The step is per frame, not per second: an empty gauge needs 200 frames to reach 1, so the
  // filling time depends on the frame rate.
  if (engine::Image* g = h->gauge()) g->set_fill_amount(g->fill_amount() + GaugeStepPerFrame);
}

void ParkingBay::Successfunc() {
  // The HUD's won phase stops the clock.
  if (LevelHud* h = hud()) {
    h->SuccessPannel();
    if (engine::Object* holder = h->ParkingImage.get()) holder->set_active(false);
  } else {
    // With no HUD to enter its won phase, the clock is stopped here directly.
    engine::runtime().time().time_scale = 0.0f;
  }
}

void ParkingBay::disable_collider(engine::Object& vehicle, engine::Collider::Shape shape,
                                  const char* shape_name) {
  for (engine::Collider* c : vehicle.get_components<engine::Collider>()) {
    if (c->shape() == shape) {
      c->set_enabled(false);
      // Only the first collider of the given shape is switched off; further ones of that shape
      // stay enabled.
      return;
    }
  }
  warn("the arriving object " + vehicle.path() + " has no " + shape_name +
       " collider to switch off");
}

void ParkingBay::log_arrival(const engine::Object& vehicle) {
  engine::log().info("col is   " + vehicle.name());
}

void ParkingBay::show_gauge() {
  if (LevelHud* h = hud())
    if (engine::Object* holder = h->ParkingImage.get()) holder->set_active(true);
}

void ParkingBay::switch_to_orbit_view() {
  ParkingLevelSetup* s = setup();
  if (!s) return;
  // The three objects are optional and checked one by one, so a missing one does not hold up the
  // others.
  if (engine::Object* o = s->camrotate.get()) o->set_active(true);
  if (engine::Object* o = s->CarCamera.get()) o->set_active(false);
  if (engine::Object* o = s->CarController.get()) o->set_active(false);
}

void ParkingBay::hide_vehicle_part(engine::ObjectRef VehicleParts::*part, const char* part_name,
                                   std::initializer_list<std::size_t> by_position) {
  engine::Object* vehicle = player_vehicle();
  if (!vehicle) return;
  if (engine::Object* o = VehicleParts::part_of(vehicle, part, by_position)) {
    o->set_active(false);
  } else {
    warn(std::string("vehicles[0] has no ") + part_name + "; nothing is hidden");
  }
}

void ParkingBay::freeze_vehicle() {
  engine::Object* v = player_vehicle();
  if (!v) return;
  // The body has to be on the vehicle's own object; parents and children are not searched.
  if (auto* body = v->get_component<engine::RigidBody>()) {
    body->set_kinematic(true);
  } else {
    warn("vehicles[0] " + v->path() + " has no rigid body to freeze");
  }
}

void ParkingBay::schedule_success() { invoke(&ParkingBay::Successfunc, SuccessDelaySeconds); }

bool ParkingBay::raise_progress() {
  const int32_t l = level();
  // Levels count from 0, so the last valid index is levels - 1.
  if (l < 0 || l >= mode().levels) return false;
  const char* key = mode().unlocked_key;
  // A stored count at the top of the range stays there (one more would wrap and lock level 1).
  add_to_stored(key, 1, l);
  return true;
}

void ParkingBay::arrive(engine::Collider& other) {
  switch (mode().vehicle) {
    case ModeVehicle::car:
      arrive_by_car(other.object());
      break;
    case ModeVehicle::bike:
      arrive_by_bike(other.object());
      break;
  }
}

void ParkingBay::arrive_by_car(engine::Object& car) {
  const char* key = mode().unlocked_key;
  // The sound belongs to the set-up's vehicle 0, while the collider below is taken from the object
  // that entered the trigger.
  hide_vehicle_part(&VehicleParts::engine_sound, "engine sound", {7});
  disable_collider(car, engine::Collider::Shape::mesh, "mesh");
  log_arrival(car);
  show_gauge();
  switch_to_orbit_view();
  // Logged before raise_progress, so it shows the old count; the message at the end shows the new
  // one.
  engine::log().info("unlocked level11==" +
                     std::to_string(engine::runtime().prefs().get_int(key, 0)));
  freeze_vehicle();
  schedule_success();
  // The success call is already scheduled, so a level outside the range still ends as won, without
  // progress or the second message.
  if (!raise_progress()) return;
  static const char* const after[] = {
      "unlocked level1==", "unlocked level2==", "unlocked level3=="};
  const int32_t l = level();
  // Keeps the index inside the three texts. Level 1 with nothing stored before logs "unlocked
  // level2==2".
  if (l >= 0 && l <= 2)
    engine::log().info(after[l] + std::to_string(engine::runtime().prefs().get_int(key, 0)));
}

void ParkingBay::arrive_by_bike(engine::Object& bike) {
  const char* key = mode().unlocked_key;
  disable_collider(bike, engine::Collider::Shape::box, "box");
  log_arrival(bike);
  show_gauge();
  hide_vehicle_part(&VehicleParts::rider, "rider", {0, 2});
  switch_to_orbit_view();
  freeze_vehicle();
  schedule_success();
  engine::log().info("unlocklevelbike== " +
                     std::to_string(engine::runtime().prefs().get_int(key, 0)));
  // The result is not needed, because no message follows the raise for the bike.
  raise_progress();
}

ENGINE_REGISTER_COMPONENT(ParkingBay, t) { t.op("Successfunc", &ParkingBay::Successfunc); }

}  // namespace loadspot
