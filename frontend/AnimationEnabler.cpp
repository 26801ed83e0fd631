/*
 * Enables the animator of the referenced object on request, or logs why it cannot.
 */
#include "frontend/AnimationEnabler.h"

namespace loadspot {

void AnimationEnabler::enableAnim() {
  engine::Object* o = animation.get();
  engine::Animator* animator = o ? o->get_component<engine::Animator>() : nullptr;
  if (!animator) {
    // The message separates the two causes: an object without an animator, and a reference that
    // yields no object.
    engine::log().warning(
        "AnimationEnabler " + object().path() + ": " +
        (o ? o->path() + " has no animator" : std::string("animation is not set")));
    return;
  }
  animator->set_enabled(true);
}

ENGINE_REGISTER_COMPONENT(AnimationEnabler, t) {
  t.field("animation", &AnimationEnabler::animation)
      .op("enableAnim", &AnimationEnabler::enableAnim);
}

}  // namespace loadspot
