#pragma once
// The mode screen's button animations: the pressed mode button's animator runs, the six others
// stand still. The pressed button's number is kept under "animatorpref".

#include <cstdint>

#include "platform/engine/engine.h"

namespace loadspot {

class modeanimator : public engine::Component {
  ENGINE_COMPONENT(modeanimator)
 public:
  // Objects carrying the animators of the seven mode buttons, in button order.
  engine::ObjectRef mode1;
  engine::ObjectRef mode2;
  engine::ObjectRef mode3;
  engine::ObjectRef mode4;
  engine::ObjectRef mode5;
  engine::ObjectRef mode6;
  engine::ObjectRef mode7;

  void mode_select(int32_t anim);
};

}  // namespace loadspot
