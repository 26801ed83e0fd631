#pragma once
// The nine-piece pictures of the UI (buttons, plates, bands, pads: "*.9.png" of assets/textures)
// in one texture, so that a screen of them in different looks is one draw, not one a look (a
// draw has a fixed cost on a software renderer). Each picture of up to kSide x kSide pixels
// takes a cell with a gutter round it, which repeats its edge pixels: filtering and the two
// smaller mipmap levels then never reach a neighbour. Larger pictures, or more of them than
// there are cells, are left to their own textures.
//
//   if (auto look = atlas.find("button.9.png")) draw with look->texture, look->uv0 .. uv1

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include <glm/vec2.hpp>

#include "platform/desktop/gl.h"

namespace desktop {

class LookAtlas {
 public:
  static constexpr int kSide = 128;   // the largest picture a cell takes
  static constexpr int kGutter = 4;   // pixels round it (1 at the smallest mipmap level)
  static constexpr int kColumns = 4, kRows = 2;
  static constexpr int kCell = kSide + 2 * kGutter;

  struct Look {
    GLuint texture = 0;
    glm::vec2 uv0{0.0f}, uv1{1.0f};  // the picture's own pixels in the texture, top left first
    int width = 0, height = 0;
  };
  // The picture `name` of assets/textures, placed the first time it is asked for; nullopt when
  // it is too large, the cells are full or the file cannot be read (the caller then draws the
  // picture's own texture, which reports what is wrong with it).
  std::optional<Look> find(std::string_view name);
  void release();

 private:
  std::optional<Look> place(std::string_view name);
  std::map<std::string, std::optional<Look>, std::less<>> looks_;
  GLuint texture_ = 0;
  int used_ = 0;
};

}  // namespace desktop
