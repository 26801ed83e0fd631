/*
 * Each frame on_frame casts rays from both bumpers, keeps the smallest distance, turns it into a
 * step through step_for, times the beep by that step and lets show() update the bar. When the
 * vehicle is inactive, the level is not being played or the clock is stopped, no ray is cast and
 * the result is step 0, which silences and hides everything.
 */
#include "parking/ParkingSensors.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <glm/geometric.hpp>

#include "platform/engine/physics/physics.h"

namespace loadspot {

int32_t ParkingSensors::step_for(float distance, float range) {
  // Written as a negated test so that a NaN distance also gives 0. The limits below include their
  // own value and run from near to far: 1.2 m fails 0.35 and 0.8 and gives step 2.
  if (!(distance <= range)) return 0;
  if (distance <= 0.35f) return 4;
  if (distance <= 0.8f) return 3;
  if (distance <= 1.5f) return 2;
  return 1;
}

float ParkingSensors::beep_interval(int32_t step) {
  switch (step) {
    case 1: return 0.8f;
    case 2: return 0.4f;
    case 3: return 0.18f;
    case 4: return 0.08f;
    default: return 0.0f;
  }
}

void ParkingSensors::on_frame() {
  engine::Object* v = vehicle.get();
  const LevelHud* h = hud.get();
  // Just beyond range, so a frame without a hit gives step 0: 3.5 m against a range of 2.5.
  float nearest = range + 1.0f;
  bool rear_nearest = false;
  if (v && v->active_in_scene() && h && h->phase() == LevelHud::Phase::playing &&
      engine::runtime().time().time_scale > 0.0f) {
    const engine::RigidBody* own = v->get_component<engine::RigidBody>();
    glm::vec3 fwd = v->forward();
    fwd.y = 0.0f;
    // A vehicle pointing straight up or down has no level heading, and normalizing a near-zero
    // vector would give unusable directions.
    if (glm::length(fwd) > 1e-3f) {
      fwd = glm::normalize(fwd);
      const glm::vec3 side = glm::normalize(glm::cross(glm::vec3(0.0f, 1.0f, 0.0f), fwd));
      const glm::vec3 base = v->position() + glm::vec3(0.0f, ray_height, 0.0f);
      for (int end = 0; end < 2; ++end) {
        const glm::vec3 dir = end == 0 ? fwd : -fwd;
        const float reach = end == 0 ? front : rear;
        for (float across : {-half_width, 0.0f, half_width}) {
          // From a little inside the bumper, so that a touching obstacle still reads as near.
          const float inset = 0.3f;
          const glm::vec3 from = base + dir * (reach - inset) + side * across;
          // The ray is longer by the inset, which is taken off again below: a hit at 1.5 m reads
          // as 1.2 m, and one at 0.2 m as 0.
          auto hit = engine::raycast(from, dir, range + inset, engine::RayFilter{false, own});
          // An upward normal above 0.7 means a slope of less than about 45 degrees, which counts
          // as ground.
          if (!hit || hit->normal.y > 0.7f) continue;
          const float d = std::max(0.0f, hit->distance - inset);
          if (d < nearest) {
            nearest = d;
            rear_nearest = end == 1;
          }
        }
      }
    }
  }
  distance_ = nearest;
  rear_nearest_ = rear_nearest;
  const int32_t was = step_;
  step_ = step_for(nearest, range);
  if (step_ == 0) {
    since_beep_ = 0.0f;
  } else {
    since_beep_ += engine::runtime().time().delta;
    // The first beep sounds at once on leaving step 0. The elapsed time carries over between
    // steps, so with 0.5 s gathered at step 1, a change to step 2 beeps in the same frame.
    if (was == 0 || since_beep_ >= beep_interval(step_)) {
      since_beep_ = 0.0f;
      if (engine::AudioSource* s = beep.get()) s->play();
    }
  }
  show();
}

void ParkingSensors::show() {
  if (engine::Object* b = bar.get())
    if (b->active_self() != (step_ > 0)) b->set_active(step_ > 0);
  if (step_ == 0) return;
  static const glm::vec4 colours[] = {{0.3f, 0.85f, 0.35f, 0.95f},
                                      {0.3f, 0.85f, 0.35f, 0.95f},
                                      {0.98f, 0.85f, 0.2f, 0.95f},
                                      {1.0f, 0.55f, 0.12f, 0.95f},
                                      {0.95f, 0.18f, 0.12f, 0.95f}};
  if (engine::Image* f = fill.get()) {
    // Fuller means closer: 1.25 m of a 2.5 m range fills half. The floor of 0.1 avoids dividing by
    // a zero range.
    f->set_fill_amount(1.0f - std::clamp(distance_ / std::max(0.1f, range), 0.0f, 1.0f));
    f->color = colours[std::clamp(step_, 0, 4)];
  }
  if (engine::Text* t = label.get()) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%s %.1f m", rear_nearest_ ? "REAR" : "FRONT",
                  static_cast<double>(distance_));
    t->text = buf;
  }
}

ENGINE_REGISTER_COMPONENT(ParkingSensors, t) {
  t.field("hud", &ParkingSensors::hud)
      .field("vehicle", &ParkingSensors::vehicle)
      .field("bar", &ParkingSensors::bar)
      .field("fill", &ParkingSensors::fill)
      .field("label", &ParkingSensors::label)
      .field("beep", &ParkingSensors::beep)
      .field("front", &ParkingSensors::front)
      .field("rear", &ParkingSensors::rear)
      .field("half_width", &ParkingSensors::half_width)
      .field("ray_height", &ParkingSensors::ray_height)
      .field("range", &ParkingSensors::range)
      .property("step", &ParkingSensors::step)
      .property("distance", &ParkingSensors::distance);
}

}  // namespace loadspot
