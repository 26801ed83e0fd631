/*
 * Links the shared countdown with the car parking HUD, found through its class-wide instance
 * whenever an index is read or time-up is reported.
 */
#include "core/TimeController_Parking.h"

#include "core/UiManager_CarParking.h"

namespace loadspot {

std::optional<int32_t> TimeController_Parking::hud_level_index() const {
  if (const UiManager_CarParking* hud = UiManager_CarParking::instance.get())
    return hud->level_index();
  return std::nullopt;
}

// Without a live HUD the report goes nowhere and is not repeated from here.
void TimeController_Parking::report_time_up() {
  if (UiManager_CarParking* hud = UiManager_CarParking::instance.get()) hud->OnTimesUp();
}

ENGINE_REGISTER_COMPONENT(TimeController_Parking, t) {
  t.base<LevelCountdown>().static_field("isTimeOver", &TimeController_Parking::isTimeOver);
}

}  // namespace loadspot
