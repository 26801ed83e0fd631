/*
 * Supplies the car parking details to the shared parking HUD flow; its start step shows the start
 * effect, sets the handling and schedules the hiding.
 */
#include "core/UiManager_CarParking.h"

#include "core/PrefKeys.h"
#include "core/SceneCatalogue.h"
#include "platform/vehicles/vehicles.h"

namespace loadspot {

const ParkingHud::Mode& UiManager_CarParking::mode() const {
  static const Mode m{PrefKeys::SelectedLevelIndexParking, CarParking.scene,
                      "GameController_CarParking", CarParking.levels};
  return m;
}

void UiManager_CarParking::on_create() {
  instance = this;
  ParkingHud::on_create();
}

void UiManager_CarParking::on_start() {
  set_active(starteffect, true);
  // Set at each start because another scene may have left the simulator preset in place.
  vehicles::VehicleSettings::set_handling(vehicles::Handling::fun);
  // Resolved by name: renaming the registered operation means changing this text too.
  invoke("effectfalse", StartEffectSeconds);
}

void UiManager_CarParking::effectfalse() { set_active(starteffect, false); }

ENGINE_REGISTER_COMPONENT(UiManager_CarParking, t) {
  t.base<ParkingHud>()
      .static_field("instance", &UiManager_CarParking::instance)
      .field("LevelIndexParking", &UiManager_CarParking::LevelIndexParking)
      .field("starteffect", &UiManager_CarParking::starteffect)
      .op("effectfalse", &UiManager_CarParking::effectfalse);
}

}  // namespace loadspot
