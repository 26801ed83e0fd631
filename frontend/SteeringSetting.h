#pragma once
// The settings panel's steering switch: a button whose caption names the steering scheme of the
// on-screen controls ("STEERING: ARROWS", "STEERING: WHEEL", "STEERING: TILT"); pressing it takes
// the next one and stores it ("SteeringScheme"). Where the device reports no tilt (a desktop),
// the tilt scheme says so: the keys and a gamepad's stick steer there.

#include "platform/engine/engine.h"

namespace loadspot {

class SteeringSetting : public engine::Component {
  ENGINE_COMPONENT(SteeringSetting)
 public:
  engine::Handle<engine::Text> Caption;

  void on_enable() override;
  // Bound to the switch's button.
  void Toggle();

 private:
  void show();
};

}  // namespace loadspot
