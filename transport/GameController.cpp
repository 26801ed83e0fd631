/*
 * Creation publishes the instance handle before the base set-up runs. Start begins the level and,
 * if the plan has a row for it, selects the first vehicle before switching on the controls and
 * aiming the camera.
 */
#include "transport/GameController.h"

#include "platform/vehicles/vehicles.h"

namespace loadspot {

void GameController::on_create() {
  instance = this;
  TransportSetup::on_create();
}

void GameController::on_start() {
  begin_level();
  const TransportPlan::Level* p = level_plan();
  if (!p) return;
  VehicleSelection(p->first);
  if (CarCamera) CarCamera->set_active(true);
  if (CarController) CarController->set_active(true);
  show_timer_and_pause();
  aim_chase_camera(vehicle(p->first));
}

ENGINE_REGISTER_COMPONENT(GameController, t) {
  t.base<TransportSetup>().static_field("instance", &GameController::instance);
}

}  // namespace loadspot
