#pragma once
// The level countdown that every mode scene runs on its HUD: it takes the level's allotted time
// when the level starts, counts it down with the scaled frame time, shows the time left as
// "0M:SS", and when the time has run out shows the time-up banner and hands the level to the
// mode's HUD controller as failed.
//
// Adding a mode's countdown (TimeController is the example):
//   class TimeController_Mode : public LevelCountdown {
//     ENGINE_COMPONENT(TimeController_Mode)
//    public:
//     static inline bool isTimeOver = false;       // one flag per class
//    protected:
//     bool& time_over() override { return isTimeOver; }
//     std::optional<int32_t> hud_level_index() const override;  // the HUD's level index,
//                                                              // nullopt when no HUD runs
//     void report_time_up() override;               // the HUD's OnTimesUp()
//   };
//   ENGINE_REGISTER_COMPONENT(TimeController_Mode, t) {
//     t.base<LevelCountdown>().static_field("isTimeOver", &TimeController_Mode::isTimeOver);
//   }
// The fields (timecounterText, TimeUptext, timeToCompleteLevels, timeToCompleteLevel,
// remainder) and the operation starton_failtime come from this base.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/engine.h"

namespace loadspot {

class LevelCountdown : public engine::Component {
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

 protected:
  virtual bool& time_over() = 0;
  virtual std::optional<int32_t> hud_level_index() const = 0;
  virtual void report_time_up() = 0;

 private:
  // False when the scene left the countdown without a HUD or an allotted time: it then stays idle.
  bool running_ = false;
};

}  // namespace loadspot
