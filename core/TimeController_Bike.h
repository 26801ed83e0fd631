#pragma once
// The level countdown of the "BikeTransport" HUD: reads the level index from UiManager_Bike and
// reports time-up to it (the countdown itself is LevelCountdown).

#include "core/LevelCountdown.h"

namespace loadspot {

class TimeController_Bike : public LevelCountdown {
  ENGINE_COMPONENT(TimeController_Bike)
 public:
  static inline bool isTimeOver = false;

 protected:
  bool& time_over() override { return isTimeOver; }
  std::optional<int32_t> hud_level_index() const override;
  void report_time_up() override;
};

}  // namespace loadspot
