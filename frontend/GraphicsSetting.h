#pragma once
// The settings panel's graphics switch: a button whose caption names the graphics quality
// ("GRAPHICS: LOW", "GRAPHICS: MEDIUM", "GRAPHICS: HIGH"); pressing it takes the next one,
// stores it and the window draws at it from the next frame. Before the game has chosen a
// default from the first seconds' frame times, the caption says "GRAPHICS: AUTO".

#include "platform/engine/engine.h"

namespace loadspot {

class GraphicsSetting : public engine::Component {
  ENGINE_COMPONENT(GraphicsSetting)
 public:
  engine::Handle<engine::Text> Caption;

  void on_enable() override;
  void on_frame() override;
  // Bound to the switch's button.
  void Toggle();

 private:
  void show();
  std::string shown_;
};

}  // namespace loadspot
