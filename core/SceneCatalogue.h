#pragma once
// The scenes of the game and their build-list positions. The mode scenes, their level counts and
// mode numbers are rows of the mode table (core/Modes.h).

#include "core/Modes.h"

namespace loadspot {

struct SceneCatalogue {
  // Position 0 is the splash and consent scene, position 1 the menu.
  static constexpr int FirstScenePosition = 0;
  static constexpr int MainPosition = 1;
  static constexpr const char* Main = "Main";
};

}  // namespace loadspot
