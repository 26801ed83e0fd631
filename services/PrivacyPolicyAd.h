#pragma once
// Hides the standard banner when its object is enabled, online or not (screens where no banner
// belongs: the privacy text, the driving controls of a level). A placement left at Default is
// reported each time.

#include "platform/ads/placeholder.h"
#include "platform/engine/engine.h"

namespace loadspot {

class PrivacyPolicyAd : public engine::Component {
  ENGINE_COMPONENT(PrivacyPolicyAd)
 public:
  ads::PlaceholderName placeholderName = ads::PlaceholderName::Default;

  void on_enable() override;
};

}  // namespace loadspot
