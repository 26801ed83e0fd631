/*
 * Connects the shared countdown to the UiManager_Bike HUD through that class's instance, looked up
 * again on each call.
 */
#include "core/TimeController_Bike.h"

#include "core/UiManager_Bike.h"

namespace loadspot {

std::optional<int32_t> TimeController_Bike::hud_level_index() const {
  // Level 0 is a real index, so a missing HUD yields nullopt instead.
  if (!UiManager_Bike::instance) return std::nullopt;
  return UiManager_Bike::instance->LevelIndexBike;
}

void TimeController_Bike::report_time_up() {
  if (UiManager_Bike::instance) UiManager_Bike::instance->OnTimesUp();
}

ENGINE_REGISTER_COMPONENT(TimeController_Bike, t) {
  t.base<LevelCountdown>().static_field("isTimeOver", &TimeController_Bike::isTimeOver);
}

}  // namespace loadspot
