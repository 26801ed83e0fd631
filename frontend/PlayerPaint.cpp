/*
 * Gives the body its own copy of its first material in the stored paint, once, on creation.
 */
#include "frontend/PlayerPaint.h"

#include <memory>

#include "frontend/PaintChooser.h"

namespace loadspot {

void PlayerPaint::on_create() {
  engine::MeshRenderer* r = body.get();
  if (!r || r->materials.empty() || !r->materials[0]) return;
  std::optional<glm::vec3> paint = PaintChooser::stored_paint();
  if (!paint) return;
  auto own = std::make_shared<engine::Material>(r->materials[0]->name() + " (player paint)");
  own->copy_properties_from(*r->materials[0]);
  // Only red, green and blue come from the paint; the material keeps its own alpha.
  own->color = glm::vec4(*paint, r->materials[0]->color.a);
  r->materials[0] = own;
}

ENGINE_REGISTER_COMPONENT(PlayerPaint, t) { t.field("body", &PlayerPaint::body); }

}  // namespace loadspot
