/*
 * Counts a level's allotted time down and ends the level when it runs out. on_start picks the time
 * by the running HUD's level and clears the mode's class-wide time-over flag; on_frame then
 * counts, shows the clock and calls the HUD's OnTimesUp once. Without a HUD or a matching time
 * entry, running_ stays false and on_frame does nothing.
 */
#include "core/LevelCountdown.h"

#include <algorithm>
#include <cmath>

#include "core/LevelHud.h"

namespace loadspot {

std::string LevelCountdown::format_time(float seconds) {
  // Once the time has run out the display holds at 00:00.
  double x = std::isfinite(seconds) ? std::max(0.0, static_cast<double>(seconds)) : 0.0;
  x = std::min(x, 2.0e9);  // far beyond any allotted time; keeps the conversion defined
  // Fractions are dropped: 75.9 gives 75 % 60 = 15 seconds and 1 minute, shown as "01:15".
  const auto secs = static_cast<int64_t>(x) % 60;
  const auto minutes = static_cast<int64_t>(std::fabs(x / 60.0));
  std::string out = "0" + std::to_string(minutes) + ":";
  if (secs < 10) out += "0";
  out += std::to_string(secs);
  return out;
}

void LevelCountdown::on_start() {
  running_ = false;
  const LevelHud* running = hud();
  const std::optional<int32_t> level = running ? std::optional<int32_t>(running->level) : std::nullopt;
  if (!level) {
    warn("no HUD controller is running; the countdown stays idle");
    return;
  }
  remainder = *level % Slots;
  // Level 23 uses slot 3. In C++ a negative level can leave a negative remainder (-3 gives -3), so
  // that is tested before the cast to an unsigned index.
  if (remainder < 0 || static_cast<std::size_t>(remainder) >= timeToCompleteLevels.size()) {
    engine::log().warning(
        std::string(type().name) + " " + object().path() + ": timeToCompleteLevels has no entry " +
        std::to_string(remainder) + " (level " + std::to_string(*level) + ", " +
        std::to_string(timeToCompleteLevels.size()) + " entries); the countdown stays idle");
    return;
  }
  timeToCompleteLevel =
      static_cast<float>(timeToCompleteLevels[static_cast<std::size_t>(remainder)]);
  time_over() = false;
  running_ = true;
}

void LevelCountdown::on_frame() {
  if (!running_) return;
  // The display shows the time left before this frame's decrement.
  const float before = timeToCompleteLevel;
  // Stops once below zero: with 0.01 left and a delta of 0.02 it ends at -0.01 and stays there.
  if (!(before < 0.0f)) timeToCompleteLevel = before - engine::runtime().time().delta;

  if (timeToCompleteLevel < 0.0f && !time_over()) {
    if (TimeUptext) {
      if (engine::Object* banner = TimeUptext->object().parent()) banner->set_active(true);
      TimeUptext->text = "Time's Up You Are Late ";
    }
    if (LevelHud* running = hud()) running->OnTimesUp();
    engine::log().info("after p failing");
    // Keeps the time-up handling from running again each frame while the time stays below zero.
    time_over() = true;
  }

  if (timecounterText) timecounterText->text = format_time(before);
}

// Both steps are needed: on_frame counts again only from a time that is not negative, and ends the
// level again only with the flag cleared.
void LevelCountdown::starton_failtime() {
  timeToCompleteLevel = FailTimeSeconds;
  time_over() = false;
}

ENGINE_REGISTER_COMPONENT(LevelCountdown, t) {
  t.field("timecounterText", &LevelCountdown::timecounterText)
      .field("TimeUptext", &LevelCountdown::TimeUptext)
      .field("timeToCompleteLevels", &LevelCountdown::timeToCompleteLevels)
      .field("timeToCompleteLevel", &LevelCountdown::timeToCompleteLevel)
      .field("remainder", &LevelCountdown::remainder)
      .op("starton_failtime", &LevelCountdown::starton_failtime);
}

}  // namespace loadspot
