#pragma once
// Lets a menu button open a panel: buttons pass only numbers, booleans and texts, so the panel
// to open through the menu's EnableMenu is named here, next to the button.

#include "frontend/MainMenuHandler.h"
#include "platform/engine/engine.h"

namespace loadspot {

class PanelButton : public engine::Component {
  ENGINE_COMPONENT(PanelButton)
 public:
  engine::Handle<MainMenuHandler> Menu;
  engine::ObjectRef Panel;

  // EnableMenu(Panel): opens it and closes the other panels, or closes it when it is open.
  void Open();
};

}  // namespace loadspot
