/*
 * The plan row decides which of two paths start takes once the level has begun. A kit row switches
 * on the bike camera and controls and gives that camera its target here; other rows use the car
 * pair and the inherited chase camera. Without a row, neither pair is touched.
 */
#include "transport/GameController_Bike.h"

#include "platform/vehicles/vehicles.h"

namespace loadspot {

namespace {
void set_active(engine::Object* o, bool active) {
  if (o) o->set_active(active);
}
}  // namespace

void GameController_Bike::on_create() {
  instance = this;
  TransportSetup::on_create();
}

void GameController_Bike::on_start() {
  begin_level();
  const TransportPlan::Level* p = level_plan();
  if (!p) return;
  engine::Object* first = vehicle(p->first);
  if (p->kit) {
    VehicleSelection(p->first);
    set_active(BikeCamera.get(), true);
    set_active(BikeController.get(), true);
    if (BikeCamera)
      if (auto* camera = BikeCamera->get_component<vehicles::BikeCamera>())
        camera->set_target(first);
    show_timer_and_pause();
    return;
  }
  VehicleSelection(p->first);
  set_active(CarCamera.get(), true);
  set_active(CarController.get(), true);
  show_timer_and_pause();
  aim_chase_camera(first);
  // On level 1 without the kit the bike pair is switched off explicitly, leaving the car pair as
  // the one just switched on.
  if (level() == 1) {
    set_active(BikeController.get(), false);
    set_active(BikeCamera.get(), false);
    for (int i = 0; i < 3; ++i) engine::log().info("");
  }
}

ENGINE_REGISTER_COMPONENT(GameController_Bike, t) {
  t.base<TransportSetup>()
      .field("BikeController", &GameController_Bike::BikeController)
      .field("BikeCamera", &GameController_Bike::BikeCamera)
      .static_field("instance", &GameController_Bike::instance);
}

}  // namespace loadspot
