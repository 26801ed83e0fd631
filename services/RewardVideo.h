#pragma once
// The rewarded-video button ("watch a video: +500 coins"): asks for a rewarded video when its
// object is enabled, and plays one when pressed if one is ready (else asks for one). The reward
// itself comes from the ad service facade once the video has been watched to the end.

#include "platform/ads/placeholder.h"
#include "platform/engine/engine.h"

namespace loadspot {

class RewardVideo : public engine::Component {
  ENGINE_COMPONENT(RewardVideo)
 public:
  ads::PlaceholderName placeholderName = ads::PlaceholderName::Default;

  void on_enable() override;
  void ShowRewarvideo();
};

}  // namespace loadspot
