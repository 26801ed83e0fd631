/*
 * Passes a button's press on to the menu's EnableMenu with the panel set here, warning if no menu
 * is set.
 */
#include "frontend/PanelButton.h"

namespace loadspot {

void PanelButton::Open() {
  MainMenuHandler* menu = Menu.get();
  if (!menu) {
    warn("Menu is not set");
    return;
  }
  menu->EnableMenu(Panel);
}

ENGINE_REGISTER_COMPONENT(PanelButton, t) {
  t.field("Menu", &PanelButton::Menu)
      .field("Panel", &PanelButton::Panel)
      .op("Open", &PanelButton::Open);
}

}  // namespace loadspot
