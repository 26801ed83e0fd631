#include "platform/desktop/renderer.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/desktop/assets.h"
#include "platform/desktop/gltf_mesh.h"
#include "platform/engine/physics/collider.h"
#include "platform/engine/render.h"
#include "platform/engine/runtime.h"

namespace desktop {

namespace {

// The shading program. Its variants leave out what a draw does not need (llvmpipe runs every
// instruction for every pixel, so an unused texture or highlight costs as much as a used one):
//   TEXTURED  the material has a texture (without it, the white texture was read)
//   SPECULAR  the material has a highlight (shininess above 0)
//   SMOOTH    the mesh has smooth normals. A flat-faced mesh (every triangle's three normals the
//             same) has one normal a triangle, so its light from the sun and the sky is the same
//             all over the triangle: worked out once a vertex for either side of the face and
//             handed on unchanged ("flat", not interpolated), the pixel only picks its side's;
//             without a texture, the lit colour itself is worked out a vertex.
// The rest is the same light worked out with fewer operations a pixel: the hemisphere
// ambient's two colours, the highlight's power and colour and the fog's factor come in from the
// CPU; the way to the eye is interpolated (it is linear across a triangle, as the position
// is), its squared length serves the fog and the highlight; the highlight's power x^e is taken
// as exp(e (x - 1)), which equals it at the highlight's centre and stays within 1/255 of it
// everywhere it shows.
//   SHADOW    the surface receives the sun's shadows (the ground, roads, floors): its point in
//             the shadow map's space comes from the vertex, and the sunlight (and its highlight)
//             is weighed by the map's comparison, one tap or SHADOW_TAPS 4 round the point.
//   TINTED    the mesh has vertex colours (a model's baked occlusion, a ground's tones): they
//             multiply the light, the sky's and the ground's ambient fully, the sun's by half (a
//             crease lets in less sky, but the sun reaches into it where the shadows say so). A
//             flat face works that out a vertex as the share of its lit colour that is left, so a
//             pixel pays one more varying and a multiply. The colour's alpha multiplies the
//             material's (a mark on the ground that fades out).
const char* mesh_vertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
#ifdef TINTED
layout(location = 3) in vec4 a_color;
#endif
uniform mat4 u_model;
uniform mat4 u_view_proj;
uniform mat3 u_normal_matrix;
uniform vec3 u_camera;
out vec3 v_eye;  // from the surface to the eye
out vec2 v_uv;
#ifdef TINTED
out vec4 v_tint;  // the vertex colour, or (flat faces) the share of the lit colour it leaves
#endif
#ifdef SHADOW
uniform mat4 u_shadow_matrix;
out vec3 v_shadow;
#endif
#ifdef SMOOTH
out vec3 v_normal;
#else
uniform vec3 u_to_light;
uniform vec3 u_light_color;  // colour times intensity
uniform vec3 u_ambient_down, u_ambient_up;  // hemisphere ambient: faces turned down, up
#ifndef TEXTURED
uniform vec4 u_color;
uniform vec3 u_emission;
#endif
flat out vec3 v_normal;
flat out vec3 v_lit_front, v_lit_back;  // ambient and sunlight on the face's front, its back
flat out float v_facing_light;  // the front's cosine to the light
#ifdef SHADOW
flat out vec3 v_shade_front, v_shade_back;  // the same in the sun's shadow: ambient alone
#endif
#endif
void main() {
  vec4 world = u_model * vec4(a_position, 1.0);
  v_eye = u_camera - world.xyz;
#ifdef SHADOW
  v_shadow = (u_shadow_matrix * world).xyz;
  v_shadow.z = min(v_shadow.z, 1.0);
#endif
#ifdef SMOOTH
  v_normal = u_normal_matrix * a_normal;
#ifdef TINTED
  v_tint = a_color;
#endif
#else
  vec3 n = normalize(u_normal_matrix * a_normal);
  v_normal = n;
  float c = dot(n, u_to_light);
  v_facing_light = c;
  vec3 ambient = mix(u_ambient_down, u_ambient_up, 0.5 + 0.5 * n.y), direct = u_light_color * max(c, 0.0);
#ifdef TINTED
  vec3 tinted = ambient * a_color.rgb + direct * (0.5 + 0.5 * a_color.rgb);
#ifdef TEXTURED
  v_tint = vec4((tinted + 1e-4) / (ambient + direct + 1e-4), a_color.a);
#else
  v_tint = vec4((u_color.rgb * tinted + u_emission + 1e-4) / (u_color.rgb * (ambient + direct) + u_emission + 1e-4),
                a_color.a);
#endif
#endif
  v_lit_front = ambient + direct;
  v_lit_back = mix(u_ambient_down, u_ambient_up, 0.5 - 0.5 * n.y) + u_light_color * max(-c, 0.0);
#ifdef SHADOW
  v_shade_front = mix(u_ambient_down, u_ambient_up, 0.5 + 0.5 * n.y);
  v_shade_back = mix(u_ambient_down, u_ambient_up, 0.5 - 0.5 * n.y);
#endif
#ifndef TEXTURED
  v_lit_front = u_color.rgb * v_lit_front + u_emission;
  v_lit_back = u_color.rgb * v_lit_back + u_emission;
#ifdef SHADOW
  v_shade_front = u_color.rgb * v_shade_front + u_emission;
  v_shade_back = u_color.rgb * v_shade_back + u_emission;
#endif
#endif
#endif
  v_uv = a_uv;
  gl_Position = u_view_proj * world;
}
)";

const char* mesh_fragment = R"(
in vec3 v_eye;
in vec2 v_uv;
#ifdef TINTED
in vec4 v_tint;
#else
const vec4 v_tint = vec4(1.0);
#endif
#ifdef SMOOTH
in vec3 v_normal;
uniform vec3 u_light_color;
uniform vec3 u_ambient_down, u_ambient_up;
#else
flat in vec3 v_normal;
flat in vec3 v_lit_front, v_lit_back;
flat in float v_facing_light;
#ifdef SHADOW
flat in vec3 v_shade_front, v_shade_back;
#endif
#endif
#ifdef SHADOW
in vec3 v_shadow;
uniform highp sampler2DShadow u_shadow_map;
uniform vec2 u_shadow_texel;  // one texel of the map, in its texture space
#endif
uniform vec4 u_color;
uniform vec3 u_emission;
uniform float u_highlight_power;  // the highlight's exponent, in powers of two
uniform vec3 u_highlight_color;   // the highlight's colour at its centre
uniform sampler2D u_tex;
uniform vec3 u_to_light;     // against the way the light travels
uniform vec3 u_sky;
uniform float u_fog_k;  // minus the fog's density squared, in powers of two
out vec4 frag;
void main() {
#ifdef SHADOW
#if SHADOW_TAPS == 4
  float sun = 0.25 * (texture(u_shadow_map, v_shadow + vec3(-u_shadow_texel.x, -u_shadow_texel.y, 0.0)) +
                      texture(u_shadow_map, v_shadow + vec3(u_shadow_texel.x, -u_shadow_texel.y, 0.0)) +
                      texture(u_shadow_map, v_shadow + vec3(-u_shadow_texel.x, u_shadow_texel.y, 0.0)) +
                      texture(u_shadow_map, v_shadow + vec3(u_shadow_texel.x, u_shadow_texel.y, 0.0)));
#else
  float sun = texture(u_shadow_map, v_shadow);
#endif
#else
  const float sun = 1.0;
#endif
#ifdef SMOOTH
  vec3 n = normalize(v_normal);
  if (!gl_FrontFacing) n = -n;
  float facing_light = dot(n, u_to_light);
  // Hemisphere ambient: faces turned up see the sky, faces turned down the ground.
#ifdef TINTED
  vec3 lit = mix(u_ambient_down, u_ambient_up, 0.5 + 0.5 * n.y) * v_tint.rgb +
             u_light_color * (max(facing_light, 0.0) * sun) * (0.5 + 0.5 * v_tint.rgb);
#else
  vec3 lit = mix(u_ambient_down, u_ambient_up, 0.5 + 0.5 * n.y) + u_light_color * (max(facing_light, 0.0) * sun);
#endif
#else
  vec3 n = gl_FrontFacing ? v_normal : -v_normal;
  vec3 lit = gl_FrontFacing ? v_lit_front : v_lit_back;
#ifdef SHADOW
  lit = mix(gl_FrontFacing ? v_shade_front : v_shade_back, lit, sun);
#endif
#ifdef TINTED
  lit *= v_tint.rgb;
#endif
  float facing_light = gl_FrontFacing ? v_facing_light : -v_facing_light;
#endif
#ifdef TEXTURED
  vec4 base = u_color * texture(u_tex, v_uv);
#else
  vec4 base = u_color;
#endif
#if defined(SMOOTH) || defined(TEXTURED)
  vec3 color = base.rgb * lit + u_emission;
#else
  vec3 color = lit;
#endif
  float dd = dot(v_eye, v_eye);
#ifdef SPECULAR
  vec3 halfway = normalize(u_to_light + v_eye * inversesqrt(dd));
  float specular = facing_light > 0.0 ? exp2(u_highlight_power * (max(dot(n, halfway), 0.0) - 1.0)) : 0.0;
  color += u_highlight_color * (specular * sun);
#endif
  color = mix(color, u_sky, 1.0 - exp2(dd * u_fog_k));
#ifdef TINTED
  frag = vec4(color, base.a * v_tint.a);
#else
  frag = vec4(color, base.a);
#endif
}
)";

