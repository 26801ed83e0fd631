#include "props/SlideDoor.h"

namespace loadspot {

void SlideDoor::slide(std::initializer_list<engine::Animator*> animators, bool state,
                      engine::AudioSource* sound) {
  bool moves = false;
  for (engine::Animator* a : animators) {
    if (!a) continue;
    moves = moves || a->get_bool("slide") != state;
    a->set_bool("slide", state);
  }
  if (moves && sound) sound->play();
}

}  // namespace loadspot
