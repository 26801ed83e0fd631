/*
 * Runs the car's arrival as a sequence of ParkingBay steps and logs the unlocked value before and
 * after progress is raised.
 */
#include "parking/ParkingPointCollider_CarParking.h"

#include <string>

namespace loadspot {

void ParkingPointCollider_CarParking::arrive(engine::Collider& other) {
  engine::Object& car = other.object();
  const char* key = mode().unlocked_key;
  hide_vehicle_part(&VehicleParts::engine_sound, "engine sound", {7});
  disable_collider(car, engine::Collider::Shape::mesh, "mesh");
  log_arrival(car);
  show_gauge();
  switch_to_orbit_view();
  engine::log().info("unlocked level11==" +
                     std::to_string(engine::runtime().prefs().get_int(key, 0)));
  freeze_vehicle();
  schedule_success();
  // The success is already scheduled, so returning here skips only the second log line.
  if (!raise_progress()) return;
  static const char* const after[] = {
      "unlocked level1==", "unlocked level2==", "unlocked level3=="};
  // The table has three entries, so only levels 0 to 2 may index it; level 2 logs "unlocked
  // level3==".
  const int32_t l = level();
  if (l >= 0 && l <= 2)
    engine::log().info(after[l] + std::to_string(engine::runtime().prefs().get_int(key, 0)));
}

ENGINE_REGISTER_COMPONENT(ParkingPointCollider_CarParking, t) { t.base<ParkingBay>(); }

}  // namespace loadspot
