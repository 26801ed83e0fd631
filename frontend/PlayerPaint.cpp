/*
 * Gives the body its own copy of its first material, then lays the stored paint and skin over it;
 * a missing body, material or choice leaves it alone.
 */
#include "frontend/PlayerPaint.h"

#include <memory>

#include "frontend/Garage.h"
#include "frontend/PaintChooser.h"

namespace loadspot {

void PlayerPaint::on_create() {
  engine::MeshRenderer* r = body.get();
  if (!r || r->materials.empty() || !r->materials[0]) return;
  std::optional<glm::vec3> paint = PaintChooser::stored_paint();
  const Garage::Item* skin = nullptr;
  if (engine::runtime().prefs().has(Garage::SkinKey) &&
      !engine::runtime().prefs().get_text(Garage::SkinKey, "").empty())
    skin = Garage::stored_skin();
  if (!paint && !skin) return;
  auto own = std::make_shared<engine::Material>(r->materials[0]->name() + " (player paint)");
  own->copy_properties_from(*r->materials[0]);
  if (paint) own->color = glm::vec4(*paint, r->materials[0]->color.a);
  if (skin) {
    own->shininess = skin->shininess;
    // Taken from the copy's colour after the paint is set, so the glow has the new paint's hue.
    own->emission = glm::vec4(glm::vec3(own->color) * skin->glow, 0.0f);
  }
  r->materials[0] = own;
}

ENGINE_REGISTER_COMPONENT(PlayerPaint, t) { t.field("body", &PlayerPaint::body); }

}  // namespace loadspot
