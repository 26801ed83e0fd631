#pragma once
// The mode screen: when it first opens it points the player at the next mode to play by
// switching on one of seven highlights, chosen from the unlock counters of the four modes;
// a mode button stores the chosen mode under "Mode_Select" before its level list opens.

#include <cstdint>

#include "platform/engine/engine.h"

namespace loadspot {

class modeselction : public engine::Component {
  ENGINE_COMPONENT(modeselction)
 public:
  // The seven highlights, in this order (the second one's name is spelt so in every scene).
  engine::ObjectRef flare1;
  engine::ObjectRef falre2;
  engine::ObjectRef flare3;
  engine::ObjectRef flare4;
  engine::ObjectRef flare5;
  engine::ObjectRef flare6;
  engine::ObjectRef flare7;

  void on_start() override;

  void mode_select(int32_t mode);

  // Which highlight (1 to 7) the counters of car transport, bike transport, car parking and bike
  // parking switch on; 0 when none applies and the scene's layout stays.
  static int HighlightFor(int32_t car, int32_t bike, int32_t parking, int32_t bike_parking);
};

}  // namespace loadspot
