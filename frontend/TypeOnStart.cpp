/*
 * Checks its two settings, then starts the named routine on the Typing component; a missing target
 * or unknown name logs a warning and starts nothing.
 */
#include "frontend/TypeOnStart.h"

namespace loadspot {

void TypeOnStart::on_start() {
  Typing* t = typing.get();
  if (!t) {
    engine::log().warning("TypeOnStart " + object().path() + ": typing is not set");
    return;
  }
  // Typing registers clearText as well, but it is refused here.
  if (routine != "TypeIn" && routine != "TypeOff") {
    engine::log().warning("TypeOnStart " + object().path() + ": unknown routine \"" + routine +
                          "\" (TypeIn or TypeOff)");
    return;
  }
  t->start_routine(routine);
}

ENGINE_REGISTER_COMPONENT(TypeOnStart, t) {
  t.field("typing", &TypeOnStart::typing).field("routine", &TypeOnStart::routine);
}

}  // namespace loadspot
