/*
 * Carries out the car's failing hit: it hides the engine sound, shows the failure effect, freezes
 * the body and schedules failure(), which happens even if sound or body is missing.
 */
#include "parking/Fail.h"

#include "core/VehicleParts.h"

namespace loadspot {

void Fail::failing_branch() {
  if (engine::Object* sound = VehicleParts::engine_sound_of(&object())) {
    sound->set_active(false);
  } else {
    warn("the car has no engine sound to hide");
  }
  show_failure_effect();
  if (auto* body = object().get_component<engine::RigidBody>()) {
    body->set_kinematic(true);
  } else {
    warn("the car has no rigid body to freeze");
  }
  invoke(&CrashDetector::failure, FailureDelaySeconds);
}

ENGINE_REGISTER_COMPONENT(Fail, t) { t.base<CrashDetector>(); }

}  // namespace loadspot
