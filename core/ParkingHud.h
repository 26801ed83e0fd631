#pragma once
// The HUD controller of the parking scenes, one class under the HUD name of each parking mode
// ("UiManager_CarParking" in "Parking", "UiManager_BikeParking" in "BikeParking";
// modes/ModeTypes.cpp registers them from the mode table). The shared level flow, plus a start
// effect shown for the first seconds of a level, and the mode's handling preset set when the
// level starts (car parking: fun; bike parking keeps whatever the last scene set). Each name has
// its own class-wide `instance` and the mode row's names for the level index field, the start
// effect field and the operation that hides it.
//
// A win shows the stars kept on the completion panel (those of the HUD's three still shown, at
// least one) and keeps the level's best in the store (core/LevelRecord), for the level lists.

#include <array>
#include <cstdint>
#include <vector>

#include "core/LevelHud.h"

namespace loadspot {

class ParkingHud : public LevelHud {
  ENGINE_COMPONENT(ParkingHud)
 public:
  // Shown at level start.
  engine::ObjectRef start_effect;
  // The HUD's stars: each hit hides one.
  std::vector<engine::ObjectRef> Stars;
  // The completion panel's stars (gold for those kept) and the line under them.
  std::vector<engine::Handle<engine::Image>> ResultStars;
  engine::Handle<engine::Text> ResultText;

  void on_create() override;
  void on_start() override;

  // Hides the start effect.
  void hide_start_effect();

  // The stars the HUD still shows (the stars a win keeps: at least one).
  int32_t stars_kept() const;

  // The class-wide `instance` of each name, by the mode's slot in the mode table.
  static inline std::array<engine::Handle<ParkingHud>, modes.size()> instances{};

 protected:
  void on_won() override;
};

}  // namespace loadspot
