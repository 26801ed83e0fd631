#pragma once
// Shows and hides a panel from buttons: the first scene's full privacy notice, opened from the
// consent screen and closed again (the menu's panels go through its own handler instead).

#include "platform/engine/engine.h"

namespace loadspot {

class NoticePanelSwitch : public engine::Component {
  ENGINE_COMPONENT(NoticePanelSwitch)
 public:
  engine::ObjectRef Panel;

  void Show();
  void Hide();
};

}  // namespace loadspot
