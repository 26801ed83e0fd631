#pragma once
// The base of the game's components that serve one mode (the HUDs, set-ups, countdowns, loading
// points, bays and crash detectors): the mode's row of the mode table, and the mode's running
// HUD and set-up controllers.

#include "core/Modes.h"
#include "platform/engine/engine.h"

namespace loadspot {

class LevelHud;
class LevelSetup;

class ModeComponent : public engine::Component {
 public:
  const ModeInfo& mode() const { return *mode_; }

 protected:
  // Without a mode: a class registered under several names gets it from the name it was created
  // under (modes/ModeTypes.cpp).
  explicit ModeComponent(const ModeInfo* mode = nullptr) : mode_(mode) {}

  // The HUD and set-up controllers of the mode while its scene runs, else nullptr.
  LevelHud* hud() const;
  LevelSetup* setup() const;

  // Set by the class's constructor, or, for a class registered under several names, by the
  // name it was created under (modes/ModeTypes.cpp).
  const ModeInfo* mode_;

 private:
  friend struct ModeTypes;
};

}  // namespace loadspot
