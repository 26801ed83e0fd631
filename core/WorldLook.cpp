/*
 * Writes one level object's look over the scene whenever that object is enabled. It sets the
 * cameras and lights first, then the scenery colours, then the lamps, and checks that each group
 * of parallel lists has matching lengths before using it. Nothing here restores the earlier
 * values, so the look stays until something else overwrites it, such as the next WorldLook to be
 * enabled.
 */
#include "core/WorldLook.h"

#include <algorithm>
#include <set>

#include "platform/engine/render.h"
#include "platform/engine/walk.h"

namespace loadspot {

void WorldLook::on_enable() { apply(); }

void WorldLook::apply() {
  // Every camera and light the walk reaches gets the same values, so a second light would take the
  // sun's settings too.
  engine::walk_objects(engine::Walk::all, [&](engine::Object& o) {
    if (auto* cam = o.get_component<engine::Camera>()) {
      cam->background = sky;
      cam->sky_top = sky_top;
    }
    if (auto* light = o.get_component<engine::Light>()) {
      light->color = sun_color;
      light->intensity = sun_intensity;
      light->ambient = ambient;
    }
  });
  // The lists are paired by index, so unequal lengths would read past the end of one. The sky and
  // light are already set by now; returning here leaves both the scenery and the lamps alone.
  if (materials.size() != colors.size()) {
    engine::log().warning("object " + object().path() + ": WorldLook: " + std::to_string(materials.size()) +
                          " materials but " + std::to_string(colors.size()) + " colours; the materials are left as they are");
    return;
  }
  auto& library = engine::runtime().scenes().materials();
  // Shared by both loops and by all WorldLook objects, so a missing material name is warned about
  // once, not at every level change.
  static std::set<std::string> reported;
  for (std::size_t k = 0; k < materials.size(); ++k) {
    if (auto m = library.find(materials[k])) {
      m->color = glm::vec4(colors[k], m->color.a);
    } else if (reported.insert(materials[k]).second) {
      engine::log().warning("object " + object().path() + ": WorldLook: no material \"" + materials[k] + "\"");
    }
  }
  if (lamp_materials.size() != lamp_emissions.size() || lamp_materials.size() != lamp_alphas.size()) {
    engine::log().warning("object " + object().path() + ": WorldLook: " + std::to_string(lamp_materials.size()) +
                          " lamp materials but " + std::to_string(lamp_emissions.size()) + " emissions and " +
                          std::to_string(lamp_alphas.size()) + " alphas; the lamps are left as they are");
    return;
  }
  for (std::size_t k = 0; k < lamp_materials.size(); ++k) {
    if (auto m = library.find(lamp_materials[k])) {
      m->emission = glm::vec4(lamp_emissions[k], m->emission.a);
      // Only the alpha changes here, so a material listed in both groups keeps its colour from the
      // first loop. An alpha of 1.4 is stored as 1.0.
      m->color.a = std::clamp(lamp_alphas[k], 0.0f, 1.0f);
    } else if (reported.insert(lamp_materials[k]).second) {
      engine::log().warning("object " + object().path() + ": WorldLook: no material \"" + lamp_materials[k] + "\"");
    }
  }
}

ENGINE_REGISTER_COMPONENT(WorldLook, t) {
  t.field("theme", &WorldLook::theme)
      .field("sky", &WorldLook::sky)
      .field("sky_top", &WorldLook::sky_top)
      .field("sun_color", &WorldLook::sun_color)
      .field("sun_intensity", &WorldLook::sun_intensity)
      .field("ambient", &WorldLook::ambient)
      .field("materials", &WorldLook::materials)
      .field("colors", &WorldLook::colors)
      .field("lamp_materials", &WorldLook::lamp_materials)
      .field("lamp_emissions", &WorldLook::lamp_emissions)
      .field("lamp_alphas", &WorldLook::lamp_alphas)
      .op("apply", &WorldLook::apply);
}

}  // namespace loadspot
