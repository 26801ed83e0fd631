/*
 * Circles a target by small sideways steps, keeping no angle or radius of its own.
 */
#include "parking/camrotate.h"

namespace loadspot {

void camrotate::on_frame() {
  engine::Object* target = Target.get();
  if (!target) return;
  engine::Object& self = object();
  // Turning comes first, so the slide runs square to the current line to the target.
  self.look_at(target->position());
  self.translate(glm::vec3(speed * engine::runtime().time().delta, 0.0f, 0.0f), true);
}

ENGINE_REGISTER_COMPONENT(camrotate, t) {
  t.field("Target", &camrotate::Target).field("speed", &camrotate::speed);
}

}  // namespace loadspot
