/*
 * Checks its settings, then starts the chosen routine by name on the linked text.
 */
#include "frontend/TypeOnStart.h"

namespace loadspot {

void TypeOnStart::on_start() {
  Typing* t = typing.get();
  if (!t) {
    warn("typing is not set");
    return;
  }
  // Typing also registers "clearText", but that name is refused here.
  if (routine != "TypeIn" && routine != "TypeOff") {
    warn("unknown routine \"" + routine + "\" (TypeIn or TypeOff)");
    return;
  }
  t->start_routine(routine);
}

ENGINE_REGISTER_COMPONENT(TypeOnStart, t) {
  t.field("typing", &TypeOnStart::typing).field("routine", &TypeOnStart::routine);
}

}  // namespace loadspot
