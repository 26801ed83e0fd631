#pragma once
// The HUD controller of the parking scenes, one class under two names: "UiManager_CarParking"
// ("Parking") and "UiManager_BikeParking" ("BikeParking"). The shared level flow, plus a start
// effect shown for the first seconds of a level; the car scene also sets the fun handling preset
// (the bike scene keeps whatever the last scene set). Each name has its own class-wide
// `instance` and its own names for the level index and the start effect:
//
//   name                   level index            start effect   hidden by      after
//   UiManager_CarParking   LevelIndexParking      starteffect    effectfalse    3.0 s
//   UiManager_BikeParking  LevelIndexBikeParking  start_effect   startfalse     2.0 s

#include <array>
#include <cstdint>

#include "core/LevelHud.h"

namespace loadspot {

class ParkingHud : public LevelHud {
  ENGINE_COMPONENT(ParkingHud)
 public:
  // What differs between the two names.
  struct Variant {
    const ModeInfo* mode;
    const char* start_effect_field;
    const char* start_effect_off;  // the operation (and delayed call) that hides it
    double start_effect_seconds;
    bool fun_handling;
  };
  static const std::array<Variant, 2> variants;

  // Shown at level start.
  engine::ObjectRef start_effect;

  void on_create() override;
  void on_start() override;

  // Hides the start effect.
  void hide_start_effect();

  // The class-wide `instance` of each name.
  static inline std::array<engine::Handle<ParkingHud>, 2> instances{};

 private:
  const Variant* kind_ = nullptr;
  friend struct ParkingHudRegistration;
};

}  // namespace loadspot
