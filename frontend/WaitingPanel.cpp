#include "frontend/WaitingPanel.h"

#include <algorithm>

namespace loadspot {

void WaitingPanel::Open() {
  MainMenuHandler* menu = Menu.get();
  if (!menu) {
    warn("Menu is not set");
    return;
  }
  // EnableMenu closes a panel that is open: a second choice must not hide the wait.
  if (!object().active_self()) menu->EnableMenu(&object());
  show_progress();
}

void WaitingPanel::on_enable() { show_progress(); }

void WaitingPanel::on_frame() { show_progress(); }

void WaitingPanel::show_progress() {
  engine::Image* bar = Bar.get();
  const MainMenuHandler* menu = Menu.get();
  if (!bar || !menu) return;
  const double left = menu->SecondsUntilLoad();
  // No load pending (left below 0): the wait is over, the bar full.
  bar->set_fill_amount(
      left < 0.0 ? 1.0f
                 : static_cast<float>(1.0 - std::clamp(left / MainMenuHandler::LoadDelay, 0.0, 1.0)));
}

ENGINE_REGISTER_COMPONENT(WaitingPanel, t) {
  t.field("Menu", &WaitingPanel::Menu)
      .field("Bar", &WaitingPanel::Bar)
      .op("Open", &WaitingPanel::Open);
}

}  // namespace loadspot
