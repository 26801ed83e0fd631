#pragma once
// The sky behind the 3D view: from the camera's background colour at the horizon (the colour the
// haze fades into, so distant things melt into it) up to its zenith colour overhead, with
// clouds (assets/textures/clouds.png) on a flat layer high above. Drawn after the opaque things
// at the far plane, so only the pixels nothing covers pay for it.

#include <string>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "platform/desktop/gl.h"

namespace desktop {

class SkyPass {
 public:
  struct Look {
    glm::vec3 horizon{0.53f, 0.74f, 0.92f};
    glm::vec3 zenith{0.25f, 0.45f, 0.8f};
  };

  SkyPass() = default;
  // Draws the sky where the depth buffer is still clear; the caller has the depth test on
  // (less or equal). False when its program does not compile (the clear colour stays).
  bool draw(const glm::mat4& view_proj, glm::vec3 eye, const Look& look);
  // Compiles the program ahead of its first use; false when there was nothing to do.
  bool warm_up();
  void release();

 private:
  bool ready();
  GLuint program_ = 0, vao_ = 0;
  bool failed_ = false;
  GLint inverse_ = -1, eye_ = -1, horizon_ = -1, zenith_ = -1, columns_ = -1, rows_ = -1;
};

}  // namespace desktop
