#include "platform/desktop/sky.h"

#include <glm/gtc/type_ptr.hpp>
#include <glm/matrix.hpp>

#include "platform/desktop/assets.h"

namespace desktop {

namespace {

// One triangle over the whole screen at the far plane. Each corner carries the direction of its
// ray (the far point seen from the eye, before the division by w: a linear function of the
// screen position, so interpolating it is exact).
const char* sky_vertex = R"(
uniform mat4 u_inverse;  // of the view-projection
uniform vec3 u_eye;
out vec3 v_ray;
void main() {
  vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
  vec4 far_point = u_inverse * vec4(p, 1.0, 1.0);
  v_ray = far_point.xyz - u_eye * far_point.w;
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

const char* sky_fragment = R"(
in vec3 v_ray;
uniform vec3 u_horizon, u_zenith;
uniform float u_clouds;
uniform sampler2D u_tex;
out vec4 frag;
void main() {
  vec3 d = normalize(v_ray);
  float up = max(d.y, 0.0);
  vec3 color = mix(u_horizon, u_zenith, sqrt(up));
  if (d.y > 0.01) {
    // A cloud layer: the ray's point on a plane high above, the clouds thinning into the haze.
    vec2 uv = d.xz * (0.35 / d.y);
    vec4 c = texture(u_tex, uv * 0.25 + vec2(0.13, 0.41));
    float a = c.a * u_clouds * clamp((d.y - 0.01) * 6.0, 0.0, 1.0);
    color = mix(color, c.rgb * mix(vec3(1.0), u_horizon * 1.2, 0.25), a);
  }
  frag = vec4(color, 1.0);
}
)";

}  // namespace

bool SkyPass::ready() {
  if (program_) return true;
  if (failed_) return false;
  std::string error;
  program_ = gl::make_program(sky_vertex, sky_fragment, error);
  if (!program_) {
    failed_ = true;
    warn_once("the sky's program does not compile (" + error + "); the sky is one colour");
    return false;
  }
  inverse_ = gl::GetUniformLocation(program_, "u_inverse");
  eye_ = gl::GetUniformLocation(program_, "u_eye");
  horizon_ = gl::GetUniformLocation(program_, "u_horizon");
  zenith_ = gl::GetUniformLocation(program_, "u_zenith");
  clouds_ = gl::GetUniformLocation(program_, "u_clouds");
  tex_ = gl::GetUniformLocation(program_, "u_tex");
  gl::GenVertexArrays(1, &vao_);
  return true;
}

bool SkyPass::warm_up() {
  if (program_ || failed_) return false;
  ready();
  return true;
}

bool SkyPass::draw(const glm::mat4& view_proj, glm::vec3 eye, const Look& look) {
  if (!ready()) return false;
  const Texture clouds = textures_.find("clouds", true, [] { return std::string("the sky"); });
  gl::UseProgram(program_);
  const glm::mat4 inverse = glm::inverse(view_proj);
  gl::UniformMatrix4fv(inverse_, 1, GL_FALSE, glm::value_ptr(inverse));
  gl::Uniform3f(eye_, eye.x, eye.y, eye.z);
  gl::Uniform3f(horizon_, look.horizon.r, look.horizon.g, look.horizon.b);
  gl::Uniform3f(zenith_, look.zenith.r, look.zenith.g, look.zenith.b);
  gl::Uniform1f(clouds_, clouds ? look.clouds : 0.0f);
  gl::Uniform1i(tex_, 0);
  gl::ActiveTexture(GL_TEXTURE0);
  gl::BindTexture(GL_TEXTURE_2D, clouds ? clouds.id : textures_.white());
  gl::BindVertexArray(vao_);
  gl::DepthMask(GL_FALSE);
  gl::DrawArrays(GL_TRIANGLES, 0, 3);
  gl::DepthMask(GL_TRUE);
  gl::BindVertexArray(0);
  return true;
}

void SkyPass::release() {
  if (program_) gl::DeleteProgram(program_);
  if (vao_) gl::DeleteVertexArrays(1, &vao_);
  program_ = vao_ = 0;
  failed_ = false;
}

}  // namespace desktop
