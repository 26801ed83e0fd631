#pragma once
// The level countdown of the "CarTransfer" HUD: reads the level index from UiManager and
// reports time-up to it (the countdown itself is LevelCountdown).

#include "core/LevelCountdown.h"

namespace loadspot {

class TimeController : public LevelCountdown {
  ENGINE_COMPONENT(TimeController)
 public:
  static inline bool isTimeOver = false;

 protected:
  bool& time_over() override { return isTimeOver; }
  std::optional<int32_t> hud_level_index() const override;
  void report_time_up() override;
};

}  // namespace loadspot
