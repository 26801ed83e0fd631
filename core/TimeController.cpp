/*
 * Ties the shared countdown to the UiManager HUD, which is looked up through its class-wide
 * instance on each call.
 */
#include "core/TimeController.h"

#include "core/UiManager.h"

namespace loadspot {

std::optional<int32_t> TimeController::hud_level_index() const {
  // An empty result keeps "no HUD" distinct from level 0.
  if (!UiManager::instance) return std::nullopt;
  return UiManager::instance->LevelIndex;
}

void TimeController::report_time_up() {
  if (UiManager::instance) UiManager::instance->OnTimesUp();
}

ENGINE_REGISTER_COMPONENT(TimeController, t) {
  t.base<LevelCountdown>().static_field("isTimeOver", &TimeController::isTimeOver);
}

}  // namespace loadspot
