#pragma once
// The frame-time overlay: a smoothed frame time and the frames per second it makes, drawn in the
// top left corner, e.g. "16.7 ms (60 fps)". It follows real time, so it keeps running while the
// game is paused.

#include <string>

#include <glm/vec2.hpp>

#include "platform/engine/engine.h"

namespace loadspot {

class FPSDisplay1 : public engine::Component {
  ENGINE_COMPONENT(FPSDisplay1)
 public:
  float deltaTime = 0.0f;  // smoothed frame time, seconds

  void on_frame() override;
  void on_overlay(engine::Overlay& overlay) override;

  // The label for a smoothed frame time: milliseconds with one decimal, whole frames per second.
  static std::string label(float delta_time);
  // Font size and label area height on a screen `height` pixels high.
  static int font_size(int height) { return (10 * height) / 100; }
  static int area_height(int height) { return (2 * height) / 100; }
};

}  // namespace loadspot
