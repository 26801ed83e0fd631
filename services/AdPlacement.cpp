/*
 * Both helpers ask afresh on each call and keep nothing. A null facade has already been logged
 * here, so callers can simply skip their step.
 */
#include "services/AdPlacement.h"

#include <string>

namespace loadspot {

bool AdPlacement::online() {
  return engine::runtime().device().reachability() != engine::Reachability::none;
}

AdrixInitialize* AdPlacement::facade(const engine::Component& who, const char* step) {
  AdrixInitialize* f = AdrixInitialize::Instance();
  if (!f)
    engine::log().error(who.type().name + " " + who.object().path() + ": " + step +
                        ": no ad service (AdrixInitialize) in the loaded scenes; no ad");
  return f;
}

}  // namespace loadspot
