#include "parking/FailBikeParking.h"

#include "core/UiManager_BikeParking.h"

namespace loadspot {

ParkingHud* FailBikeParking::hud() const { return UiManager_BikeParking::instance.get(); }

void FailBikeParking::failing_branch() {
  show_failure_effect();
  if (auto* body = object().get_component_in_parent<engine::RigidBody>()) {
    body->set_kinematic(true);
  } else {
    warn("the bike has no rigid body to freeze");
  }
  engine::Object* rider = object().child(0);
  if (engine::Object* hidden = rider ? rider->child(2) : nullptr) {
    hidden->set_active(false);
  } else {
    warn("the bike has no child 2 of child 0 to hide");
  }
  invoke("failure", FailureDelaySeconds);
}

ENGINE_REGISTER_COMPONENT(FailBikeParking, t) { t.base<CrashDetector>(); }

}  // namespace loadspot
