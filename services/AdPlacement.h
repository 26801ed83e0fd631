#pragma once
// What the ad placement components share: the device's network check and the lookup of the ad
// service facade, which writes an error line naming the component when there is none.

#include "services/AdrixInitialize.h"

namespace loadspot {

struct AdPlacement {
  // The device reports a carrier data network or a local area network.
  static bool online();
  // AdrixInitialize::Instance(); when there is none, an error line naming `who` and `step`.
  static AdrixInitialize* facade(const engine::Component& who, const char* step);
};

}  // namespace loadspot
