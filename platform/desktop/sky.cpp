#include "platform/desktop/sky.h"

#include <glm/gtc/type_ptr.hpp>
#include <glm/matrix.hpp>

#include "platform/desktop/assets.h"

namespace desktop {

namespace {

// A grid over the whole screen at the far plane, its colour worked out at the corners from the
// direction of their rays and blended between them: the fragment program only writes what it is
// given (on a processor-drawn frame the sky's pixels are many, and cost what their program does).
// Below the horizon the sky is the horizon's colour, which the view was cleared to: a cell whose
// four corners all look down is left out (its triangles collapse to a point), so the pixels
// under the ground's edge are not even tested against the ground.
constexpr int kColumns = 8, kRows = 24;

const char* sky_vertex = R"(
uniform mat4 u_inverse;  // of the view-projection
uniform vec3 u_eye;
uniform vec3 u_horizon, u_zenith;
uniform int u_columns, u_rows;
out vec3 v_color;
void main() {
  int cell = gl_VertexID / 6, corner = gl_VertexID - cell * 6;
  int col = cell - (cell / u_columns) * u_columns, row = cell / u_columns;
  // Two triangles a cell: corners (0,0) (1,0) (1,1), (0,0) (1,1) (0,1).
  int dx = (corner == 1 || corner == 2 || corner == 4) ? 1 : 0;
  int dy = (corner == 2 || corner == 4 || corner == 5) ? 1 : 0;
  vec2 p = vec2(float(col + dx) / float(u_columns), float(row + dy) / float(u_rows)) * 2.0 - 1.0;
  vec4 far_point = u_inverse * vec4(p, 1.0, 1.0);
  vec3 d = normalize(far_point.xyz - u_eye * far_point.w);
  v_color = mix(u_horizon, u_zenith, sqrt(max(d.y, 0.0)));
  // The highest of the cell's corners.
  float up = -1.0;
  for (int k = 0; k < 4; ++k) {
    vec2 q = vec2(float(col + k - (k / 2) * 2) / float(u_columns), float(row + k / 2) / float(u_rows)) * 2.0 - 1.0;
    vec4 f = u_inverse * vec4(q, 1.0, 1.0);
    up = max(up, normalize(f.xyz - u_eye * f.w).y);
  }
  gl_Position = up > 0.0 ? vec4(p, 1.0, 1.0) : vec4(-1.0, -1.0, 1.0, 1.0);
}
)";

const char* sky_fragment = R"(
in vec3 v_color;
out vec4 frag;
void main() { frag = vec4(v_color, 1.0); }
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
  columns_ = gl::GetUniformLocation(program_, "u_columns");
  rows_ = gl::GetUniformLocation(program_, "u_rows");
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
  gl::UseProgram(program_);
  const glm::mat4 inverse = glm::inverse(view_proj);
  gl::UniformMatrix4fv(inverse_, 1, GL_FALSE, glm::value_ptr(inverse));
  gl::Uniform3f(eye_, eye.x, eye.y, eye.z);
  gl::Uniform3f(horizon_, look.horizon.r, look.horizon.g, look.horizon.b);
  gl::Uniform3f(zenith_, look.zenith.r, look.zenith.g, look.zenith.b);
  gl::Uniform1i(columns_, kColumns);
  gl::Uniform1i(rows_, kRows);
  gl::BindVertexArray(vao_);
  gl::DepthMask(GL_FALSE);
  gl::DrawArrays(GL_TRIANGLES, 0, kColumns * kRows * 6);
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
