#pragma once
// The HUD controller of the "BikeParking" scene: the shared parking HUD flow, the level index
// LevelIndexBikeParking, and a start effect shown for the first 2.0 s of a level. The handling
// preset stays whatever the last scene set.

#include <cstdint>

#include "core/ParkingHud.h"

namespace loadspot {

class UiManager_BikeParking : public ParkingHud {
  ENGINE_COMPONENT(UiManager_BikeParking)
 public:
  static constexpr double StartEffectSeconds = 2.0;

  static inline engine::Handle<UiManager_BikeParking> instance;
  int32_t LevelIndexBikeParking = 0;
  // Shown at level start.
  engine::ObjectRef start_effect;

  void on_create() override;
  void on_start() override;

  // Hides the start effect (the delayed call of the opening step).
  void startfalse();

  int32_t level_index() const override { return LevelIndexBikeParking; }

 protected:
  const Mode& mode() const override;
  void set_level_index(int32_t level) override { LevelIndexBikeParking = level; }
};

}  // namespace loadspot
