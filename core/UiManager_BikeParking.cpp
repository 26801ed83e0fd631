/*
 * Supplies the bike parking details to the shared parking HUD flow and shows the start effect,
 * which a delayed call hides again.
 */
#include "core/UiManager_BikeParking.h"

#include "core/PrefKeys.h"
#include "core/SceneCatalogue.h"

namespace loadspot {

const ParkingHud::Mode& UiManager_BikeParking::mode() const {
  // Built on the first call and kept for the whole run, so the returned reference stays valid.
  static const Mode m{PrefKeys::SelectedLevelIndexBikeParking, BikeParking.scene,
                      "GameController_BikeParking", BikeParking.levels};
  return m;
}

void UiManager_BikeParking::on_create() {
  instance = this;
  ParkingHud::on_create();
}

void UiManager_BikeParking::on_start() {
  set_active(start_effect, true);
  // The call is made by name, so this text must match the operation registered below.
  invoke("startfalse", StartEffectSeconds);
}

void UiManager_BikeParking::startfalse() { set_active(start_effect, false); }

ENGINE_REGISTER_COMPONENT(UiManager_BikeParking, t) {
  t.base<ParkingHud>()
      .static_field("instance", &UiManager_BikeParking::instance)
      .field("LevelIndexBikeParking", &UiManager_BikeParking::LevelIndexBikeParking)
      .field("start_effect", &UiManager_BikeParking::start_effect)
      .op("startfalse", &UiManager_BikeParking::startfalse);
}

}  // namespace loadspot
