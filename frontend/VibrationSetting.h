#pragma once
// The settings panel's vibration switch: a button whose caption says whether the phone buzzes on
// hits, coins and wins ("VIBRATION: ON" / "VIBRATION: OFF"); pressing it turns it the other way
// and stores that ("Vibration"). A buzz confirms the switch turned on.

#include "platform/engine/engine.h"

namespace loadspot {

class VibrationSetting : public engine::Component {
  ENGINE_COMPONENT(VibrationSetting)
 public:
  // The button's caption.
  engine::Handle<engine::Text> Caption;

  void on_enable() override;
  // Bound to the switch's button.
  void Toggle();

 private:
  void show();
};

}  // namespace loadspot
