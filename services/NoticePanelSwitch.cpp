/*
 * Sets the linked panel active or inactive, and does nothing when the reference resolves to no
 * object; both operations are registered by name.
 */
#include "services/NoticePanelSwitch.h"

namespace loadspot {

void NoticePanelSwitch::Show() {
  if (engine::Object* p = Panel.get()) p->set_active(true);
}

void NoticePanelSwitch::Hide() {
  if (engine::Object* p = Panel.get()) p->set_active(false);
}

ENGINE_REGISTER_COMPONENT(NoticePanelSwitch, t) {
  t.field("Panel", &NoticePanelSwitch::Panel)
      .op("Show", &NoticePanelSwitch::Show)
      .op("Hide", &NoticePanelSwitch::Hide);
}

}  // namespace loadspot
