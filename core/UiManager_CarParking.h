#pragma once
// The HUD controller of the "Parking" scene (car parking): the shared parking HUD flow, the
// level index LevelIndexParking, and a start effect shown for the first 3.0 s of a level. Every
// car parking level plays with the fun handling preset.

#include <cstdint>

#include "core/ParkingHud.h"

namespace loadspot {

class UiManager_CarParking : public ParkingHud {
  ENGINE_COMPONENT(UiManager_CarParking)
 public:
  static constexpr double StartEffectSeconds = 3.0;

  static inline engine::Handle<UiManager_CarParking> instance;
  int32_t LevelIndexParking = 0;
  // Shown at level start.
  engine::ObjectRef starteffect;

  void on_create() override;
  void on_start() override;

  // Hides the start effect (the delayed call of the opening step).
  void effectfalse();

  int32_t level_index() const override { return LevelIndexParking; }

 protected:
  const Mode& mode() const override;
  void set_level_index(int32_t level) override { LevelIndexParking = level; }
};

}  // namespace loadspot
