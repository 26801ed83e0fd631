#pragma once
// Shows an interstitial and then a standard banner when its screen opens (mode and level
// selection); closing the screen hides nothing. Does nothing while the device is offline.

#include "platform/ads/placeholder.h"
#include "platform/engine/engine.h"

namespace loadspot {

class SelectionAds : public engine::Component {
  ENGINE_COMPONENT(SelectionAds)
 public:
  ads::PlaceholderName placeholderName = ads::PlaceholderName::Default;

  void on_enable() override;
};

}  // namespace loadspot
