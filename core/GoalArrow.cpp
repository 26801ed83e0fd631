/*
 * Each late frame it works out whether the player needs pointing to the current goal, and if so
 * places and turns the arrow object. The HUD gives the phase and, through its set-up, the goal and
 * the driven vehicle; if one of them is missing or inactive, the arrow is hidden.
 */
#include "core/GoalArrow.h"

#include <cmath>
#include <glm/geometric.hpp>

#include "platform/vehicles/vehicles.h"

namespace loadspot {

void GoalArrow::on_late_frame() {
  engine::Object* a = arrow.get();
  if (!a) return;
  const LevelHud* h = hud.get();
  const LevelSetup* s = h ? h->setup() : nullptr;
  engine::Object* goal = s ? s->goal() : nullptr;
  engine::Object* vehicle = s ? s->driven() : nullptr;
  bool show = false;
  if (h && h->phase() == LevelHud::Phase::playing && goal && vehicle && goal->active_in_scene() &&
      vehicle->active_in_scene()) {
    glm::vec3 to = goal->position() - vehicle->position();
    // Flattened, so a difference in height counts neither for the distance nor for the arrow's
    // heading.
    to.y = 0.0f;
    distance_ = glm::length(to);
    bool seen = false;
    if (const engine::Camera* cam = engine::Camera::current()) {
      glm::vec3 d = goal->position() - cam->object().position();
      float len = glm::length(d);
      // The cosine falls as the angle grows, so a dot product of at least cos(32°), about 0.85,
      // means within 32 degrees of the camera's forward. A camera right at the goal counts as
      // seeing it, which avoids dividing by zero.
      seen = len < 1e-3f ||
             glm::dot(d / len, cam->object().forward()) >= std::cos(seen_degrees * 3.14159265f / 180.0f);
    }
    // With the default 4 and 14 metres: at 3 it is hidden, at 10 it shows only if the goal is not
    // seen, at 20 it shows either way.
    show = distance_ > near_distance && (distance_ > far_distance || !seen);
    if (show) {
      // Over the vehicle (in the seat view ahead of it, where the driver looks), bobbing a
      // little, turned to the goal with its tip raised so that it shows its face to the view.
      const float bob = 0.15f * std::sin(static_cast<float>(engine::runtime().time().unscaled_time) * 4.0f);
      glm::vec3 at = vehicle->position() + glm::vec3(0.0f, height + bob, 0.0f);
      if (vehicles::VehicleSettings::view == vehicles::View::inside) {
        glm::vec3 ahead = vehicle->forward();
        ahead.y = 0.0f;
        // A vehicle pointing straight up or down has no flat heading to normalize.
        if (glm::length(ahead) > 1e-3f) ahead = glm::normalize(ahead);
        at = vehicle->position() + ahead * seat_ahead + glm::vec3(0.0f, 1.2f + bob, 0.0f);
      }
      a->set_position(at);
      // The arrow points along +Z, so x comes first: a goal due +X gives 90 degrees, one due +Z
      // gives 0.
      const float yaw = std::atan2(to.x, to.z) * 180.0f / 3.14159265f;
      a->set_rotation(engine::Object::euler_degrees({-tip_degrees, yaw, 0.0f}));
    }
  }
  showing_ = show;
  if (a->active_self() != show) a->set_active(show);
}

ENGINE_REGISTER_COMPONENT(GoalArrow, t) {
  t.field("hud", &GoalArrow::hud)
      .field("arrow", &GoalArrow::arrow)
      .field("far_distance", &GoalArrow::far_distance)
      .field("near_distance", &GoalArrow::near_distance)
      .field("height", &GoalArrow::height)
      .field("seen_degrees", &GoalArrow::seen_degrees)
      .field("tip_degrees", &GoalArrow::tip_degrees)
      .field("seat_ahead", &GoalArrow::seat_ahead)
      .property("showing", &GoalArrow::showing)
      .property("distance", &GoalArrow::distance);
}

}  // namespace loadspot