// The positions arrive in world space from compute_shadows(), so there is no model matrix here.
const char* shadow_vertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_blob;  // x, y from -1 to 1 across the blob; z its strength
uniform mat4 u_view_proj;
out vec3 v_blob;
void main() {
  v_blob = a_blob;
  gl_Position = u_view_proj * vec4(a_position, 1.0);
}
)";

// The blob keeps full strength out to radius 0.25 and fades to nothing at radius 1. The quad's
// corners lie at about 1.41, so its square outline does not show.
const char* shadow_fragment = R"(
in vec3 v_blob;
out vec4 frag;
void main() {
  float r = length(v_blob.xy);
  float a = v_blob.z * (1.0 - smoothstep(0.25, 1.0, r));
  frag = vec4(0.02, 0.02, 0.05, a);
}
)";

// Read from right to left: scale, then rotation, then translation. Multiplying by the parent's
// world matrix on the left gives the object's own world matrix.
glm::mat4 local_matrix(const engine::Object& o) {
  return glm::translate(glm::mat4(1.0f), o.local_position()) * glm::mat4_cast(o.local_rotation()) *
         glm::scale(glm::mat4(1.0f), o.local_scale());
}

// Moves the box's centre and adds up the absolute matrix entries times the half extents, which
// avoids transforming eight corners and also works for negative scales. A unit cube turned 45
// degrees about y gets a half extent of 0.707 in x and z instead of 0.5, so the result encloses
// the turned box but may be looser than the mesh.
void world_bounds(const glm::mat4& m, glm::vec3 lo, glm::vec3 hi, glm::vec3& out_lo,
                  glm::vec3& out_hi) {
  glm::vec3 centre = glm::vec3(m * glm::vec4((lo + hi) * 0.5f, 1.0f));
  glm::vec3 half = (hi - lo) * 0.5f;
  glm::vec3 extent{0.0f};
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col) extent[row] += std::abs(m[col][row]) * half[col];
  out_lo = centre - extent;
  out_hi = centre + extent;
}

// True only when all eight corners lie beyond the same clip plane. A box that misses the view
// without meeting that condition is kept, which costs a draw but loses nothing visible.
bool outside_view(const glm::mat4& mvp, glm::vec3 lo, glm::vec3 hi) {
  int out[6] = {0, 0, 0, 0, 0, 0};
  for (int k = 0; k < 8; ++k) {
    glm::vec4 p = mvp * glm::vec4(k & 1 ? hi.x : lo.x, k & 2 ? hi.y : lo.y, k & 4 ? hi.z : lo.z, 1);
    // Comparing with w before any division keeps the test valid for corners behind the eye, where
    // w is negative and dividing would flip the signs.
    out[0] += p.x < -p.w;
    out[1] += p.x > p.w;
    out[2] += p.y < -p.w;
    out[3] += p.y > p.w;
    out[4] += p.z < -p.w;
    out[5] += p.z > p.w;
  }
  for (int v : out)
    if (v == 8) return true;
  return false;
}

