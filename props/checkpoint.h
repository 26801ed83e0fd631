#pragma once
// A checkpoint on a longer route: the first collider that enters its trigger (the player's or
// any other moving object's) plays `CheckPointSound` and switches the checkpoint off for the
// rest of the scene. The sound source sits outside the checkpoint's own object, so that it
// goes on playing once the checkpoint is gone.

#include "platform/engine/engine.h"

namespace loadspot {

class checkpoint : public engine::Component {
  ENGINE_COMPONENT(checkpoint)
 public:
  engine::Handle<engine::AudioSource> CheckPointSound;

  void on_trigger_enter(engine::Collider& other) override;
};

}  // namespace loadspot
