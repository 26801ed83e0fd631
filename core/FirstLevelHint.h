#pragma once
// The first level's hints of a mode: an overlay over the HUD that says how to steer, brake,
// reverse and switch the camera, each beside its control. It shows when the mode's first level
// starts and the mode's hints were never shown ("HintShown_" and the scene's name), and is
// stored as shown at once; it closes on its OK button or after `seconds` of game time. It
// takes no touches but its button's, and the level runs under it.

#include "core/LevelHud.h"
#include "platform/engine/engine.h"

namespace loadspot {

class FirstLevelHint : public engine::Component {
  ENGINE_COMPONENT(FirstLevelHint)
 public:
  engine::Handle<LevelHud> hud;
  engine::ObjectRef overlay;
  float seconds = 12.0f;

  // Bound to the overlay's button.
  void Close();

  void on_start() override;
  void on_frame() override;

 private:
  double shown_at_ = -1.0;
};

}  // namespace loadspot
