#pragma once
// The first level's hints of a mode: a box over the level that says how to steer, brake,
// reverse and switch the camera. It shows in the mode's first level once the mode's start effect
// is over, if the mode's hints were never shown ("HintShown_" and the scene's name), and is
// stored as shown then; it closes on its button, after `seconds` of play, or when the level
// ends. It takes no touches but its button's, and the level runs under it.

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
  bool showing() const;

  void on_start() override;
  void on_frame() override;

 private:
  double due_at_ = -1.0;
  double shown_at_ = -1.0;
};

}  // namespace loadspot
