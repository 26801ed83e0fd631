#pragma once
// A key that shows and hides the frame-time overlay (FPSDisplay1) on the same object: F3 in the
// desktop game, whose overlay object lives across every scene.

#include <string>

#include "platform/engine/engine.h"

namespace loadspot {

class FrameTimeToggle : public engine::Component {
  ENGINE_COMPONENT(FrameTimeToggle)
 public:
  std::string key = "f3";

  void on_frame() override;
};

}  // namespace loadspot