// Our forward is +Z; OpenGL's eye looks down -Z.
const glm::mat4 flip_z = glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f));

}  // namespace

bool Renderer::init(std::string& error) {
  // The programs are compiled when first drawn with, or by warm_up() in frames with time to
  // spare: compiling is what llvmpipe spends most of its start on (tens of ms a program), and
  // the first scene may draw no 3D at all.
  (void)error;
  warm_up_next_ = 0;
  gl::GenVertexArrays(1, &shadow_vao_);
  gl::GenBuffers(1, &shadow_vbo_);
  gl::BindVertexArray(shadow_vao_);
  gl::BindBuffer(GL_ARRAY_BUFFER, shadow_vbo_);
  // Six floats per vertex: the position, then the blob coordinates and strength, in the order
  // compute_shadows() writes them. The buffer has to be bound already, because each attribute
  // records the buffer bound at the time of the call.
  gl::EnableVertexAttribArray(0);
  gl::VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
  gl::EnableVertexAttribArray(1);
  gl::VertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float),
                          reinterpret_cast<void*>(3 * sizeof(float)));
  gl::BindVertexArray(0);
  return true;
}

// A failure is remembered, so compiling is tried and warned about once until release() clears the
// flag.
bool Renderer::shadow_ready() {
  if (shadow_program_) return true;
  if (shadow_failed_) return false;
  std::string error;
  shadow_program_ = gl::make_program(shadow_vertex, shadow_fragment, error);
  if (!shadow_program_) {
    shadow_failed_ = true;
    warn_once("the blob shadow program does not compile (" + error + "); no blob shadows");
    return false;
  }
  shadow_view_proj_ = gl::GetUniformLocation(shadow_program_, "u_view_proj");
  return true;
}

bool Renderer::warm_up() {
  // The shadows first, then the variants most scenes use: flat and smooth meshes with a
  // highlight, with and without a texture; the rest last.
  static constexpr int order[] = {specular_bit,
                                  specular_bit | smooth_bit,
                                  specular_bit | textured_bit,
                                  0,
                                  smooth_bit,
                                  textured_bit,
                                  specular_bit | smooth_bit | textured_bit,
                                  smooth_bit | textured_bit,
                                  textured_bit | shadow_bit,
                                  specular_bit | textured_bit | shadow_bit,
                                  shadow_bit,
                                  specular_bit | shadow_bit,
                                  // the models with baked occlusion, the grass field, the marks
                                  tinted_bit | specular_bit,
                                  tinted_bit | specular_bit | smooth_bit,
                                  tinted_bit | specular_bit | shadow_bit,
                                  tinted_bit};
  constexpr int steps = 1 + static_cast<int>(std::size(order));
  if (sky_.warm_up()) return true;
  while (warm_up_next_ < steps) {
    int step = warm_up_next_++;
    if (step == 0) {
      if (!shadow_program_ && !shadow_failed_) return shadow_ready(), true;
      continue;
    }
    int variant = order[step - 1];
    if ((variant & shadow_bit) && !shadow_map_.enabled()) continue;
    if (programs_[variant].id || programs_[variant].failed) continue;
    std::string error;
    if (!program(variant, error))
      warn_once("a shading program does not compile (" + error + "); its draws are left out");
    return true;
  }
  return false;
}

const Renderer::Program* Renderer::program(int variant, std::string& error) {
  Program& p = programs_[variant];
  if (p.id) return &p;
  if (p.failed) return nullptr;
  std::string defines = std::string(variant & textured_bit ? "#define TEXTURED\n" : "") +
                        (variant & specular_bit ? "#define SPECULAR\n" : "") +
                        (variant & smooth_bit ? "#define SMOOTH\n" : "") +
                        (variant & tinted_bit ? "#define TINTED\n" : "") +
                        (variant & shadow_bit ? "#define SHADOW\n#define SHADOW_TAPS " +
                                                    std::to_string(shadow_map_.taps()) + "\n"
                                              : "");
  p.id = gl::make_program((defines + mesh_vertex).c_str(), (defines + mesh_fragment).c_str(), error);
  if (!p.id) {
    p.failed = true;
    return nullptr;
  }
  auto at = [&](const char* n) { return gl::GetUniformLocation(p.id, n); };
  p.model = at("u_model");
  p.view_proj = at("u_view_proj");
  p.normal_matrix = at("u_normal_matrix");
  p.color = at("u_color");
  p.emission = at("u_emission");
  p.highlight_power = at("u_highlight_power");
  p.highlight_color = at("u_highlight_color");
  p.tex = at("u_tex");
  p.to_light = at("u_to_light");
  p.light_color = at("u_light_color");
  p.ambient_down = at("u_ambient_down");
  p.ambient_up = at("u_ambient_up");
  p.sky = at("u_sky");
  p.camera = at("u_camera");
  p.fog_k = at("u_fog_k");
  p.shadow_map = at("u_shadow_map");
  p.shadow_matrix = at("u_shadow_matrix");
  p.shadow_texel = at("u_shadow_texel");
  return &p;
}

void Renderer::release() {
  sky_.release();
  for (auto& [name, m] : meshes_) {
    if (m.vao) gl::DeleteVertexArrays(1, &m.vao);
    if (m.vbo) gl::DeleteBuffers(1, &m.vbo);
    if (m.ibo) gl::DeleteBuffers(1, &m.ibo);
  }
  meshes_.clear();
  if (shadow_vao_) gl::DeleteVertexArrays(1, &shadow_vao_);
  if (shadow_vbo_) gl::DeleteBuffers(1, &shadow_vbo_);
  for (Program& p : programs_) {
    if (p.id) gl::DeleteProgram(p.id);
    p = {};
  }
  if (shadow_program_) gl::DeleteProgram(shadow_program_);
  shadow_vao_ = shadow_vbo_ = shadow_program_ = 0;
  shadow_failed_ = false;
  shadow_map_.release();
  map_signature_.clear();
  drawn_map_signature_.clear();
  warm_up_next_ = 0;
  shadow_vbo_bytes_ = 0;
  items_.clear();
  opaque_.clear();
  transparent_.clear();
  signature_.clear();
  drawn_signature_.clear();
  geometry_.clear();
  shadow_geometry_.clear();
  drawn_ = false;
}

