#include "transport/GameController.h"

#include "core/UiManager.h"
#include "platform/vehicles/vehicles.h"

namespace loadspot {

LevelHud* GameController::hud() const { return UiManager::instance.get(); }

const TransportPlan::Level* GameController::plan() const {
  const std::optional<int32_t> l = level();
  if (!l || *l < 0 || *l >= TransportPlan::Levels) return nullptr;
  return &TransportPlan::car_levels[static_cast<std::size_t>(*l)];
}

void GameController::on_create() { instance = this; }

void GameController::on_start() {
  begin_level();
  const TransportPlan::Level* p = plan();
  if (!p) return;
  VehicleSelection(p->first);
  if (CarCamera) CarCamera->set_active(true);
  if (CarController) CarController->set_active(true);
  show_timer_and_pause();
  aim_chase_camera(vehicle(p->first));
  if (level() == 1) vehicles::VehicleSettings::set_handling(vehicles::Handling::simulator);
}

ENGINE_REGISTER_COMPONENT(GameController, t) {
  t.base<TransportSetup>().static_field("instance", &GameController::instance);
}

}  // namespace loadspot
