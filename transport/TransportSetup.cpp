/*
 * Turns the HUD's level number into a plan row, and a vehicle number into the active vehicle and
 * its goal. The level is read from the HUD on each call and not stored, so without a HUD the level
 * queries come back empty. The one state kept here is current_, which VehicleSelection writes and
 * goal and driven read; both return null until the first selection.
 */
#include "transport/TransportSetup.h"

#include "core/VehicleParts.h"
#include "platform/vehicles/vehicles.h"

namespace loadspot {

namespace {
void set_active(engine::Object* o, bool active) {
  if (o) o->set_active(active);
}
}  // namespace

std::optional<int32_t> TransportSetup::level() const {
  if (LevelHud* h = hud()) return h->level;
  return std::nullopt;
}

const TransportPlan::Level* TransportSetup::level_plan() const {
  const std::optional<int32_t> l = level();
  return l ? TransportPlan::row(plan(), *l) : nullptr;
}

std::optional<LevelSetup::LevelRules> TransportSetup::level_rules(int32_t level) const {
  const TransportPlan::Level* row = TransportPlan::row(plan(), level);
  if (!row) return std::nullopt;
  return LevelRules{.handling = row->preset, .police = row->police};
}

engine::Object* TransportSetup::goal() const {
  if (current_ < 0 || current_ >= static_cast<int32_t>(endPositions.size())) return nullptr;
  return endPositions[static_cast<std::size_t>(current_)].get();
}

engine::Object* TransportSetup::driven() const {
  if (current_ < 0 || current_ >= static_cast<int32_t>(vehicles.size())) return nullptr;
  return vehicles[static_cast<std::size_t>(current_)].get();
}

// The index is stored before any lookup, so a number past the lists still replaces the old one,
// and goal and driven then return null. The previously selected vehicle is not switched off here.
void TransportSetup::VehicleSelection(int32_t num) {
  current_ = num;
  set_active(end_position(num), true);
  engine::Object* v = vehicle(num);
  if (!v) return;
  v->set_active(true);
  set_active(VehicleParts::marker_of(v), true);
  auto* car = v->get_component<vehicles::CarDriver>();
  // Runs even when the vehicle has no CarDriver, so car may be null here.
  vehicles::VehicleSettings::set_player_vehicle(car);
  if (car) car->player_control = true;
}

void TransportSetup::LevelCheckForRotation() {
  const std::optional<int32_t> l = level();
  if (!l) return;
  if (*l >= 0 && *l < TransportPlan::Levels) set_active(level_object(*l), true);
  if (*l == 0)
    if (LevelHud* h = hud()) set_active(h->Timer.get(), true);
  // In the plans, just level 15 of bike_levels sets this flag.
  if (const TransportPlan::Level* row = TransportPlan::row(plan(), *l))
    if (row->hides_car_camera) set_active(CarCamera.get(), false);
}

// Without a HUD, LevelCheckForRotation returns early and shows nothing, yet the time scale is
// still set to 1.
void TransportSetup::begin_level() {
  auto& rt = engine::runtime();
  rt.device().set_sleep_timeout(engine::Device::sleep_never);
  if (!hud()) warn("no HUD controller runs in the scene; no level is started");
  LevelCheckForRotation();
  rt.time().time_scale = 1.0f;
}

void TransportSetup::aim_chase_camera(engine::Object* vehicle) const {
  if (!CarCamera) return;
  if (auto* camera = CarCamera->get_component<vehicles::ChaseCamera>()) camera->set_target(vehicle);
}

void TransportSetup::show_timer_and_pause() const {
  if (LevelHud* h = hud()) {
    set_active(h->Timer.get(), true);
    set_active(h->Pause.get(), true);
  }
}

ENGINE_REGISTER_COMPONENT(TransportSetup, t) {
  t.base<LevelSetup>()
      .field("endPositions", &TransportSetup::endPositions)
      .op("VehicleSelection", &TransportSetup::VehicleSelection)
      .op("LevelCheckForRotation", &TransportSetup::LevelCheckForRotation);
}

}  // namespace loadspot