const Renderer::GpuMesh* Renderer::mesh(const engine::MeshRenderer& r) {
  auto it = meshes_.find(r.mesh);
  if (it != meshes_.end()) return it->second.data ? &it->second : nullptr;
  GpuMesh g;
  g.data = builtin_mesh(r.mesh);
  if (!g.data && is_model_name(r.mesh)) {
    std::string why;
    g.data = model_mesh(r.mesh, why);
    if (!g.data) {
      warn_once("object " + r.object().path() + ": MeshRenderer: " + why + "; not drawn");
      return nullptr;
    }
  }
  if (!g.data) {
    warn_once("object " + r.object().path() + ": MeshRenderer: unknown mesh \"" + r.mesh +
              "\" (built in: " + builtin_mesh_list() + "; or a model file NAME.glb); not drawn");
    return nullptr;
  }
  g.flat = true;
  const auto& v = g.data->vertices;
  const auto& ix = g.data->indices;
  for (std::size_t k = 0; k + 2 < ix.size() && g.flat; k += 3)
    g.flat = v[ix[k]].normal == v[ix[k + 1]].normal && v[ix[k]].normal == v[ix[k + 2]].normal;
  const MeshVertex white{};
  for (const MeshVertex& vertex : v)
    if (vertex.color != white.color) {
      g.tinted = true;
      break;
    }
  gl::GenVertexArrays(1, &g.vao);
  gl::GenBuffers(1, &g.vbo);
  gl::GenBuffers(1, &g.ibo);
  gl::BindVertexArray(g.vao);
  gl::BindBuffer(GL_ARRAY_BUFFER, g.vbo);
  gl::BufferData(GL_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(g.data->vertices.size() * sizeof(MeshVertex)),
                 g.data->vertices.data(), GL_STATIC_DRAW);
  gl::BindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
  gl::BufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(g.data->indices.size() * sizeof(uint32_t)),
                 g.data->indices.data(), GL_STATIC_DRAW);
  gl::EnableVertexAttribArray(0);
  gl::VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<void*>(offsetof(MeshVertex, position)));
  gl::EnableVertexAttribArray(1);
  gl::VertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
  gl::EnableVertexAttribArray(2);
  gl::VertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<void*>(offsetof(MeshVertex, uv)));
  gl::EnableVertexAttribArray(3);
  gl::VertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(MeshVertex),
                          reinterpret_cast<void*>(offsetof(MeshVertex, color)));
  gl::BindVertexArray(0);
  return &meshes_.emplace(r.mesh, g).first->second;
}

namespace {

// Stores bits, not values, so signatures compare exactly. A NaN equals itself this way and does
// not force a redraw on each frame; 0 and -0 differ, which costs at most one needless redraw.
void put(std::vector<uint32_t>& out, float v) { out.push_back(std::bit_cast<uint32_t>(v)); }
// Takes two words so that 64-bit addresses stay distinct. The widening comes before the shift
// because shifting a 32-bit value by 32 is undefined.
void put(std::vector<uint32_t>& out, const void* p) {
  auto bits = reinterpret_cast<uintptr_t>(p);
  out.push_back(static_cast<uint32_t>(bits));
  out.push_back(static_cast<uint32_t>(static_cast<uint64_t>(bits) >> 32));
}
template <int N>
void put(std::vector<uint32_t>& out, const glm::vec<N, float>& v) {
  for (int k = 0; k < N; ++k) put(out, v[k]);
}
void put(std::vector<uint32_t>& out, const glm::mat4& m) {
  for (int c = 0; c < 4; ++c) put(out, m[c]);
}

}  // namespace

// Walks the active objects depth first and leaves one item per enabled renderer with a known mesh,
// plus the light settings in view_. Culling comes later, because shadows need the items outside
// the view as well.
void Renderer::collect() {
  items_.clear();
  draws_.clear();
  // What a child takes from above: its parent's world matrix and the nearest object with a
  // RigidBody, or null when there is none.
  struct Frame {
    const engine::Object* object;
    glm::mat4 parent;
    const engine::Object* body;
  };
  std::vector<Frame> stack;
  auto roots = engine::runtime().scenes().roots();
  for (auto it = roots.rbegin(); it != roots.rend(); ++it) stack.push_back({*it, glm::mat4(1.0f), nullptr});
  // The light: the first found in a walk that takes the last root and the last child first (an
  // ancestor before what lies below it); in this walk's order, a later light replaces the one
  // found unless that one is its ancestor.
  const engine::Light* light = nullptr;
  while (!stack.empty()) {
    Frame f = stack.back();
    stack.pop_back();
    const engine::Object& o = *f.object;
    if (!o.active_in_scene()) continue;
    glm::mat4 world = f.parent * local_matrix(o);
    // An object with its own RigidBody starts a new body; otherwise it belongs to the one above
    // it.
    const engine::Object* body = o.get_component<engine::RigidBody>() ? &o : f.body;
    const engine::Light* first_light = o.get_component<engine::Light>();
    if (first_light && first_light->enabled()) {
      bool keep = false;
      if (light)
        for (const engine::Object* p = o.parent(); p && !keep; p = p->parent())
          keep = p == &light->object();
      if (!keep) light = first_light;
    }
    // Goes through all the components because an object may carry several renderers, each of which
    // becomes an item.
    for (const auto& c : o.components()) {
      auto* r = dynamic_cast<const engine::MeshRenderer*>(c.get());
      if (!r || !r->enabled()) continue;
      const GpuMesh* g = mesh(*r);
      if (!g) continue;
      Item item{r, g, world, {}, {}, body, &o};
      world_bounds(world, g->data->min, g->data->max, item.lo, item.hi);
      // One see-through material moves the whole item to the transparent pass, its opaque
      // submeshes included, and stops it from casting or receiving a blob shadow.
      for (const auto& m : r->materials)
        if (m && m->color.a < 0.999f) item.transparent = true;
      items_.push_back(item);
    }
    const auto& children = o.children();
    for (auto ch = children.rbegin(); ch != children.rend(); ++ch) stack.push_back({ch->get(), world, body});
  }
  // The defaults are written again on each walk, so a scene whose light was removed or disabled
  // returns to them.
  view_.light_dir = glm::normalize(glm::vec3(0.35f, -1.0f, 0.45f));
  view_.light_color = {1.0f, 0.97f, 0.9f};
  view_.ambient = 0.4f;
  if (light) {
    glm::vec3 f = light->object().forward();
    // A forward vector of almost no length keeps the default direction, since normalizing it could
    // give NaN.
    if (glm::length(f) > 1e-4f) view_.light_dir = glm::normalize(f);
    view_.light_color = light->color * light->intensity;
    view_.ambient = light->ambient;
  }
}

