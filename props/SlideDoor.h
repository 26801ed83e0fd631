#pragma once
// What every sliding prop does to its animators: the boolean parameter "slide" (true opens or
// lowers, false closes), and the door's rumble when that starts a movement.

#include <initializer_list>

#include "platform/engine/engine.h"

namespace loadspot {

class SlideDoor {
 public:
  // Sets "slide" to `state` on each animator given (empty ones are left out); plays `sound`
  // (optional) when one of them changes.
  static void slide(std::initializer_list<engine::Animator*> animators, bool state,
                    engine::AudioSource* sound = nullptr);
};

}  // namespace loadspot
