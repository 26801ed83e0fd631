#pragma once
// What is drawn: shared materials, mesh renderers with material lists, cameras and lights.
// The engine keeps the model; the desktop renderer draws it.

#include <memory>
#include <string>
#include <vector>

#include <glm/vec4.hpp>

#include "platform/engine/component.h"
#include "platform/engine/reflection.h"

namespace engine {

// A material shared by every renderer that lists it: changing it changes them all.
class Material {
 public:
  explicit Material(std::string name) : name_(std::move(name)) {}
  const std::string& name() const { return name_; }
  glm::vec4 color{1.0f};
  std::string texture;      // file under assets/textures, or empty
  glm::vec4 emission{0.0f};
  float shininess = 0.2f;
  // Takes every property of `other` (its name stays).
  void copy_properties_from(const Material& other);

 private:
  std::string name_;
};

using MaterialRef = std::shared_ptr<Material>;

template <>
struct Codec<MaterialRef> {
  static std::string describe() { return "a material"; }
  static void from_json(const nlohmann::json& j, MaterialRef& out, LoadContext& ctx) {
    if (j.is_null()) {
      out.reset();
      return;
    }
    if (!j.is_string()) throw FieldError("expected a material name, found " + json_kind(j));
    out = ctx.resolve_material(j.get<std::string>());
  }
  static Value to_value(const MaterialRef& v) { return v ? Value::text(v->name()) : Value::none(); }
  static std::string from_value(const Value& v, MaterialRef& out);
};

// Built-in meshes: "box", "cylinder", "sphere", "plane", "wedge", "capsule", "wheel",
// "car_body", "bike_body" (unit sized, shaped by the object's scale); or a model, "NAME.glb" from
// assets/models (material k colours the model's submesh k).
class MeshRenderer : public Component {
  ENGINE_COMPONENT(MeshRenderer)
 public:
  std::string mesh = "box";
  std::vector<MaterialRef> materials;
  bool cast_shadow = true;
};

class Camera : public Component {
  ENGINE_COMPONENT(Camera)
 public:
  float field_of_view = 60.0f;  // vertical, degrees
  float near_plane = 0.1f;
  float far_plane = 1000.0f;
  glm::vec3 background{0.53f, 0.74f, 0.92f};  // the sky at the horizon, and the haze
  glm::vec3 sky_top{0.26f, 0.47f, 0.82f};      // the sky overhead
  int depth = 0;  // the enabled camera of the highest depth draws
  // The camera that draws now: enabled, active, highest depth (the latest created on a tie).
  static Camera* current();
};

class Light : public Component {
  ENGINE_COMPONENT(Light)
 public:
  glm::vec3 color{1.0f, 0.97f, 0.9f};
  float intensity = 1.0f;
  float ambient = 0.35f;
};

}  // namespace engine
