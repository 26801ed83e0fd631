#pragma once
// On a panel (pause, success, failure): when it opens, the standard banner goes, a medium
// rectangle comes and an interstitial shows if one is ready; when it closes, the medium rectangle
// goes (the standard banner does not come back). Does nothing at a moment the device is offline.

#include "platform/ads/placeholder.h"
#include "platform/engine/engine.h"

namespace loadspot {

class PanelAd : public engine::Component {
  ENGINE_COMPONENT(PanelAd)
 public:
  ads::PlaceholderName placeholderName = ads::PlaceholderName::Default;

  void on_enable() override;
  void on_disable() override;
};

}  // namespace loadspot
