#include "services/AdPlacement.h"

#include <string>

namespace loadspot {

bool AdPlacement::online() {
  return engine::runtime().device().reachability() != engine::Reachability::none;
}

AdrixInitialize* AdPlacement::facade(const engine::Component& who, const char* step) {
  AdrixInitialize* f = AdrixInitialize::Instance();
  if (!f) {
    // A level started on its own (a test, `loadspot --scene`) has no ad service: nothing for
    // the player to do, so the line is for the log only.
    engine::log().diagnostic(engine::LogLevel::error,
                             who.type().name + " " + who.object().path() + ": " + step +
                                 ": no ad service (AdrixInitialize) in the loaded scenes; no ad");
  }
  return f;
}

}  // namespace loadspot
