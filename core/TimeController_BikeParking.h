#pragma once
// The countdown of the "BikeParking" scene (bike parking): it reads the level index from
// UiManager_BikeParking and reports the time-up there.

#include <cstdint>
#include <optional>

#include "core/LevelCountdown.h"

namespace loadspot {

class TimeController_BikeParking : public LevelCountdown {
  ENGINE_COMPONENT(TimeController_BikeParking)
 public:
  // Set once the time-up handling has run; cleared when a countdown of this class starts.
  static inline bool isTimeOver = false;

 protected:
  bool& time_over() override { return isTimeOver; }
  std::optional<int32_t> hud_level_index() const override;
  void report_time_up() override;
};

}  // namespace loadspot
