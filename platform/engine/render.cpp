/*
 * Gives materials, mesh renderers, cameras and lights their link to the rest of the engine.
 * Script-side values turn into shared material references by name lookup in the scene manager's
 * materials, the drawing camera is searched afresh on each call, and the registrations bind field
 * names to members.
 */
#include "platform/engine/render.h"

#include "platform/engine/runtime.h"

namespace engine {

// Copies member by member, so a property added to Material needs a line here too.
void Material::copy_properties_from(const Material& other) {
  color = other.color;
  texture = other.texture;
  emission = other.emission;
  shininess = other.shininess;
}

// An empty result means success; on an error `out` keeps its previous material.
std::string Codec<MaterialRef>::from_value(const Value& v, MaterialRef& out) {
  if (v.kind == Value::Kind::none) {
    out.reset();
    return {};
  }
  if (v.kind != Value::Kind::text) return "expected a material name, found " + v.describe();
  auto m = runtime().scenes().materials().find(v.s);
  if (!m) return "no material \"" + v.s + "\"";
  out = m;
  return {};
}

Camera* Camera::current() {
  Camera* best = nullptr;
  // Scenes hold a few cameras; walking the active objects is cheap enough once a frame.
  for (Object* root : runtime().scenes().roots()) {
    std::vector<Object*> stack{root};
    while (!stack.empty()) {
      Object* o = stack.back();
      stack.pop_back();
      // Skips the whole subtree, as children are pushed only further down.
      if (!o->active_in_scene()) continue;
      for (const auto& c : o->components()) {
        auto* cam = dynamic_cast<Camera*>(c.get());
        // The `!best` test lets a first camera of negative depth, say -1, be chosen.
        if (cam && cam->enabled() && (!best || cam->depth >= best->depth)) best = cam;
      }
      for (const auto& ch : o->children()) stack.push_back(ch.get());
    }
  }
  // Null when no active object has an enabled camera.
  return best;
}

ENGINE_REGISTER_COMPONENT(MeshRenderer, t) {
  t.role("renderer")
      .field("mesh", &MeshRenderer::mesh)
      .field("materials", &MeshRenderer::materials)
      .field("cast_shadow", &MeshRenderer::cast_shadow);
}

ENGINE_REGISTER_COMPONENT(Camera, t) {
  t.role("camera")
      .field("field_of_view", &Camera::field_of_view)
      .field("near_plane", &Camera::near_plane)
      .field("far_plane", &Camera::far_plane)
      .field("background", &Camera::background)
      .field("sky_top", &Camera::sky_top)
      .field("depth", &Camera::depth);
}

ENGINE_REGISTER_COMPONENT(Light, t) {
  t.field("color", &Light::color).field("intensity", &Light::intensity).field("ambient", &Light::ambient);
}

}  // namespace engine
