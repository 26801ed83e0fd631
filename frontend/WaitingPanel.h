#pragma once
// The panel shown between the choice of a level and the load of its mode scene: a bar that
// fills up as the wait runs down, full when the level loads. The level buttons open it after their choice.

#include "frontend/MainMenuHandler.h"
#include "platform/engine/engine.h"

namespace loadspot {

class WaitingPanel : public engine::Component {
  ENGINE_COMPONENT(WaitingPanel)
 public:
  engine::Handle<MainMenuHandler> Menu;
  // Filled with the share of the wait gone by (0 at the choice, 1 at the load).
  engine::Handle<engine::Image> Bar;

  // Opens this panel through the menu (closing the others); a panel already open stays open.
  void Open();

  void on_enable() override;
  void on_frame() override;

 private:
  void show_progress();
};

}  // namespace loadspot
