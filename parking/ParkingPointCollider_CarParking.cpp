#include "parking/ParkingPointCollider_CarParking.h"

#include <string>

#include "core/PrefKeys.h"
#include "core/UiManager_CarParking.h"
#include "parking/GameController_CarParking.h"

namespace loadspot {

ParkingLevelSetup* ParkingPointCollider_CarParking::setup() const {
  return GameController_CarParking::instance.get();
}

ParkingHud* ParkingPointCollider_CarParking::hud() const {
  return UiManager_CarParking::instance.get();
}

void ParkingPointCollider_CarParking::arrive(engine::Collider& other) {
  engine::Object& car = other.object();
  const char* key = PrefKeys::UnlockedLevelsParking;
  hide_vehicle_child({7});
  disable_collider(car, engine::Collider::Shape::mesh, "mesh");
  log_arrival(car);
  show_gauge();
  switch_to_orbit_view();
  engine::log().info("unlocked level11==" +
                     std::to_string(engine::runtime().prefs().get_int(key, 0)));
  freeze_vehicle();
  schedule_success();
  if (!raise_progress(key)) return;
  static const char* const after[] = {
      "unlocked level1==", "unlocked level2==", "unlocked level3=="};
  const int32_t l = level();
  if (l >= 0 && l <= 2)
    engine::log().info(after[l] + std::to_string(engine::runtime().prefs().get_int(key, 0)));
}

ENGINE_REGISTER_COMPONENT(ParkingPointCollider_CarParking, t) { t.base<ParkingBay>(); }

}  // namespace loadspot
