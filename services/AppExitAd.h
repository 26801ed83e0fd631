#pragma once
// On the quit panel: when it opens, the standard banner goes, an interstitial shows if one is
// ready and a medium rectangle comes, all for AppExit; when it closes, the medium rectangle goes
// and the standard banner comes back for Gameplay. Does nothing at a moment the device is offline.

#include "platform/ads/placeholder.h"
#include "platform/engine/engine.h"

namespace loadspot {

class AppExitAd : public engine::Component {
  ENGINE_COMPONENT(AppExitAd)
 public:
  void on_enable() override;
  void on_disable() override;
};

}  // namespace loadspot
