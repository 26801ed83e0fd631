#pragma once
// The sun's shadows on the ground: the depth of every shadow caster seen from the sun, drawn
// into a depth texture that covers a square of the ground round the point the camera looks at.
// A surface that receives shadows compares its own depth from the sun with the map's (the
// texture's depth comparison with linear filtering: each tap weighs the four nearest texels,
// so even one tap has a soft edge) and takes the sun's light away where something lies
// between.
//
// Quality: `off` draws no map (the renderer keeps its blob shadows under the vehicles), `low` a
// small map read with one tap, `high` a bigger one over a smaller square read with four taps
// (percentage-closer filtering) for softer, finer edges.

#include <cstdint>
#include <string>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "platform/desktop/gl.h"

namespace desktop {

enum class ShadowQuality : int { off = 0, low = 1, high = 2 };

class ShadowMap {
 public:
  void set_quality(ShadowQuality q);
  ShadowQuality quality() const { return quality_; }
  bool enabled() const { return quality_ != ShadowQuality::off && !failed_; }
  // Texels a side, and the half width in metres of the square the map covers.
  int size() const;
  float radius() const;
  // Taps a receiving pixel reads: 1 or 4.
  int taps() const { return quality_ == ShadowQuality::high ? 4 : 1; }

  // Places the map: its square centred on `centre` (snapped to whole texels, so that the edges
  // do not crawl while the camera moves), looking along `light_dir` (the way the light travels).
  void fit(glm::vec3 centre, glm::vec3 light_dir);
  // From world space to the map's texture space (x, y in 0..1, z the depth to compare).
  const glm::mat4& matrix() const { return texture_matrix_; }
  // The sun's view of the map's square, as a projection (what lies outside its clip box is
  // outside the map).
  const glm::mat4& light_view_proj() const { return view_proj_; }

  // Draws into the map: begin() binds it and clears it (false when it cannot be made: then no
  // shadows, reported once), draw() one caster's triangles of the bound vertex array, end()
  // binds `framebuffer` again.
  bool begin();
  void draw(const glm::mat4& world, uint32_t first, uint32_t count);
  void end(GLint framebuffer);
  GLuint texture() const { return depth_; }
  void release();

 private:
  bool make(std::string& error);

  ShadowQuality quality_ = ShadowQuality::high;
  bool failed_ = false;
  int made_size_ = 0;
  GLuint fbo_ = 0, depth_ = 0, program_ = 0;
  GLint u_model_ = -1, u_light_view_proj_ = -1;
  glm::mat4 view_proj_{1.0f}, texture_matrix_{1.0f};
};

}  // namespace desktop
