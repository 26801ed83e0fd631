#include "frontend/GraphicsSetting.h"

#include <string>

namespace loadspot {

void GraphicsSetting::show() {
  engine::Text* t = Caption.get();
  if (!t) return;
  const engine::GraphicsSettings& g = engine::graphics();
  const std::string caption = std::string("GRAPHICS: ") + (g.stored() ? engine::word_of(g.level()) : "AUTO");
  if (caption == shown_ && t->text == caption) return;
  shown_ = caption;
  t->text = caption;
}

void GraphicsSetting::on_enable() { show(); }

// The default may be chosen while the panel is open.
void GraphicsSetting::on_frame() { show(); }

void GraphicsSetting::Toggle() {
  engine::GraphicsSettings& g = engine::graphics();
  // The automatic choice draws at HIGH while it measures: the next is LOW.
  g.set_level(engine::next_graphics_level(g.level()));
  show();
}

ENGINE_REGISTER_COMPONENT(GraphicsSetting, t) {
  t.field("Caption", &GraphicsSetting::Caption).op("Toggle", &GraphicsSetting::Toggle);
}

}  // namespace loadspot
