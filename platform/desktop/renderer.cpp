#include "platform/desktop/renderer.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/desktop/assets.h"
#include "platform/engine/physics/collider.h"
#include "platform/engine/render.h"
#include "platform/engine/runtime.h"

namespace desktop {

namespace {

const char* mesh_vertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
uniform mat4 u_model;
uniform mat4 u_view_proj;
uniform mat3 u_normal_matrix;
out vec3 v_normal;
out vec3 v_world;
out vec2 v_uv;
void main() {
  vec4 world = u_model * vec4(a_position, 1.0);
  v_world = world.xyz;
  v_normal = u_normal_matrix * a_normal;
  v_uv = a_uv;
  gl_Position = u_view_proj * world;
}
)";

const char* mesh_fragment = R"(
in vec3 v_normal;
in vec3 v_world;
in vec2 v_uv;
uniform vec4 u_color;
uniform vec3 u_emission;
uniform float u_shininess;
uniform sampler2D u_tex;
uniform vec3 u_light_dir;    // the way the light travels
uniform vec3 u_light_color;  // colour times intensity
uniform float u_ambient;
uniform vec3 u_sky;
uniform vec3 u_camera;
uniform float u_fog;
out vec4 frag;
void main() {
  vec3 n = normalize(v_normal);
  if (!gl_FrontFacing) n = -n;
  vec4 base = u_color * texture(u_tex, v_uv);
  vec3 to_light = -u_light_dir;
  float diffuse = max(dot(n, to_light), 0.0);
  // Hemisphere ambient: faces turned up see the sky, faces turned down the ground.
  float up = 0.5 + 0.5 * n.y;
  vec3 ambient = u_ambient * mix(vec3(0.62, 0.58, 0.54), mix(vec3(1.0), u_sky, 0.35) * 1.1, up);
  vec3 to_eye = normalize(u_camera - v_world);
  vec3 halfway = normalize(to_light + to_eye);
  float specular = diffuse > 0.0 ? pow(max(dot(n, halfway), 0.0), mix(8.0, 80.0, u_shininess)) : 0.0;
  vec3 color = base.rgb * (ambient + u_light_color * diffuse) +
               u_light_color * specular * u_shininess * 0.35 + u_emission;
  float d = length(u_camera - v_world) * u_fog;
  color = mix(color, u_sky, clamp(1.0 - exp(-d * d), 0.0, 1.0));
  frag = vec4(color, base.a);
}
)";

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

const char* shadow_fragment = R"(
in vec3 v_blob;
out vec4 frag;
void main() {
  float r = length(v_blob.xy);
  float a = v_blob.z * (1.0 - smoothstep(0.25, 1.0, r));
  frag = vec4(0.02, 0.02, 0.05, a);
}
)";

glm::mat4 local_matrix(const engine::Object& o) {
  return glm::translate(glm::mat4(1.0f), o.local_position()) * glm::mat4_cast(o.local_rotation()) *
         glm::scale(glm::mat4(1.0f), o.local_scale());
}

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

bool outside_view(const glm::mat4& mvp, glm::vec3 lo, glm::vec3 hi) {
  int out[6] = {0, 0, 0, 0, 0, 0};
  for (int k = 0; k < 8; ++k) {
    glm::vec4 p = mvp * glm::vec4(k & 1 ? hi.x : lo.x, k & 2 ? hi.y : lo.y, k & 4 ? hi.z : lo.z, 1);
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
  program_ = gl::make_program(mesh_vertex, mesh_fragment, error);
  if (!program_) return false;
  shadow_program_ = gl::make_program(shadow_vertex, shadow_fragment, error);
  if (!shadow_program_) return false;
  auto at = [&](const char* n) { return gl::GetUniformLocation(program_, n); };
  u_ = {at("u_model"),    at("u_view_proj"),   at("u_normal_matrix"), at("u_color"),
        at("u_emission"), at("u_shininess"),   at("u_tex"),           at("u_light_dir"),
        at("u_light_color"), at("u_ambient"),  at("u_sky"),           at("u_camera"),
        at("u_fog")};
  shadow_view_proj_ = gl::GetUniformLocation(shadow_program_, "u_view_proj");
  gl::GenVertexArrays(1, &shadow_vao_);
  gl::GenBuffers(1, &shadow_vbo_);
  gl::BindVertexArray(shadow_vao_);
  gl::BindBuffer(GL_ARRAY_BUFFER, shadow_vbo_);
  gl::EnableVertexAttribArray(0);
  gl::VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
  gl::EnableVertexAttribArray(1);
  gl::VertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float),
                          reinterpret_cast<void*>(3 * sizeof(float)));
  gl::BindVertexArray(0);
  return true;
}