// Appends one draw per non-empty submesh. The item keeps an index and a count, not pointers,
// because draws_ may reallocate as later items are resolved.
void Renderer::resolve(Item& item) {
  const MeshData& data = *item.mesh->data;
  const auto& materials = item.renderer->materials;
  item.draw_first = draws_.size();
  for (std::size_t k = 0; k < data.submeshes.size(); ++k) {
    const Submesh& s = data.submeshes[k];
    if (s.count == 0) continue;
    // Submeshes and materials pair up by position. A missing or null material falls back to the
    // colours stored with the submesh.
    const engine::Material* m = k < materials.size() ? materials[k].get() : nullptr;
    Draw d{s.first, s.count, m ? m->color : s.default_color,
           m ? glm::vec3(m->emission) : s.default_emission,
           std::clamp(m ? m->shininess : s.default_shininess, 0.0f, 1.0f), 0};
    // The description is passed as a function, so the path text is put together only if find()
    // calls it.
    if (m && !m->texture.empty()) {
      Texture t = textures_.find(m->texture, true, [&] {
        return "object " + item.object->path() + ": material " + m->name();
      });
      d.texture = t.id;
    }
    draws_.push_back(d);
  }
  item.draw_count = draws_.size() - item.draw_first;
}

bool Renderer::use_program(int variant) {
  if (variant == current_program_) return true;
  std::string error;
  bool failed_before = programs_[variant].failed;
  const Program* p = program(variant, error);
  if (!p) {
    if (!failed_before) warn_once("a shading program does not compile (" + error + "); its draws are left out");
    return false;
  }
  current_program_ = variant;
  gl::UseProgram(p->id);
  gl::UniformMatrix4fv(p->view_proj, 1, GL_FALSE, glm::value_ptr(view_.view_proj));
  gl::Uniform3f(p->to_light, -view_.light_dir.x, -view_.light_dir.y, -view_.light_dir.z);
  gl::Uniform3f(p->light_color, view_.light_color.r, view_.light_color.g, view_.light_color.b);
  glm::vec3 down = view_.ambient * glm::vec3(0.62f, 0.58f, 0.54f);
  glm::vec3 up = view_.ambient * glm::mix(glm::vec3(1.0f), view_.sky, 0.35f) * 1.1f;
  gl::Uniform3f(p->ambient_down, down.r, down.g, down.b);
  gl::Uniform3f(p->ambient_up, up.r, up.g, up.b);
  gl::Uniform3f(p->sky, view_.sky.r, view_.sky.g, view_.sky.b);
  gl::Uniform3f(p->camera, view_.eye.x, view_.eye.y, view_.eye.z);
  gl::Uniform1f(p->fog_k, -1.442695f * (view_.fog * view_.fog));
  gl::Uniform1i(p->tex, 0);
  if (variant & shadow_bit) {
    gl::Uniform1i(p->shadow_map, 1);
    gl::UniformMatrix4fv(p->shadow_matrix, 1, GL_FALSE, glm::value_ptr(shadow_map_.matrix()));
    float texel = 1.0f / static_cast<float>(shadow_map_.size());
    gl::Uniform2f(p->shadow_texel, texel, texel);
  }
  return true;
}

void Renderer::draw_item(const Item& item) {
  const MeshData& data = *item.mesh->data;
  glm::mat3 normal = glm::inverseTranspose(glm::mat3(item.world));
  bool two_sided = data.name == "plane";
  if (two_sided) gl::Disable(GL_CULL_FACE);
  // A mirrored transform turns the winding round.
  bool mirrored = glm::determinant(glm::mat3(item.world)) < 0.0f;
  if (mirrored) gl::FrontFace(GL_CCW);
  gl::BindVertexArray(item.mesh->vao);
  int model_program = -1;
  for (std::size_t k = item.draw_first; k < item.draw_first + item.draw_count; ++k) {
    const Draw& d = draws_[k];
    const bool highlight = d.shininess > 0.0f && d.shininess >= min_highlight_;
    int variant = (d.texture ? textured_bit : 0) | (highlight ? specular_bit : 0) |
                  (item.mesh->flat ? 0 : smooth_bit) | (item.receives && map_shadows_ ? shadow_bit : 0) |
                  (item.mesh->tinted ? tinted_bit : 0);
    if (!use_program(variant)) continue;
    const Program& p = programs_[variant];
    if (model_program != variant) {
      model_program = variant;
      gl::UniformMatrix4fv(p.model, 1, GL_FALSE, glm::value_ptr(item.world));
      gl::UniformMatrix3fv(p.normal_matrix, 1, GL_FALSE, glm::value_ptr(normal));
    }
    if (d.texture) gl::BindTexture(GL_TEXTURE_2D, d.texture);
    gl::Uniform4f(p.color, d.color.r, d.color.g, d.color.b, d.color.a);
    gl::Uniform3f(p.emission, d.emission.r, d.emission.g, d.emission.b);
    if (highlight) {
      float power = 8.0f + (80.0f - 8.0f) * d.shininess;
      glm::vec3 highlight = view_.light_color * (d.shininess * 0.35f);
      gl::Uniform1f(p.highlight_power, power * 1.442695f);
      gl::Uniform3f(p.highlight_color, highlight.r, highlight.g, highlight.b);
    }
    gl::DrawElements(GL_TRIANGLES, static_cast<GLsizei>(d.count), GL_UNSIGNED_INT,
                     reinterpret_cast<void*>(static_cast<uintptr_t>(d.first) * sizeof(uint32_t)));
  }
  if (mirrored) gl::FrontFace(GL_CW);
  if (two_sided) gl::Enable(GL_CULL_FACE);
}

