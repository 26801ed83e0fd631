/*
 * Draws the depth of shadow casters, seen along the light, into a texture of its own and supplies
 * the matrix that looks it up. fit() sets the light's matrices, begin() uploads them, draw() adds
 * casters and end() hands the framebuffer back, so fit() must come before begin() and draw()
 * between begin() and end(). The GL objects are made by make() on the first begin(), and the
 * texture is sized again after a quality change. A failure there switches the map off until
 * release().
 */
#include "platform/desktop/shadow_map.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/desktop/assets.h"

namespace desktop {

namespace {

const char* depth_vertex = R"(
layout(location = 0) in vec3 a_position;
uniform mat4 u_model;
uniform mat4 u_light_view_proj;
void main() { gl_Position = u_light_view_proj * (u_model * vec4(a_position, 1.0)); }
)";

// Depth only: the colour is never written (there is no colour buffer).
const char* depth_fragment = R"(
out vec4 frag;
void main() { frag = vec4(1.0); }
)";

// How far the map reaches towards the sun from the ground, and past it.
constexpr float kUp = 60.0f, kDown = 20.0f;

}  // namespace

// Values outside the enum, such as a number cast from a setting, go to the nearest end. The
// texture is resized later, by make().
void ShadowMap::set_quality(ShadowQuality q) {
  if (q < ShadowQuality::off) q = ShadowQuality::off;
  if (q > ShadowQuality::high) q = ShadowQuality::high;
  quality_ = q;
}

int ShadowMap::size() const { return quality_ == ShadowQuality::high ? 1024 : 512; }

float ShadowMap::radius() const { return quality_ == ShadowQuality::high ? 22.0f : 26.0f; }

void ShadowMap::fit(glm::vec3 centre, glm::vec3 light_dir) {
  // A vector this short has no usable direction, and normalising it would divide by nearly zero.
  glm::vec3 dir = glm::length(light_dir) > 1e-4f ? glm::normalize(light_dir) : glm::vec3(0, -1, 0);
  // Straight down light has no sideways axis of its own: any other up will do.
  glm::vec3 up = std::abs(dir.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
  // With the eye at the origin the view only rotates, so the texel grid stays fixed in the world
  // while `centre` moves. Snapping depends on that.
  glm::mat4 view = glm::lookAt(glm::vec3(0.0f), dir, up);
  // Snapped to whole texels in the light's own plane.
  const float r = radius();
  // 44 m over 1024 texels is about 0.043 m a texel at high, 52 m over 512 about 0.102 m at low.
  const float texel = 2.0f * r / static_cast<float>(size());
  glm::vec3 c = glm::vec3(view * glm::vec4(centre, 1.0f));
  // At low, 1.0 / 0.1016 is 9.85, floored to 9, so the centre lands on 0.914.
  c.x = std::floor(c.x / texel) * texel;
  c.y = std::floor(c.y / texel) * texel;
  // The view looks down -z, so the centre's distance along the light is -c.z. With c.z = -5 the
  // range is -55 to 25; a negative near plane is fine in an orthographic projection.
  glm::mat4 proj = glm::ortho(c.x - r, c.x + r, c.y - r, c.y + r, -c.z - kUp, -c.z + kDown);
  view_proj_ = proj * view;
  // Halved first, then moved: clip space -1..1 becomes 0..1 on all three axes, depth included.
  const glm::mat4 to_texture = glm::translate(glm::mat4(1.0f), glm::vec3(0.5f)) *
                               glm::scale(glm::mat4(1.0f), glm::vec3(0.5f));
  texture_matrix_ = to_texture * view_proj_;
}

bool ShadowMap::make(std::string& error) {
  const int n = size();
  if (!program_) {
    program_ = gl::make_program(depth_vertex, depth_fragment, error);
    if (!program_) return false;
    u_model_ = gl::GetUniformLocation(program_, "u_model");
    u_light_view_proj_ = gl::GetUniformLocation(program_, "u_light_view_proj");
  }
  // The program does not depend on the size, so a quality change gets past this line only to give
  // the same texture new storage.
  if (made_size_ == n) return true;
  if (!depth_) gl::GenTextures(1, &depth_);
  gl::BindTexture(GL_TEXTURE_2D, depth_);
  gl::TexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, n, n, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // Sampling now returns the result of a comparison instead of a depth: 1 where the receiver's
  // depth is less than or equal to the stored one, so lit.
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  gl::BindTexture(GL_TEXTURE_2D, 0);
  if (!fbo_) gl::GenFramebuffers(1, &fbo_);
  // The caller's framebuffer is put back before the status is looked at, so a failure leaves it
  // bound too.
  GLint previous = 0;
  gl::GetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &previous);
  gl::BindFramebuffer(GL_FRAMEBUFFER, fbo_);
  gl::FramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depth_, 0);
  // There is no colour attachment, and some drivers call such a framebuffer incomplete unless its
  // draw and read buffers are none.
  const GLenum none = GL_NONE;
  gl::DrawBuffers(1, &none);
  gl::ReadBuffer(GL_NONE);
  GLenum status = gl::CheckFramebufferStatus(GL_FRAMEBUFFER);
  gl::BindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
  if (status != GL_FRAMEBUFFER_COMPLETE) {
    error = "its framebuffer is incomplete (status " + std::to_string(status) + ")";
    return false;
  }
  // Set last, so a size whose framebuffer failed is not taken for a finished one.
  made_size_ = n;
  return true;
}

