/*
 * Links the shared countdown with the bike parking HUD: the level index comes in from it and
 * time-up goes out to it.
 */
#include "core/TimeController_BikeParking.h"

#include "core/UiManager_BikeParking.h"

namespace loadspot {

std::optional<int32_t> TimeController_BikeParking::hud_level_index() const {
  if (const UiManager_BikeParking* hud = UiManager_BikeParking::instance.get())
    return hud->level_index();
  return std::nullopt;
}

// With no HUD alive the time-up is dropped, with nothing kept for later.
void TimeController_BikeParking::report_time_up() {
  if (UiManager_BikeParking* hud = UiManager_BikeParking::instance.get()) hud->OnTimesUp();
}

ENGINE_REGISTER_COMPONENT(TimeController_BikeParking, t) {
  t.base<LevelCountdown>().static_field("isTimeOver", &TimeController_BikeParking::isTimeOver);
}

}  // namespace loadspot