void Renderer::compute_shadows() {
  std::vector<float>& verts = shadow_verts_;
  verts.clear();
  for (const Item& caster : items_) {
    if (!caster.renderer->cast_shadow || caster.transparent) continue;
    if (caster.mesh->data->name == "plane") continue;
    glm::vec3 size = caster.hi - caster.lo;
    float footprint = std::max(size.x, size.z);
    if (footprint > 12.0f || footprint < 0.02f) continue;
    glm::vec3 centre = (caster.lo + caster.hi) * 0.5f;
    // Where the sun's shadow map falls, it draws this caster's shadow.
    if (map_shadows_ && glm::length(glm::vec2(centre.x - map_centre_.x, centre.z - map_centre_.z)) <
                            shadow_map_.radius() * 0.85f)
      continue;
    // The surface below: the nearest upward face under the caster's centre.
    float best_t = 40.0f;
    glm::vec3 best_normal{0, 1, 0};
    bool found = false;
    for (const Item& r : items_) {
      if (&r == &caster || r.transparent) continue;
      if (caster.body && r.body == caster.body) continue;
      if (centre.x < r.lo.x || centre.x > r.hi.x || centre.z < r.lo.z || centre.z > r.hi.z) continue;
      if (r.lo.y > centre.y || centre.y - r.hi.y > best_t) continue;
      // Not its own parts: ancestors or children of the caster's object.
      bool related = false;
      for (const engine::Object* p = caster.object; p; p = p->parent())
        if (p == r.object) related = true;
      for (const engine::Object* p = r.object; p && !related; p = p->parent())
        if (p == caster.object) related = true;
      if (related) continue;
      glm::mat4 inv = glm::inverse(r.world);
      glm::vec3 o = glm::vec3(inv * glm::vec4(centre, 1.0f));
      glm::vec3 d = glm::vec3(inv * glm::vec4(0.0f, -1.0f, 0.0f, 0.0f));
      // Outside stays outside under a mirroring transform, so the test in the mesh's own space
      // holds; the normal goes back through the inverse transpose.
      auto hit = ray_cast(*r.mesh->data, o, d, best_t);
      if (!hit) continue;
      glm::vec3 n = glm::normalize(glm::transpose(glm::mat3(inv)) * hit->normal);
      if (n.y < 0.2f) continue;
      best_t = hit->distance;
      best_normal = n;
      found = true;
    }
    if (!found) continue;
    glm::vec3 ground{centre.x, centre.y - best_t, centre.z};
    float height = std::max(0.0f, caster.lo.y - ground.y);
    float strength = 0.55f * std::clamp(1.0f - height / (1.0f + footprint), 0.0f, 1.0f);
    if (strength <= 0.01f) continue;
    // Orientation: along the caster's forward, taken from its right axis where that lies flat.
    glm::vec3 right = glm::vec3(caster.world[0]);
    glm::vec3 fwd = glm::vec3(caster.world[2]);
    glm::vec2 dir;
    glm::vec2 flat_right{right.x, right.z};
    if (glm::length(flat_right) > 0.3f * glm::length(right)) {
      dir = glm::normalize(glm::vec2(-flat_right.y, flat_right.x));
    } else if (glm::length(glm::vec2(fwd.x, fwd.z)) > 1e-4f) {
      dir = glm::normalize(glm::vec2(fwd.x, fwd.z));
    } else {
      dir = {0, 1};
    }
    glm::vec2 side{dir.y, -dir.x};
    // Half extents along those two directions, from the caster's bounding box corners.
    const MeshData& md = *caster.mesh->data;
    glm::vec2 mid{centre.x, centre.z};
    float along = 0.0f, across = 0.0f;
    for (int k = 0; k < 8; ++k) {
      glm::vec3 p = glm::vec3(caster.world * glm::vec4(k & 1 ? md.max.x : md.min.x,
                                                       k & 2 ? md.max.y : md.min.y,
                                                       k & 4 ? md.max.z : md.min.z, 1.0f));
      glm::vec2 q = glm::vec2(p.x, p.z) - mid;
      along = std::max(along, std::abs(glm::dot(q, dir)));
      across = std::max(across, std::abs(glm::dot(q, side)));
    }
    float grow = 1.25f + height * 0.3f;
    along = along * grow + 0.08f;
    across = across * grow + 0.08f;
    auto corner = [&](float a, float b) {
      glm::vec2 xz = mid + dir * (a * along) + side * (b * across);
      float y = ground.y;
      if (best_normal.y > 1e-3f)
        y -= (best_normal.x * (xz.x - ground.x) + best_normal.z * (xz.y - ground.z)) / best_normal.y;
      glm::vec3 p = glm::vec3(xz.x, y, xz.y) + best_normal * 0.03f;
      verts.insert(verts.end(), {p.x, p.y, p.z, b, a, strength});
    };
    corner(-1, -1), corner(-1, 1), corner(1, 1);
    corner(-1, -1), corner(1, 1), corner(1, -1);
  }
}

void Renderer::draw_shadows() {
  if (shadow_verts_.empty() || !shadow_ready()) return;
  gl::UseProgram(shadow_program_);
  // This program is bound without use_program(), so the record is cleared. Otherwise the next item
  // with the old variant would be drawn with the shadow program.
  current_program_ = -1;
  gl::UniformMatrix4fv(shadow_view_proj_, 1, GL_FALSE, glm::value_ptr(view_.view_proj));
  gl::BindVertexArray(shadow_vao_);
  gl::BindBuffer(GL_ARRAY_BUFFER, shadow_vbo_);
  const auto bytes = static_cast<GLsizeiptr>(shadow_verts_.size() * sizeof(float));
  // The buffer only grows. At 144 bytes a shadow, the initial 16 KiB hold 113 of them before it
  // has to be allocated again.
  if (bytes > shadow_vbo_bytes_) {
    shadow_vbo_bytes_ = std::max<GLsizeiptr>(bytes, 16 * 1024);
    gl::BufferData(GL_ARRAY_BUFFER, shadow_vbo_bytes_, nullptr, GL_STREAM_DRAW);
  }
  gl::BufferSubData(GL_ARRAY_BUFFER, 0, bytes, shadow_verts_.data());
  gl::Disable(GL_CULL_FACE);
  // Shadows are tested against depth but do not write it, so overlapping blobs blend and do not
  // block what is drawn after them.
  gl::DepthMask(GL_FALSE);
  gl::Enable(GL_BLEND);
  // Blends the colours but keeps the target's alpha as it was.
  gl::BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
  gl::Enable(GL_POLYGON_OFFSET_FILL);
  gl::PolygonOffset(-2.0f, -2.0f);
  gl::DrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(shadow_verts_.size() / 6));
  gl::Disable(GL_POLYGON_OFFSET_FILL);
  gl::DepthMask(GL_TRUE);
  gl::Disable(GL_BLEND);
  gl::Enable(GL_CULL_FACE);
  gl::BindVertexArray(0);
}