bool ShadowMap::begin() {
  if (!enabled()) return false;
  std::string error;
  if (!make(error)) {
    // Makes enabled() false, so later frames do not try again.
    failed_ = true;
    warn_once("the sun's shadow map cannot be made (" + error + "); blob shadows instead");
    return false;
  }
  const int n = size();
  gl::BindFramebuffer(GL_FRAMEBUFFER, fbo_);
  gl::Viewport(0, 0, n, n);
  // glClear obeys the depth mask: with it off, the last frame's depths would stay.
  gl::DepthMask(GL_TRUE);
  gl::Clear(GL_DEPTH_BUFFER_BIT);
  gl::Enable(GL_DEPTH_TEST);
  gl::DepthFunc(GL_LEQUAL);
  // Both sides: a thin part (a mirror, a wheel arch) casts from whichever face the sun sees, and
  // the back faces' depth keeps the lit faces of the casters themselves out of their own shadow.
  gl::Disable(GL_CULL_FACE);
  gl::Enable(GL_POLYGON_OFFSET_FILL);
  // Pushes the stored depths away from the sun, more on steep slopes, so that rounding does not
  // make a surface shade itself.
  gl::PolygonOffset(2.0f, 4.0f);
  gl::UseProgram(program_);
  gl::UniformMatrix4fv(u_light_view_proj_, 1, GL_FALSE, glm::value_ptr(view_proj_));
  return true;
}

void ShadowMap::draw(const glm::mat4& world, uint32_t first, uint32_t count) {
  gl::UniformMatrix4fv(u_model_, 1, GL_FALSE, glm::value_ptr(world));
  // GL wants a byte offset here: `first` = 6 becomes 24.
  gl::DrawElements(GL_TRIANGLES, static_cast<GLsizei>(count), GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(static_cast<uintptr_t>(first) * sizeof(uint32_t)));
}

// Viewport, culling and depth function stay as begin() set them; the next pass sets what it needs.
void ShadowMap::end(GLint framebuffer) {
  gl::Disable(GL_POLYGON_OFFSET_FILL);
  gl::BindVertexArray(0);
  gl::UseProgram(0);
  gl::BindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(framebuffer));
}

void ShadowMap::release() {
  if (fbo_) gl::DeleteFramebuffers(1, &fbo_);
  if (depth_) gl::DeleteTextures(1, &depth_);
  if (program_) gl::DeleteProgram(program_);
  // With the handles at zero and the failure forgotten, the next begin() builds everything anew.
  fbo_ = depth_ = program_ = 0;
  made_size_ = 0;
  failed_ = false;
}

}  // namespace desktop
