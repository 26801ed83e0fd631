#pragma once
// The HUD's camera button: it switches the view the player drives with between the chase view
// (behind and above), the view from high above and the seat view, and keeps the choice for the
// next levels ("CameraView"). The chosen view is the player's while the level is played; the
// level starts and ends in the chase view (the start's first moment, the win, the loss), and a
// parking win's orbiting view lies over it as before.

#include <cstdint>

#include "core/LevelHud.h"
#include "platform/engine/engine.h"
#include "platform/vehicles/vehicles.h"

namespace loadspot {

class CameraSwitch : public engine::Component {
  ENGINE_COMPONENT(CameraSwitch)
 public:
  engine::Handle<LevelHud> hud;
  // The button's caption ("VIEW" and the view's name).
  engine::Handle<engine::Text> Caption;
  // Seconds of game time the start view is held before the chosen view takes over.
  float start_hold = 1.0f;

  // The stored view (0 chase, 1 top, 2 seat; anything else reads as chase).
  static vehicles::View stored();
  static const char* name_of(vehicles::View v);

  // Bound to the button: the next view, stored.
  void NextView();
  vehicles::View chosen() const { return chosen_; }

  void on_start() override;
  void on_frame() override;
  void on_disable() override;

 private:
  void show();
  vehicles::View chosen_ = vehicles::View::chase;
  double started_at_ = 0.0;
};

}  // namespace loadspot
