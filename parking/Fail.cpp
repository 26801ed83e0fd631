#include "parking/Fail.h"

#include "core/UiManager_CarParking.h"

namespace loadspot {

ParkingHud* Fail::hud() const { return UiManager_CarParking::instance.get(); }

void Fail::failing_branch() {
  if (engine::Object* marker = object().child(7)) {
    marker->set_active(false);
  } else {
    warn("the car has no child 7 to hide");
  }
  show_failure_effect();
  if (auto* body = object().get_component<engine::RigidBody>()) {
    body->set_kinematic(true);
  } else {
    warn("the car has no rigid body to freeze");
  }
  invoke("failure", FailureDelaySeconds);
}

ENGINE_REGISTER_COMPONENT(Fail, t) { t.base<CrashDetector>(); }

}  // namespace loadspot
