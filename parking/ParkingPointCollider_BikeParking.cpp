/*
 * Runs the bike's arrival as one fixed sequence of ParkingBay steps, from the collider and gauge
 * through the camera and freeze to the scheduled success and the raised progress.
 */
#include "parking/ParkingPointCollider_BikeParking.h"

#include <string>

namespace loadspot {

void ParkingPointCollider_BikeParking::arrive(engine::Collider& other) {
  engine::Object& bike = other.object();
  const char* key = mode().unlocked_key;
  disable_collider(bike, engine::Collider::Shape::box, "box");
  log_arrival(bike);
  show_gauge();
  hide_vehicle_part(&VehicleParts::rider, "rider", {0, 2});
  switch_to_orbit_view();
  freeze_vehicle();
  schedule_success();
  // Read before raise_progress, so the log shows the value from before this win.
  engine::log().info("unlocklevelbike== " +
                     std::to_string(engine::runtime().prefs().get_int(key, 0)));
  raise_progress();
}

ENGINE_REGISTER_COMPONENT(ParkingPointCollider_BikeParking, t) { t.base<ParkingBay>(); }

}  // namespace loadspot
