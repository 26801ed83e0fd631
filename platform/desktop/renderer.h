#pragma once
// The 3D view on OpenGL 3.3 core: every active mesh renderer seen by the current camera, lit by
// the first active light (a directional light along its object's forward axis, with ambient),
// soft blob shadows under the objects that cast them, the camera's background as the sky, and a
// light haze towards it in the distance.
//
// Blob shadows: a caster (cast_shadow, footprint under 12 m) gets a soft dark patch on the first
// surface straight below its centre, tilted with that surface. Surfaces of the caster's own rigid
// body (its nearest object, up from it, with a RigidBody) do not receive its shadow.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <glm/mat4x4.hpp>

#include "platform/desktop/gl.h"
#include "platform/desktop/meshes.h"
#include "platform/desktop/textures.h"

namespace engine {
class MeshRenderer;
class Object;
}  // namespace engine

namespace desktop {

class Renderer {
 public:
  struct Stats {
    int objects = 0;  // mesh renderers drawn
    int culled = 0;   // outside the view
    int shadows = 0;  // blob shadows drawn
  };

  explicit Renderer(TextureCache& textures) : textures_(textures) {}
  bool init(std::string& error);
  void release();
  // Clears to the sky and draws the view into the bound framebuffer of `size` pixels.
  void draw(glm::ivec2 size);
  const Stats& stats() const { return stats_; }

 private:
  struct GpuMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    const MeshData* data = nullptr;
  };
  struct Item {
    const engine::MeshRenderer* renderer;
    const GpuMesh* mesh;
    glm::mat4 world;
    glm::vec3 lo, hi;  // world bounds
    const engine::Object* body;  // rigid body root, or nullptr
    const engine::Object* object;
    float depth = 0.0f;
    bool transparent = false;
  };
  const GpuMesh* mesh(const engine::MeshRenderer& r);
  void collect(glm::mat4 view_proj);
  void draw_item(const Item& item);
  void draw_shadows(const glm::mat4& view_proj);

  TextureCache& textures_;
  GLuint program_ = 0, shadow_program_ = 0;
  GLuint shadow_vao_ = 0, shadow_vbo_ = 0;
  std::map<std::string, GpuMesh, std::less<>> meshes_;
  std::vector<Item> items_;
  Stats stats_;
  struct Uniforms {
    GLint model, view_proj, normal_matrix, color, emission, shininess, tex, light_dir,
        light_color, ambient, sky, camera, fog;
  } u_{};
  GLint shadow_view_proj_ = -1;
};

}  // namespace desktop