void Renderer::release() {
  for (auto& [name, m] : meshes_) {
    if (m.vao) gl::DeleteVertexArrays(1, &m.vao);
    if (m.vbo) gl::DeleteBuffers(1, &m.vbo);
    if (m.ibo) gl::DeleteBuffers(1, &m.ibo);
  }
  meshes_.clear();
  if (shadow_vao_) gl::DeleteVertexArrays(1, &shadow_vao_);
  if (shadow_vbo_) gl::DeleteBuffers(1, &shadow_vbo_);
  if (program_) gl::DeleteProgram(program_);
  if (shadow_program_) gl::DeleteProgram(shadow_program_);
  shadow_vao_ = shadow_vbo_ = program_ = shadow_program_ = 0;
}

const Renderer::GpuMesh* Renderer::mesh(const engine::MeshRenderer& r) {
  auto it = meshes_.find(r.mesh);
  if (it != meshes_.end()) return it->second.data ? &it->second : nullptr;
  GpuMesh g;
  g.data = builtin_mesh(r.mesh);
  if (!g.data) {
    warn_once("object " + r.object().path() + ": MeshRenderer: unknown mesh \"" + r.mesh +
              "\" (built in: " + builtin_mesh_list() + "); not drawn");
    return nullptr;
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
  gl::BindVertexArray(0);
  return &meshes_.emplace(r.mesh, g).first->second;
}

void Renderer::collect(glm::mat4 view_proj) {
  items_.clear();
  struct Frame {
    const engine::Object* object;
    glm::mat4 parent;
    const engine::Object* body;
  };
  std::vector<Frame> stack;
  auto roots = engine::runtime().scenes().roots();
  for (auto it = roots.rbegin(); it != roots.rend(); ++it) stack.push_back({*it, glm::mat4(1.0f), nullptr});
  while (!stack.empty()) {
    Frame f = stack.back();
    stack.pop_back();
    const engine::Object& o = *f.object;
    if (!o.active_in_scene()) continue;
    glm::mat4 world = f.parent * local_matrix(o);
    const engine::Object* body = o.get_component<engine::RigidBody>() ? &o : f.body;
    for (const auto& c : o.components()) {
      auto* r = dynamic_cast<const engine::MeshRenderer*>(c.get());
      if (!r || !r->enabled()) continue;
      const GpuMesh* g = mesh(*r);
      if (!g) continue;
      Item item{r, g, world, {}, {}, body, &o};
      world_bounds(world, g->data->min, g->data->max, item.lo, item.hi);
      for (const auto& m : r->materials)
        if (m && m->color.a < 0.999f) item.transparent = true;
      items_.push_back(item);
    }
    const auto& children = o.children();
    for (auto ch = children.rbegin(); ch != children.rend(); ++ch) stack.push_back({ch->get(), world, body});
  }
  (void)view_proj;
}

void Renderer::draw_item(const Item& item) {
  const MeshData& data = *item.mesh->data;
  gl::UniformMatrix4fv(u_.model, 1, GL_FALSE, glm::value_ptr(item.world));
  glm::mat3 normal = glm::inverseTranspose(glm::mat3(item.world));
  gl::UniformMatrix3fv(u_.normal_matrix, 1, GL_FALSE, glm::value_ptr(normal));
  bool two_sided = data.name == "plane";
  if (two_sided) gl::Disable(GL_CULL_FACE);
  // A mirrored transform turns the winding round.
  bool mirrored = glm::determinant(glm::mat3(item.world)) < 0.0f;
  if (mirrored) gl::FrontFace(GL_CCW);
  gl::BindVertexArray(item.mesh->vao);
  const auto& materials = item.renderer->materials;
  for (std::size_t k = 0; k < data.submeshes.size(); ++k) {
    const Submesh& s = data.submeshes[k];
    if (s.count == 0) continue;
    const engine::Material* m = k < materials.size() ? materials[k].get() : nullptr;
    glm::vec4 color = m ? m->color : s.default_color;
    glm::vec3 emission = m ? glm::vec3(m->emission) : s.default_emission;
    float shininess = m ? m->shininess : s.default_shininess;
    GLuint tex = textures_.white();
    if (m && !m->texture.empty()) {
      Texture t = textures_.get(m->texture, true,
                                "object " + item.object->path() + ": material " + m->name());
      if (t) tex = t.id;
    }
    gl::BindTexture(GL_TEXTURE_2D, tex);
    gl::Uniform4f(u_.color, color.r, color.g, color.b, color.a);
    gl::Uniform3f(u_.emission, emission.r, emission.g, emission.b);
    gl::Uniform1f(u_.shininess, std::clamp(shininess, 0.0f, 1.0f));
    gl::DrawElements(GL_TRIANGLES, static_cast<GLsizei>(s.count), GL_UNSIGNED_INT,
                     reinterpret_cast<void*>(static_cast<uintptr_t>(s.first) * sizeof(uint32_t)));
  }
  if (mirrored) gl::FrontFace(GL_CW);
  if (two_sided) gl::Enable(GL_CULL_FACE);
}

void Renderer::draw_shadows(const glm::mat4& view_proj) {
  std::vector<float> verts;
  for (const Item& caster : items_) {
    if (!caster.renderer->cast_shadow || caster.transparent) continue;
    if (caster.mesh->data->name == "plane") continue;
    glm::vec3 size = caster.hi - caster.lo;
    float footprint = std::max(size.x, size.z);
    if (footprint > 12.0f || footprint < 0.02f) continue;
    glm::vec3 centre = (caster.lo + caster.hi) * 0.5f;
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
    ++stats_.shadows;
  }
  if (verts.empty()) return;
  gl::UseProgram(shadow_program_);
  gl::UniformMatrix4fv(shadow_view_proj_, 1, GL_FALSE, glm::value_ptr(view_proj));
  gl::BindVertexArray(shadow_vao_);
  gl::BindBuffer(GL_ARRAY_BUFFER, shadow_vbo_);
  gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts.size() * sizeof(float)),
                 verts.data(), GL_STREAM_DRAW);
  gl::Disable(GL_CULL_FACE);
  gl::DepthMask(GL_FALSE);
  gl::Enable(GL_BLEND);
  gl::BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
  gl::Enable(GL_POLYGON_OFFSET_FILL);
  gl::PolygonOffset(-2.0f, -2.0f);
  gl::DrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(verts.size() / 6));
  gl::Disable(GL_POLYGON_OFFSET_FILL);
  gl::DepthMask(GL_TRUE);
  gl::Disable(GL_BLEND);
  gl::Enable(GL_CULL_FACE);
  gl::BindVertexArray(0);
}

