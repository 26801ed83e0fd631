/*
 * Carries out the bike's failing hit: effect first, then the freeze, then the rider, who is looked
 * up from the body's object if one was found. failure() is scheduled in either case.
 */
#include "parking/FailBikeParking.h"

#include "core/VehicleParts.h"

namespace loadspot {

void FailBikeParking::failing_branch() {
  show_failure_effect();
  auto* body = object().get_component_in_parent<engine::RigidBody>();
  if (body) {
    body->set_kinematic(true);
  } else {
    warn("the bike has no rigid body to freeze");
  }
  if (engine::Object* rider = VehicleParts::rider_of(body ? &body->object() : &object())) {
    rider->set_active(false);
  } else {
    warn("the bike has no rider to hide");
  }
  invoke(&CrashDetector::failure, FailureDelaySeconds);
}

ENGINE_REGISTER_COMPONENT(FailBikeParking, t) { t.base<CrashDetector>(); }

}  // namespace loadspot
