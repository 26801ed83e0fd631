#include "parking/onfailfall.h"

#include "core/PrefKeys.h"
#include "core/SceneCatalogue.h"
#include "core/UiManager_Bike.h"
#include "core/UiManager_BikeParking.h"

namespace loadspot {

void onfailfall::rider_fell() {
  const engine::Preferences& prefs = engine::runtime().prefs();
  const int32_t mode = prefs.get_int(PrefKeys::Mode_Select, 0);
  if (mode == BikeParking.number) {
    if (UiManager_BikeParking* hud = UiManager_BikeParking::instance.get()) {
      hud->OnFail();
    } else {
      engine::log().warning("onfailfall " + object().path() +
                            ": the rider fell in bike parking, but no UiManager_BikeParking runs");
    }
    return;
  }
  if (mode == BikeTransport.number) {
    if (UiManager_Bike* hud = UiManager_Bike::instance.get()) {
      hud->OnFail();
    } else {
      engine::log().warning("onfailfall " + object().path() +
                            ": the rider fell in bike transport, but no UiManager_Bike runs");
    }
  }
}

ENGINE_REGISTER_COMPONENT(onfailfall, t) { t.op("onfailfall", &onfailfall::rider_fell); }

}  // namespace loadspot
