#pragma once
// A colour picker in the bottom right corner of the screen: when showPicker is set it draws its
// colour texture there as a press-and-hold button and, while the button is held, records the
// texture's colour under the pointer in setColor and lastSetColor.

#include <string>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "platform/engine/engine.h"

namespace loadspot {

class ColorPicker : public engine::Component {
  ENGINE_COMPONENT(ColorPicker)
 public:
  bool showPicker = false;
  std::string colorPicker;  // the texture (assets/textures)
  glm::vec4 setColor{0.0f, 0.0f, 0.0f, 0.0f};
  glm::vec4 lastSetColor{0.0f, 0.0f, 0.0f, 0.0f};

  void on_overlay(engine::Overlay& overlay) override;

  // Where the texture sits on a screen of that size (flush with the bottom right corner).
  static glm::vec2 top_left(glm::vec2 screen, glm::vec2 texture);
  // The texture pixel the pointer at `pointer` (pixels from the top left) reads: column from the
  // picker's left edge, row from the screen bottom less the texture height (the texture wraps
  // round, so this is the row under the pointer counted from the texture's bottom).
  static glm::ivec2 texel(glm::vec2 pointer, glm::vec2 screen, glm::vec2 texture);
};

}  // namespace loadspot
