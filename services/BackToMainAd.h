#pragma once
// On the main menu: shows the standard banner for MainMenu when the menu opens. Does nothing
// while the device is offline.

#include "platform/ads/placeholder.h"
#include "platform/engine/engine.h"

namespace loadspot {

class BackToMainAd : public engine::Component {
  ENGINE_COMPONENT(BackToMainAd)
 public:
  void on_enable() override;
};

}  // namespace loadspot
