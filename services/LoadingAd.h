#pragma once
// Marks the waiting panel shown while a mode scene loads as an ad place. It shows nothing: an ad
// over the wait would only hold the player up longer.

#include "platform/ads/placeholder.h"
#include "platform/engine/engine.h"

namespace loadspot {

class LoadingAd : public engine::Component {
  ENGINE_COMPONENT(LoadingAd)
 public:
};

}  // namespace loadspot