void Renderer::draw(glm::ivec2 size) {
  stats_ = {};
  engine::Camera* cam = engine::Camera::current();
  glm::vec3 sky = cam ? cam->background : glm::vec3(0.08f, 0.09f, 0.11f);
  gl::Viewport(0, 0, size.x, size.y);
  gl::ClearColor(sky.r, sky.g, sky.b, 1.0f);
  gl::DepthMask(GL_TRUE);
  gl::Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  if (!cam || size.x <= 0 || size.y <= 0) return;

  const engine::Object& co = cam->object();
  glm::mat4 cam_world = glm::translate(glm::mat4(1.0f), co.position()) * glm::mat4_cast(co.rotation());
  glm::mat4 view = flip_z * glm::inverse(cam_world);
  float aspect = static_cast<float>(size.x) / static_cast<float>(size.y);
  float fov = std::clamp(cam->field_of_view, 1.0f, 179.0f);
  float near_plane = std::max(cam->near_plane, 0.001f);
  float far_plane = std::max(cam->far_plane, near_plane * 2.0f);
  glm::mat4 proj = glm::perspective(glm::radians(fov), aspect, near_plane, far_plane);
  glm::mat4 view_proj = proj * view;
  glm::vec3 eye = co.position();

  collect(view_proj);

  // The light.
  glm::vec3 light_dir = glm::normalize(glm::vec3(0.35f, -1.0f, 0.45f));
  glm::vec3 light_color{1.0f, 0.97f, 0.9f};
  float ambient = 0.4f;
  {
    std::vector<const engine::Object*> stack;
    for (auto* r : engine::runtime().scenes().roots()) stack.push_back(r);
    const engine::Light* light = nullptr;
    while (!stack.empty() && !light) {
      const engine::Object* o = stack.back();
      stack.pop_back();
      if (!o->active_in_scene()) continue;
      if (auto* l = o->get_component<engine::Light>(); l && l->enabled()) light = l;
      for (const auto& ch : o->children()) stack.push_back(ch.get());
    }
    if (light) {
      glm::vec3 f = light->object().forward();
      if (glm::length(f) > 1e-4f) light_dir = glm::normalize(f);
      light_color = light->color * light->intensity;
      ambient = light->ambient;
    }
  }

  gl::Enable(GL_DEPTH_TEST);
  gl::DepthFunc(GL_LEQUAL);
  gl::Enable(GL_CULL_FACE);
  gl::CullFace(GL_BACK);
  // Seen through the flipped eye, outward faces wind clockwise.
  gl::FrontFace(GL_CW);
  gl::UseProgram(program_);
  gl::UniformMatrix4fv(u_.view_proj, 1, GL_FALSE, glm::value_ptr(view_proj));
  gl::Uniform3f(u_.light_dir, light_dir.x, light_dir.y, light_dir.z);
  gl::Uniform3f(u_.light_color, light_color.r, light_color.g, light_color.b);
  gl::Uniform1f(u_.ambient, ambient);
  gl::Uniform3f(u_.sky, sky.r, sky.g, sky.b);
  gl::Uniform3f(u_.camera, eye.x, eye.y, eye.z);
  gl::Uniform1f(u_.fog, 1.0f / std::max(far_plane * 0.6f, 60.0f));
  gl::Uniform1i(u_.tex, 0);
  gl::ActiveTexture(GL_TEXTURE0);

  std::vector<const Item*> transparent, opaque;
  for (Item& item : items_) {
    if (outside_view(view_proj, item.lo, item.hi)) {
      ++stats_.culled;
      continue;
    }
    ++stats_.objects;
    item.depth = glm::length((item.lo + item.hi) * 0.5f - eye);
    (item.transparent ? transparent : opaque).push_back(&item);
  }
  // Opaque things nearest first, so that what they hide is never shaded (the depth test runs
  // before the shading); the ground, roads and floors, which lie under everything else, last.
  auto footprint = [](const Item* i) { return (i->hi.x - i->lo.x) * (i->hi.z - i->lo.z); };
  std::stable_sort(opaque.begin(), opaque.end(), [&](const Item* a, const Item* b) {
    bool big_a = footprint(a) > 100.0f, big_b = footprint(b) > 100.0f;
    if (big_a != big_b) return big_b;
    return big_a ? footprint(a) < footprint(b) : a->depth < b->depth;
  });
  for (const Item* item : opaque) draw_item(*item);
  draw_shadows(view_proj);
  if (!transparent.empty()) {
    std::sort(transparent.begin(), transparent.end(),
              [](const Item* a, const Item* b) { return a->depth > b->depth; });
    gl::UseProgram(program_);
    gl::Enable(GL_BLEND);
    gl::BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
    gl::DepthMask(GL_FALSE);
    // Transparent things are mostly marks laid on a surface (pads, spots, a lamp's light on the
    // road), often at the height of a road line or another mark: pulled a little towards the eye,
    // they are drawn over what they lie on instead of flickering in and out of it.
    gl::Enable(GL_POLYGON_OFFSET_FILL);
    gl::PolygonOffset(-1.0f, -4.0f);
    for (const Item* item : transparent) draw_item(*item);
    gl::Disable(GL_POLYGON_OFFSET_FILL);
    gl::DepthMask(GL_TRUE);
    gl::Disable(GL_BLEND);
  }
  gl::BindVertexArray(0);
  gl::Disable(GL_DEPTH_TEST);
  gl::Disable(GL_CULL_FACE);
}

}  // namespace desktop
