#pragma once
// On a level's driving controls: the steering scheme the player chose in the settings
// ("SteeringScheme": arrows, wheel or tilt) goes to the controls as they come on, and the gear
// selector starts in D.

#include <string>

#include "platform/engine/engine.h"
#include "platform/vehicles/vehicles.h"

namespace loadspot {

class ControlScheme : public engine::Component {
  ENGINE_COMPONENT(ControlScheme)
 public:
  // The stored scheme; an unknown text reads as the arrows.
  static vehicles::Steering stored();
  static const char* word_of(vehicles::Steering s);

  void on_enable() override;

 private:
  bool told_ = false;
};

}  // namespace loadspot
