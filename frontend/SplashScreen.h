#pragma once
// The first scene's splash: shows the game's title for a moment, then moves on to the menu
// (position 1 of the build list).

#include "platform/engine/engine.h"

namespace loadspot {

class SplashScreen : public engine::Component {
  ENGINE_COMPONENT(SplashScreen)
 public:
  float Seconds = 2.0f;

  void on_start() override;
  void ShowMenu();
};

}  // namespace loadspot
