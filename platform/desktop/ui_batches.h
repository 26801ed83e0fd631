#pragma once
// The UI's quads grouped into draws by texture. Every texture change costs a draw, and on a
// software renderer each draw has a fixed cost that a screen of rounded buttons with their
// captions (a picture, then the font's atlas, then the picture again ...) would pay twice a
// button. So a quad joins the latest group of its texture as long as nothing in a later group
// overlaps it: the picture is the same as drawing every quad in order (blending only mixes
// pixels that overlap), in two draws for a whole row of buttons. Quads of plain colour
// (texture 0) read no texture and join the latest group of any texture.
//
//   UiBatches b;
//   b.add(quad, lo, hi, texture, fills);   // for every quad, in drawing order
//   b.flatten(vertices, batches);          // the vertices by group, one batch a group

#include <cstddef>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

namespace desktop {

struct UiVertex {
  float x, y, u, v, r, g, b, a, lx, ly, mode, amount, kind;
};

struct UiBatch {
  unsigned texture;  // 0: the white texture
  std::size_t first, count;
  bool fills;  // has quads with a fill method: drawn with the program that does them
  friend bool operator==(const UiBatch&, const UiBatch&) = default;
};

class UiBatches {
 public:
  // How many groups back a quad may go to find its texture's (the search is linear).
  static constexpr std::size_t kLookBack = 24;
  // A group's area is kept as up to this many rectangles (a quad next to the last one widens
  // it: a line of text or an element's nine pieces is one), the last widened beyond that.
  static constexpr std::size_t kAreas = 24;
  static constexpr float kNear = 12.0f;  // pixels apart that still widen the last rectangle

  void clear();
  // A quad's six vertices, covering `lo` to `hi` on screen.
  void add(const UiVertex (&quad)[6], glm::vec2 lo, glm::vec2 hi, unsigned texture, bool fills);
  // The vertices group by group and a batch for each group (both cleared first).
  void flatten(std::vector<UiVertex>& vertices, std::vector<UiBatch>& batches) const;
  std::size_t groups() const { return used_; }

 private:
  struct Group {
    unsigned texture = 0;
    bool fills = false;
    std::vector<glm::vec4> areas;  // rectangles (lo.x, lo.y, hi.x, hi.y) holding its quads
    std::vector<UiVertex> vertices;
  };
  Group& open(unsigned texture);
  std::vector<Group> groups_;  // the first used_ are this frame's; the rest keep their storage
  std::size_t used_ = 0;
};

}  // namespace desktop
