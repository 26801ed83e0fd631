/*
 * Finds the switchable parts on a vehicle's root and binds them by name, warning when a vehicle
 * carries none.
 */
#include "core/VehicleParts.h"

#include <set>
#include <string>

namespace loadspot {

VehicleParts* VehicleParts::of(engine::Object* vehicle) {
  if (!vehicle) return nullptr;
  if (auto* parts = vehicle->get_component<VehicleParts>()) return parts;
  // Shared by all callers and keyed by path, so repeated lookups log once, and vehicles with the
  // same path share one warning.
  static std::set<std::string> reported;
  if (reported.insert(vehicle->path()).second)
    engine::log().warning("vehicle " + vehicle->path() +
                          " has no VehicleParts; none of its parts is switched");
  return nullptr;
}

ENGINE_REGISTER_COMPONENT(VehicleParts, t) {
  t.field("marker", &VehicleParts::marker)
      .field("engine_sound", &VehicleParts::engine_sound)
      .field("lights", &VehicleParts::lights)
      .field("siren", &VehicleParts::siren)
      .field("rider", &VehicleParts::rider)
      .field("detector", &VehicleParts::detector);
}

}  // namespace loadspot