void Renderer::set_min_highlight(float shininess) {
  min_highlight_ = std::isfinite(shininess) ? std::max(shininess, 0.0f) : 0.0f;
  // The picture changes with it.
  drawn_signature_.clear();
}

void Renderer::set_shadow_quality(int quality) {
  auto q = static_cast<ShadowQuality>(std::clamp(quality, 0, 2));
  if (q == shadow_map_.quality()) return;
  int taps = shadow_map_.taps();
  shadow_map_.set_quality(q);
  // The receiving programs read as many taps as the quality says: compiled again.
  if (shadow_map_.taps() != taps)
    for (int v = 0; v < 32; ++v)
      if ((v & shadow_bit) && programs_[v].id) {
        gl::DeleteProgram(programs_[v].id);
        programs_[v] = {};
      }
  current_program_ = -1;
  drawn_map_signature_.clear();
}

void Renderer::fit_shadow_map(const engine::Object& camera) {
  // The square round what the camera looks at: where its view meets the ground (taken as the
  // level of the lowest big surface), not further than most of the square ahead of it.
  float ground = 0.0f;
  bool found = false;
  for (const Item& i : items_)
    if (i.receives && (i.hi.x - i.lo.x) * (i.hi.z - i.lo.z) > 100.0f && (!found || i.hi.y < ground)) {
      ground = i.hi.y;
      found = true;
    }
  glm::vec3 eye = camera.position(), fwd = camera.forward();
  const float reach = shadow_map_.radius() * 0.55f;
  float t = reach;
  if (fwd.y < -0.05f) t = std::min(reach, (eye.y - ground) / -fwd.y);
  glm::vec3 centre = eye + fwd * std::max(t, 0.0f);
  centre.y = ground;
  map_centre_ = centre;
  shadow_map_.fit(centre, view_.light_dir);
  // The casters: vehicles and props (not the ground, not marks), near enough to fall in it.
  map_casters_.clear();
  const float r = shadow_map_.radius() * 1.5f;
  for (const Item& i : items_) {
    if (!i.renderer->cast_shadow || i.transparent || i.mesh->data->name == "plane") continue;
    glm::vec3 size = i.hi - i.lo;
    if (std::max(size.x, size.z) > 40.0f) continue;
    glm::vec3 c = (i.lo + i.hi) * 0.5f;
    if (glm::length(glm::vec2(c.x - centre.x, c.z - centre.z)) > r + 0.5f * glm::length(size)) continue;
    // Nothing of it falls in the map's box.
    if (outside_view(shadow_map_.light_view_proj(), i.lo, i.hi)) continue;
    map_casters_.push_back(&i);
  }
  map_signature_.clear();
  put(map_signature_, shadow_map_.matrix());
  map_signature_.push_back(static_cast<uint32_t>(shadow_map_.quality()));
  for (const Item* i : map_casters_) {
    put(map_signature_, i->mesh);
    put(map_signature_, i->world);
  }
}

void Renderer::draw_shadow_map() {
  if (map_signature_ == drawn_map_signature_) return;
  GLint framebuffer = 0;
  gl::GetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &framebuffer);
  if (!shadow_map_.begin()) {
    map_shadows_ = false;
    return;
  }
  gl::Enable(GL_SCISSOR_TEST);
  // A border of one texel stays clear: what lies beyond the map is lit, not stretched shadow.
  gl::Scissor(1, 1, shadow_map_.size() - 2, shadow_map_.size() - 2);
  for (const Item* i : map_casters_) {
    gl::BindVertexArray(i->mesh->vao);
    for (const Submesh& sm : i->mesh->data->submeshes)
      if (sm.count) shadow_map_.draw(i->world, sm.first, sm.count);
  }
  gl::Disable(GL_SCISSOR_TEST);
  shadow_map_.end(framebuffer);
  if (finish_shadow_map_) gl::Finish();
  current_program_ = -1;
  drawn_map_signature_ = map_signature_;
}

