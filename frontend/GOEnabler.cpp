#include "frontend/GOEnabler.h"

namespace loadspot {

void GOEnabler::on_enable() { drive(on_Enable_State); }

void GOEnabler::on_disable() { drive(!on_Enable_State); }

void GOEnabler::drive(bool active) {
  engine::Object* target = gameObject.get();
  if (!target) return;
  // Driving its own object or a parent would switch this component on and off without end.
  for (const engine::Object* o = &object(); o; o = o->parent()) {
    if (o == target) {
      warn("gameObject " + target->path() + " holds this component; left as it is");
      return;
    }
  }
  target->set_active(active);
}

ENGINE_REGISTER_COMPONENT(GOEnabler, t) {
  t.field("gameObject", &GOEnabler::gameObject)
      .field("on_Enable_State", &GOEnabler::on_Enable_State);
}

}  // namespace loadspot
