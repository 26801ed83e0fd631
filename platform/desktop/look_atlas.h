#pragma once
// The nine-piece pictures of the UI (buttons, plates, bands, pads: "*.9.png" of assets/textures)
// in one texture, so that a screen of them in different looks is one draw, not one a look (a
// draw has a fixed cost on a software renderer). Each picture of up to kSide x kSide pixels
// takes a cell with a gutter round it, which repeats its edge pixels: filtering then never
// reaches a neighbour. Larger pictures, or more of them than there are cells, are left to their
// own textures.
//
// Filtered without mipmaps: on a software renderer choosing a mipmap level costs every pixel
// of every plate more than the rest of its drawing. For a small screen, where the looks are
// drawn at half size or less, the atlas holds them at half their size instead (set_half).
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
  static constexpr int kGutter = 2;   // pixels round it, copies of its edge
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
  // Whether the pictures are held at half size (a 2 x 2 average); a change places them again.
  void set_half(bool half);
  void release();

 private:
  std::optional<Look> place(std::string_view name);
  std::map<std::string, std::optional<Look>, std::less<>> looks_;
  GLuint texture_ = 0;
  int used_ = 0;
  bool half_ = false;
};

}  // namespace desktop
