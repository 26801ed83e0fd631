#pragma once
// The 3D view on OpenGL 3.3 core: every active mesh renderer seen by the current camera, lit by
// the first active light (a directional light along its object's forward axis, with ambient),
// soft blob shadows under the objects that cast them, the camera's background as the sky, and a
// light haze towards it in the distance.
//
// Blob shadows: a caster (cast_shadow, footprint under 12 m) gets a soft dark patch on the first
// surface straight below its centre, tilted with that surface. Surfaces of the caster's own rigid
// body (its nearest object, up from it, with a RigidBody) do not receive its shadow.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <glm/mat4x4.hpp>

#include "platform/desktop/gl.h"
#include "platform/desktop/meshes.h"
#include "platform/desktop/shadow_map.h"
#include "platform/desktop/sky.h"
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
  // Drawing the view in two halves: prepare() works out on the CPU what the view of `size`
  // pixels shows and says whether it differs from what render() drew last; render() clears to
  // the sky and draws it into the bound framebuffer (again, into another, if called again).
  bool prepare(glm::ivec2 size);
  void render();
  // Compiles one more shading program not used yet; false when there is none left. For frames
  // with time to spare, so that a scene's first 3D frame does not wait for the compiler.
  bool warm_up();
  const Stats& stats() const { return stats_; }
  // The sun's shadows: 0 none from the sun (the blob shadows under the vehicles, the cheapest),
  // 1 low (a small shadow map, one tap), 2 high (a bigger map, soft edges from four taps; the
  // default). Below 0 is taken as 0, above 2 as 2. Takes effect from the next prepare().
  void set_shadow_quality(int quality);
  int shadow_quality() const { return static_cast<int>(shadow_map_.quality()); }
  // Materials less shiny than this draw without a highlight (0: every shiny material has one).
  // A dull highlight on the ground or a wall is faint, and on a software renderer it costs as
  // much a pixel as a bright one.
  void set_min_highlight(float shininess);
  float min_highlight() const { return min_highlight_; }
  // On a software renderer the shadow map is finished before the view that reads it is
  // begun: left to the driver, the first draw that reads it splits the view's drawing in two,
  // which costs more than the wait. A graphics card keeps both queued.
  void set_finish_shadow_map(bool finish) { finish_shadow_map_ = finish; }

 private:
  struct GpuMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    const MeshData* data = nullptr;
    bool flat = false;  // every triangle's normals the same
    bool tinted = false;  // some vertex's colour is not white
  };
  // One submesh's draw call with its material resolved.
  struct Draw {
    uint32_t first, count;
    glm::vec4 color;
    glm::vec3 emission;
    float shininess;
    GLuint texture;  // 0: plain colour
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
    bool receives = false;  // the sun's shadows fall on it (the ground, roads, floors)
    std::size_t draw_first = 0, draw_count = 0;  // into draws_
  };
  // The shading program in its variants (see the shader), compiled when first used.
  struct Program {
    GLuint id = 0;
    bool failed = false;
    GLint model = -1, view_proj = -1, normal_matrix = -1, color = -1, emission = -1,
          highlight_power = -1, highlight_color = -1, tex = -1, to_light = -1, light_color = -1,
          ambient_down = -1, ambient_up = -1, sky = -1, camera = -1, fog_k = -1,
          shadow_map = -1, shadow_matrix = -1, shadow_texel = -1;
  };
  static constexpr int textured_bit = 1, specular_bit = 2, smooth_bit = 4, shadow_bit = 8, tinted_bit = 16;
  const Program* program(int variant, std::string& error);
  bool shadow_ready();
  const GpuMesh* mesh(const engine::MeshRenderer& r);
  void collect();
  void resolve(Item& item);
  void draw_item(const Item& item);
  bool use_program(int variant);
  void compute_shadows();
  void draw_shadows();
  void fit_shadow_map(const engine::Object& camera);
  void draw_shadow_map();

  TextureCache& textures_;
  SkyPass sky_;
  SkyPass::Look sky_look_;
  Program programs_[32];
  ShadowMap shadow_map_;
  bool map_shadows_ = false;  // the prepared view draws the sun's shadow map
  bool finish_shadow_map_ = false;
  float min_highlight_ = 0.0f;
  glm::vec3 map_centre_{0.0f};
  std::vector<const Item*> map_casters_;
  std::vector<uint32_t> map_signature_, drawn_map_signature_;
  int current_program_ = -1;
  GLuint shadow_program_ = 0;
  bool shadow_failed_ = false;
  int warm_up_next_ = 0;
  GLuint shadow_vao_ = 0, shadow_vbo_ = 0;
  GLsizeiptr shadow_vbo_bytes_ = 0;
  std::map<std::string, GpuMesh, std::less<>> meshes_;
  std::vector<Item> items_;
  std::vector<Draw> draws_;
  std::vector<const Item*> opaque_, transparent_;
  std::vector<float> shadow_verts_;
  Stats stats_;
  GLint shadow_view_proj_ = -1;

  // What the prepared view shows, and what render() drew last: equal means the picture in the
  // buffer is still right. The shadows are worked out again only when some item moved.
  struct View {
    bool camera = false;
    glm::ivec2 size{0};
    glm::mat4 view_proj{1.0f};
    glm::vec3 eye{0.0f}, sky{0.0f}, light_dir{0.0f}, light_color{0.0f};
    float ambient = 0.0f, fog = 0.0f;
  } view_;
  std::vector<uint32_t> signature_, drawn_signature_;
  std::vector<uint32_t> geometry_, shadow_geometry_;
  bool drawn_ = false;
  bool prepared_ = false;  // signature_ is the prepared view's, not yet drawn
};

}  // namespace desktop
