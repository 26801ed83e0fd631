/*
 * Brings up a parking level in on_start: the layout first, then the start pose, control of the
 * vehicle, the camera and driving controls, and last the timer and pause button. The level number
 * read from the mode's HUD steers all of this, so a missing HUD or a number out of range ends the
 * start-up early with a warning. goal() finds the bay through the same number and layout.
 */
#include "parking/ParkingLevelSetup.h"

#include <string>

#include "core/VehicleParts.h"
#include "parking/ParkingBay.h"
#include "platform/vehicles/vehicles.h"

namespace loadspot {

namespace {
void activate(const engine::ObjectRef& o) {
  if (engine::Object* obj = o.get()) obj->set_active(true);
}
}  // namespace

void ParkingLevelSetup::on_create() {
  // One entry per mode: a later set-up of the same mode takes the place of this one.
  instances[mode_slot(mode())] = this;
  LevelSetup::on_create();
}

int32_t ParkingLevelSetup::current_level() const {
  const LevelHud* h = hud();
  // -1 stands for no running HUD; callers reject it together with the other numbers out of range.
  return h ? h->level : -1;
}

void ParkingLevelSetup::LevelCheckForRotation() {
  const int32_t level = current_level();
  if (level < 0 || level >= mode().levels) return;
  if (engine::Object* layout = level_object(level)) layout->set_active(true);
  if (level == 0)
    if (LevelHud* h = hud()) activate(h->Timer);
}

engine::Object* ParkingLevelSetup::goal() const {
  const int32_t level = current_level();
  engine::Object* layout = level >= 0 ? level_object(level) : nullptr;
  if (!layout) return nullptr;
  auto* bay = layout->get_component_in_children<ParkingBay>();
  return bay ? &bay->object() : nullptr;
}

void ParkingLevelSetup::VehicleSelection(int32_t num) {
  engine::Object* v = vehicle(num);
  if (!v) return;
  v->set_active(true);
  if (engine::Object* marker = VehicleParts::marker_of(v)) marker->set_active(true);
  auto* car = v->get_component<vehicles::CarDriver>();
  // A vehicle without a CarDriver is still shown with its marker, but the player vehicle is then
  // set to null and no control flag is raised.
  vehicles::VehicleSettings::set_player_vehicle(car);
  if (car) car->player_control = true;
}

void ParkingLevelSetup::aim_chase_camera(engine::Object* target) const {
  vehicles::ChaseCamera* chase = nullptr;
  if (engine::Object* rig = CarCamera.get()) {
    chase = rig->get_component<vehicles::ChaseCamera>();
    if (!chase) chase = rig->get_component_in_children<vehicles::ChaseCamera>(true);
  }
  // The HUD's cam is a fallback, tried only when neither the rig nor its children carry a
  // ChaseCamera.
  if (!chase)
    if (const LevelHud* h = hud())
      if (engine::Object* c = h->cam.get()) chase = c->get_component<vehicles::ChaseCamera>();
  if (!chase) {
    engine::log().warning(
        std::string(type().name) + " " + object().path() +
        ": no chase camera on CarCamera or the HUD's cam to point at the vehicle");
    return;
  }
  chase->set_target(target);
}

void ParkingLevelSetup::on_start() {
  engine::Runtime& rt = engine::runtime();
  rt.device().set_sleep_timeout(engine::Device::sleep_never);
  LevelCheckForRotation();
  // A previous level may have left the clock stopped.
  rt.time().time_scale = 1.0f;

  if (!hud()) {
    warn("no HUD controller runs in this scene; the level is not set up");
    return;
  }
  const int32_t level = current_level();
  engine::Object* player = vehicle(0);
  // Done before VehicleSelection, so the vehicle already stands at its marker when control passes
  // to the player. Without a marker it keeps the pose it has.
  if (level >= 0 && level < mode().levels && player) {
    if (engine::Object* start = entry(Startposition, level, "Startposition")) {
      player->set_position(start->position());
      player->set_rotation(start->rotation());
    }
  }
  // With 10 levels, 9 is the last number accepted; 10 stops here, before control, camera or timer
  // are touched.
  if (level < 0 || level >= mode().levels) {
    warn("level " + std::to_string(level) + " is not a parking level (0 to " +
         std::to_string(mode().levels - 1) + "); nothing is handed over");
    return;
  }

  VehicleSelection(0);
  LevelHud* h = hud();
  activate(CarCamera);
  activate(CarController);
  if (aims_chase_camera()) aim_chase_camera(player);
  if (h) {
    activate(h->Timer);
    activate(h->Pause);
  }
  // Level 0 points the camera a second time, after the timer and the pause button.
  if (level == 0 && aims_chase_camera()) aim_chase_camera(player);
}

ENGINE_REGISTER_COMPONENT(ParkingLevelSetup, t) {
  t.base<LevelSetup>()
      .field("Startposition", &ParkingLevelSetup::Startposition)
      .field("camrotate", &ParkingLevelSetup::camrotate)
      .field("rend", &ParkingLevelSetup::rend)
      .op("LevelCheckForRotation", &ParkingLevelSetup::LevelCheckForRotation)
      .op("VehicleSelection", &ParkingLevelSetup::VehicleSelection);
}

}  // namespace loadspot
