#pragma once
// Switches on the animator of one object when a control or an animation asks (enableAnim).

#include "platform/engine/engine.h"

namespace loadspot {

class AnimationEnabler : public engine::Component {
  ENGINE_COMPONENT(AnimationEnabler)
 public:
  engine::ObjectRef animation;

  void enableAnim();
};

}  // namespace loadspot
