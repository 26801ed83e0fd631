#include "frontend/ColorPicker.h"

#include <cmath>

#include "platform/engine/pixels.h"
#include "platform/engine/ui.h"

namespace loadspot {

glm::vec2 ColorPicker::top_left(glm::vec2 screen, glm::vec2 texture) { return screen - texture; }

// On a 1920 x 1080 screen with a 256 x 256 texture, pointer (1700, 1000) gives column 1700 - 1664
// = 36 and row 80 - 256 = -176, which wraps to row 80.
glm::ivec2 ColorPicker::texel(glm::vec2 pointer, glm::vec2 screen, glm::vec2 texture) {
  const glm::vec2 left_top = top_left(screen, texture);
  const float from_bottom = screen.y - pointer.y;
  return {static_cast<int>(std::floor(pointer.x - left_top.x)),
          static_cast<int>(std::floor(from_bottom - texture.y))};
}

void ColorPicker::on_overlay(engine::Overlay& overlay) {
  if (colorPicker.empty()) return;
  const engine::PixelImage* picture = engine::texture_pixels(colorPicker);
  if (!picture) return;
  // Its pixels are the UI's reference pixels: it is scaled with the game's UI and sits in the
  // bottom right corner of the game's area, above the banner's strip.
  const glm::vec2 screen = engine::input().screen_size;
  const float k = engine::UiRect::game_scale(screen);
  if (!(k > 0.0f)) return;
  const glm::vec2 corner = engine::UiRect::game_area(screen).max;
  const glm::vec2 size{static_cast<float>(picture->width), static_cast<float>(picture->height)};
  const glm::vec2 at = corner - size * k;
  if (!showPicker) return;
  if (!overlay.repeat_button(at, size * k, colorPicker)) return;
  for (const engine::Pointer& p : engine::input().pointers) {
    if (!p.down) continue;
    if (p.position.x < at.x || p.position.y < at.y) continue;
    // In the picture's own pixels, as if it were drawn at its size in a corner of that size.
    const glm::ivec2 t = texel((p.position - at) / k, size, size);
    setColor = picture->pixel(t.x, t.y);
    lastSetColor = setColor;
    break;
  }
}

ENGINE_REGISTER_COMPONENT(ColorPicker, t) {
  t.field("showPicker", &ColorPicker::showPicker)
      .field("colorPicker", &ColorPicker::colorPicker)
      .field("setColor", &ColorPicker::setColor)
      .field("lastSetColor", &ColorPicker::lastSetColor);
}

}  // namespace loadspot