bool Renderer::prepare(glm::ivec2 size) {
  prepared_ = true;
  stats_ = {};
  signature_.clear();
  opaque_.clear();
  transparent_.clear();
  engine::Camera* cam = engine::Camera::current();
  view_.size = size;
  view_.sky = cam ? cam->background : glm::vec3(0.08f, 0.09f, 0.11f);
  view_.camera = cam && size.x > 0 && size.y > 0;
  signature_.push_back(static_cast<uint32_t>(size.x));
  signature_.push_back(static_cast<uint32_t>(size.y));
  put(signature_, view_.sky);
  if (!view_.camera) {
    items_.clear();
    return !drawn_ || signature_ != drawn_signature_;
  }

  const engine::Object& co = cam->object();
  glm::mat4 cam_world = glm::translate(glm::mat4(1.0f), co.position()) * glm::mat4_cast(co.rotation());
  glm::mat4 view = flip_z * glm::inverse(cam_world);
  float aspect = static_cast<float>(size.x) / static_cast<float>(size.y);
  float fov = std::clamp(cam->field_of_view, 1.0f, 179.0f);
  float near_plane = std::max(cam->near_plane, 0.001f);
  float far_plane = std::max(cam->far_plane, near_plane * 2.0f);
  glm::mat4 proj = glm::perspective(glm::radians(fov), aspect, near_plane, far_plane);
  view_.view_proj = proj * view;
  view_.eye = co.position();
  view_.fog = 1.0f / std::max(far_plane * 0.6f, 60.0f);
  sky_look_.horizon = view_.sky;
  sky_look_.zenith = cam->sky_top;
  put(signature_, sky_look_.zenith);

  collect();
  for (Item& item : items_)
    item.receives = !item.transparent &&
                    ((item.hi.x - item.lo.x) * (item.hi.z - item.lo.z) > 100.0f || !item.renderer->cast_shadow);
  map_shadows_ = shadow_map_.enabled();
  if (map_shadows_) {
    fit_shadow_map(co);
    // A surface wholly outside the map's box (the far field, the clouds) would read a lit
    // texel wherever it looked: it is drawn without the map's taps.
    for (Item& item : items_)
      if (item.receives) item.receives = !outside_view(shadow_map_.light_view_proj(), item.lo, item.hi);
  }
  put(signature_, view_.view_proj);
  put(signature_, view_.eye);
  put(signature_, view_.light_dir);
  put(signature_, view_.light_color);
  put(signature_, view_.ambient);
  put(signature_, view_.fog);

  // The shadows fall where the items stand, whatever the camera does: worked out again only
  // when an item moved, came or went.
  geometry_.clear();
  for (Item& item : items_) {
    put(geometry_, item.renderer);
    put(geometry_, item.mesh);
    put(geometry_, item.world);
    put(geometry_, item.body);
    geometry_.push_back((item.transparent ? 1u : 0u) | (item.renderer->cast_shadow ? 2u : 0u));
  }
  geometry_.push_back(map_shadows_ ? 1u : 0u);
  if (map_shadows_) put(geometry_, map_centre_);
  if (geometry_ != shadow_geometry_ || !drawn_) {
    compute_shadows();
    std::swap(geometry_, shadow_geometry_);
  }

  for (Item& item : items_) {
    if (outside_view(view_.view_proj, item.lo, item.hi)) {
      ++stats_.culled;
      continue;
    }
    ++stats_.objects;
    item.depth = glm::length((item.lo + item.hi) * 0.5f - view_.eye);
    resolve(item);
    (item.transparent ? transparent_ : opaque_).push_back(&item);
  }
  // Opaque things nearest first, so that what they hide is never shaded (the depth test runs
  // before the shading); the ground, roads and floors, which lie under everything else, last.
  auto footprint = [](const Item* i) { return (i->hi.x - i->lo.x) * (i->hi.z - i->lo.z); };
  std::stable_sort(opaque_.begin(), opaque_.end(), [&](const Item* a, const Item* b) {
    bool big_a = footprint(a) > 100.0f, big_b = footprint(b) > 100.0f;
    if (big_a != big_b) return big_b;
    return big_a ? footprint(a) < footprint(b) : a->depth < b->depth;
  });
  std::sort(transparent_.begin(), transparent_.end(),
            [](const Item* a, const Item* b) { return a->depth > b->depth; });
  for (auto* list : {&opaque_, &transparent_}) {
    for (const Item* item : *list) {
      put(signature_, item->mesh);
      put(signature_, item->world);
      for (std::size_t k = item->draw_first; k < item->draw_first + item->draw_count; ++k) {
        const Draw& d = draws_[k];
        put(signature_, d.color);
        put(signature_, d.emission);
        put(signature_, d.shininess);
        signature_.push_back(d.texture);
      }
    }
    signature_.push_back(0xFFFFFFFFu);
  }
  // The shadows themselves: a caster outside the view may still throw one into it.
  signature_.push_back(static_cast<uint32_t>(shadow_verts_.size()));
  for (float v : shadow_verts_) put(signature_, v);
  signature_.push_back(map_shadows_ ? 1u : 0u);
  if (map_shadows_) signature_.insert(signature_.end(), map_signature_.begin(), map_signature_.end());
  stats_.shadows = static_cast<int>(shadow_verts_.size() / 36);
  return !drawn_ || signature_ != drawn_signature_;
}

void Renderer::render() {
  // Drawn again without a new prepare() (the same frame into another buffer), it stays drawn.
  if (prepared_) std::swap(signature_, drawn_signature_);
  prepared_ = false;
  drawn_ = true;
  if (view_.camera && map_shadows_) draw_shadow_map();
  gl::Viewport(0, 0, view_.size.x, view_.size.y);
  gl::ClearColor(view_.sky.r, view_.sky.g, view_.sky.b, 1.0f);
  gl::DepthMask(GL_TRUE);
  gl::Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  if (!view_.camera) return;

  gl::Enable(GL_DEPTH_TEST);
  gl::DepthFunc(GL_LEQUAL);
  gl::Enable(GL_CULL_FACE);
  gl::CullFace(GL_BACK);
  // Seen through the flipped eye, outward faces wind clockwise.
  gl::FrontFace(GL_CW);
  if (map_shadows_) {
    gl::ActiveTexture(GL_TEXTURE1);
    gl::BindTexture(GL_TEXTURE_2D, shadow_map_.texture());
  }
  gl::ActiveTexture(GL_TEXTURE0);
  current_program_ = -1;

  for (const Item* item : opaque_) draw_item(*item);
  gl::Disable(GL_CULL_FACE);
  if (sky_.draw(view_.view_proj, view_.eye, sky_look_)) current_program_ = -1;
  gl::Enable(GL_CULL_FACE);
  draw_shadows();
  if (!transparent_.empty()) {
    gl::Enable(GL_BLEND);
    gl::BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
    gl::DepthMask(GL_FALSE);
    // Transparent things are mostly marks laid on a surface (pads, spots, a lamp's light on the
    // road), often at the height of a road line or another mark: pulled a little towards the eye,
    // they are drawn over what they lie on instead of flickering in and out of it.
    gl::Enable(GL_POLYGON_OFFSET_FILL);
    gl::PolygonOffset(-1.0f, -4.0f);
    for (const Item* item : transparent_) draw_item(*item);
    gl::Disable(GL_POLYGON_OFFSET_FILL);
    gl::DepthMask(GL_TRUE);
    gl::Disable(GL_BLEND);
  }
  gl::BindVertexArray(0);
  gl::UseProgram(0);
  if (map_shadows_) {
    gl::ActiveTexture(GL_TEXTURE1);
    gl::BindTexture(GL_TEXTURE_2D, 0);
    gl::ActiveTexture(GL_TEXTURE0);
  }
  current_program_ = -1;
  gl::Disable(GL_DEPTH_TEST);
  gl::Disable(GL_CULL_FACE);
}

}  // namespace desktop
