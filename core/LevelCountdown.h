#pragma once
// The level countdown that every mode scene runs on its HUD: it takes the level's allotted time
// when the level starts, counts it down with the scaled frame time, shows the time left as
// "0M:SS", and when the time has run out shows the time-up banner and hands the level to the
// mode's HUD controller as failed.
//
// One class under the countdown name of each mode ("TimeController", "TimeController_Bike",
// "TimeController_Parking", "TimeController_BikeParking"; modes/ModeTypes.cpp registers them from
// the mode table): each reads its own mode's HUD and has its own class-wide `isTimeOver`, set
// once the time-up handling has run and cleared when a countdown of that name starts.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/ModeComponent.h"
#include "platform/engine/engine.h"

namespace loadspot {

class LevelCountdown : public ModeComponent {
  ENGINE_COMPONENT(LevelCountdown)
 public:
  // Allotted times cycle through this many slots: level n uses slot n % 10.
  static constexpr int32_t Slots = 10;
  // What starton_failtime gives the player.
  static constexpr float FailTimeSeconds = 10.0f;

  engine::Handle<engine::Text> timecounterText;
  // Its parent object is the time-up banner.
  engine::Handle<engine::Text> TimeUptext;
  std::vector<int32_t> timeToCompleteLevels;
  float timeToCompleteLevel = 0.0f;
  int32_t remainder = 0;

  void on_start() override;
  void on_frame() override;

  // Ten more seconds on the clock, and the time-up handling may run again.
  void starton_failtime();

  // The display of a remaining time: "0" + minutes + ":" + two-digit seconds.
  static std::string format_time(float seconds);

  // Its mode comes from the name it is created under.
  LevelCountdown() : ModeComponent(&CarTransport) {}

  // The class-wide `isTimeOver` of each name, by the mode's slot in the mode table.
  static inline std::array<bool, modes.size()> isTimeOver{};

 private:
  bool& time_over() { return isTimeOver[mode_slot(*mode_)]; }

  // False when the scene left the countdown without a HUD or an allotted time: it then stays idle.
  bool running_ = false;
};

}  // namespace loadspot
