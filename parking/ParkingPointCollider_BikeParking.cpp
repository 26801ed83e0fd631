#include "parking/ParkingPointCollider_BikeParking.h"

#include <string>

#include "core/PrefKeys.h"
#include "core/UiManager_BikeParking.h"
#include "parking/GameController_BikeParking.h"

namespace loadspot {

ParkingLevelSetup* ParkingPointCollider_BikeParking::setup() const {
  return GameController_BikeParking::instance.get();
}

ParkingHud* ParkingPointCollider_BikeParking::hud() const {
  return UiManager_BikeParking::instance.get();
}

void ParkingPointCollider_BikeParking::arrive(engine::Collider& other) {
  engine::Object& bike = other.object();
  const char* key = PrefKeys::UnlockedLevelsBikeParking;
  disable_collider(bike, engine::Collider::Shape::box, "box");
  log_arrival(bike);
  show_gauge();
  hide_vehicle_child({0, 2});
  switch_to_orbit_view();
  freeze_vehicle();
  schedule_success();
  engine::log().info("unlocklevelbike== " +
                     std::to_string(engine::runtime().prefs().get_int(key, 0)));
  raise_progress(key);
}

ENGINE_REGISTER_COMPONENT(ParkingPointCollider_BikeParking, t) { t.base<ParkingBay>(); }

}  // namespace loadspot
