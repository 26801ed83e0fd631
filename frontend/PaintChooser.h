#pragma once
// The paint chooser of the shop: the colour last taken with the colour picker becomes the
// paint of the player's vehicles. It is stored under "PlayerPaint" (a text "r g b", each 0 to 1)
// and shown on a swatch; PlayerPaint components on the vehicles of the levels apply it.

#include <optional>
#include <string>
#include <string_view>

#include <glm/vec3.hpp>

#include "frontend/ColorPicker.h"
#include "platform/engine/engine.h"

namespace loadspot {

class PaintChooser : public engine::Component {
  ENGINE_COMPONENT(PaintChooser)
 public:
  static constexpr const char* PaintKey = "PlayerPaint";

  engine::Handle<ColorPicker> picker;
  engine::Handle<engine::Image> swatch;  // shows the paint chosen

  void on_enable() override;
  void on_frame() override;

  // The stored paint, if one is stored and readable.
  static std::optional<glm::vec3> stored_paint();
  static std::string paint_text(glm::vec3 colour);
  static std::optional<glm::vec3> parse_paint(std::string_view text);

 private:
  void show(glm::vec3 colour);
  glm::vec4 last_taken_{0.0f};
};

}  // namespace loadspot
