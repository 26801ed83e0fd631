#include "frontend/FPSDisplay1.h"

#include <cmath>
#include <algorithm>
#include <cstdio>
#include <string>

namespace loadspot {

void FPSDisplay1::on_frame() {
  // Each frame closes a tenth of the gap to the real frame time.
  deltaTime += (engine::runtime().time().unscaled_delta - deltaTime) * 0.1f;
}

std::string FPSDisplay1::label(float delta_time) {
  // Halves round away from zero, as players read numbers.
  const double tenths_of_ms = std::round(static_cast<double>(delta_time) * 10000.0);
  // Before the first frame there is no frame time to divide by.
  const double fps = delta_time > 0.0f ? std::round(1.0 / static_cast<double>(delta_time)) : 0.0;
  char text[64];
  std::snprintf(text, sizeof text, "%.1f ms (%.0f fps)", tenths_of_ms / 10.0, fps);
  return text;
}

void FPSDisplay1::on_overlay(engine::Overlay& overlay) {
  const glm::vec2 screen = engine::input().screen_size;
  const int w = static_cast<int>(screen.x), h = static_cast<int>(screen.y);
  const std::string text = label(deltaTime);
  // A pale plate under the dark text, so that it reads over the HUD's dark buttons and the sky
  // alike: as wide as the text runs (about half the font size a character) and one line high.
  const float font = static_cast<float>(font_size(h));
  overlay.box({0.0f, 0.0f},
              {std::min(static_cast<float>(w), font * (0.5f * static_cast<float>(text.size()) + 0.3f)),
               font * 1.1f},
              {1.0f, 1.0f, 0.92f, 0.82f});
  overlay.label({0.0f, 0.0f}, {static_cast<float>(w), static_cast<float>(area_height(h))},
                text, {0.0f, 0.0f, 0.5f, 1.0f}, font_size(h));
}

ENGINE_REGISTER_COMPONENT(FPSDisplay1, t) { t.field("deltaTime", &FPSDisplay1::deltaTime); }

}  // namespace loadspot
