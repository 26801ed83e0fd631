/*
 * Finds a vehicle's switchable parts, by the component on its root or, failing that, by child
 * position. The accessors in the header all go through part_of, which asks of() for the component
 * first.
 */
#include "core/VehicleParts.h"

#include <set>
#include <string>

namespace loadspot {

VehicleParts* VehicleParts::of(engine::Object* vehicle) {
  if (!vehicle) return nullptr;
  if (auto* parts = vehicle->get_component<VehicleParts>()) return parts;
  static std::set<std::string> reported;
  // The set is shared by all calls and keyed by path, so repeated lookups do not flood the log.
  if (reported.insert(vehicle->path()).second)
    engine::log().info("vehicle " + vehicle->path() + " has no VehicleParts; its parts are taken by position");
  return nullptr;
}

engine::Object* VehicleParts::part_of(engine::Object* vehicle, engine::ObjectRef VehicleParts::*member,
                                      std::initializer_list<std::size_t> by_position) {
  if (!vehicle) return nullptr;
  // When the component exists its answer is final: an unset part gives null, with no fallback to
  // positions.
  if (VehicleParts* parts = of(vehicle)) return (parts->*member).get();
  engine::Object* o = vehicle;
  // {0, 3} steps to child 0, then to its child 3; a missing step turns the result null and it
  // stays null.
  for (const std::size_t k : by_position) o = o && k < o->child_count() ? o->child(k) : nullptr;
  return o;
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
