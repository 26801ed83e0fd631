#pragma once
// Shows the standard banner for its placement when its object is enabled. Does nothing while
// the device is offline.

#include "platform/ads/placeholder.h"
#include "platform/engine/engine.h"

namespace loadspot {

class BannerAd : public engine::Component {
  ENGINE_COMPONENT(BannerAd)
 public:
  ads::PlaceholderName placeholderName = ads::PlaceholderName::Default;

  void on_enable() override;
};

}  // namespace loadspot
