/*
 * Turns trigger enter and exit into the "slide" flag on whatever animators() returns, for
 * colliders that reacts_to() accepts.
 */
#include "props/SlideDoor.h"

namespace loadspot {

void SlideDoor::slide(const std::vector<engine::Animator*>& animators, bool state,
                      engine::AudioSource* sound) {
  bool moves = false;
  for (engine::Animator* a : animators) {
    if (!a) continue;
    // The old flag must be read before set_bool overwrites it: a second enter while "slide" is
    // already true leaves moves false, so the sound is not replayed.
    moves = moves || a->get_bool("slide") != state;
    a->set_bool("slide", state);
  }
  if (moves && sound) sound->play();
}

void SlideDoor::SlideDoors(bool state) { slide(animators(), state, SlideSound.get()); }

void SlideDoor::on_trigger_enter(engine::Collider& other) {
  if (!reacts_to(other)) return;
  SlideDoors(true);
  engine::log().info("Animation play");
}

void SlideDoor::on_trigger_exit(engine::Collider& other) {
  if (!reacts_to(other)) return;
  SlideDoors(false);
  engine::log().info("Animation exit");
}

ENGINE_REGISTER_COMPONENT(SlideDoor, t) {
  t.field("trigger", &SlideDoor::trigger).field("SlideSound", &SlideDoor::SlideSound);
}

}  // namespace loadspot
