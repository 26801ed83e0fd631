#pragma once
// The orbiting view the parking bay switches to once the vehicle stands in the bay: each frame
// the camera turns to face `Target` and slides sideways along its own right axis, which makes
// it circle the vehicle. It moves on scaled time, so it stops with the game clock.

#include "platform/engine/engine.h"

namespace loadspot {

class camrotate : public engine::Component {
  ENGINE_COMPONENT(camrotate)
 public:
  // The transform to circle, normally the player vehicle.
  engine::ObjectRef Target;
  // Units per second along the camera's right axis.
  float speed = 0.0f;

  void on_frame() override;
};

}  // namespace loadspot
