/*
 * Each frame, records the start of vehicles newly seen active and returns fallen ones to theirs.
 */
#include "props/OutOfBounds.h"

#include "platform/engine/physics/physics.h"

namespace loadspot {

void OutOfBounds::on_frame() {
  // Starts pair with vehicles by index, so reordering the list would mix up their pads.
  starts_.resize(vehicles.size());
  for (std::size_t k = 0; k < vehicles.size(); ++k) {
    engine::Object* v = vehicles[k].get();
    if (!v || !v->active_in_scene()) continue;
    Start& s = starts_[k];
    if (!s.seen) {
      s.seen = true;
      s.at = v->position();
      s.turn = v->rotation();
      continue;
    }
    if (v->position().y >= floor) continue;
    // Placed 0.3 higher than recorded: 1.0 becomes 1.3.
    engine::physics_place(*v, s.at + glm::vec3(0.0f, 0.3f, 0.0f), s.turn);
    ++put_back;
    engine::log().info("back on its start: " + v->name());
  }
}

ENGINE_REGISTER_COMPONENT(OutOfBounds, t) {
  t.field("vehicles", &OutOfBounds::vehicles).field("floor", &OutOfBounds::floor);
}

}  // namespace loadspot
