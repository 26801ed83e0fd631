/*
 * Sorts quads into groups by texture without changing the picture, then writes the groups out as
 * one vertex list with a range for each. add() looks back through the latest groups for one that
 * can take the quad, and flatten() reads them in the order they were opened. clear() starts the
 * next list but keeps the groups' storage.
 */
#include "platform/desktop/ui_batches.h"

#include <glm/common.hpp>

namespace desktop {

namespace {
bool overlap(glm::vec2 lo, glm::vec2 hi, glm::vec4 r) {
  // Quads that only touch cover different pixels: they do not overlap.
  return lo.x < r.z && hi.x > r.x && lo.y < r.w && hi.y > r.y;
}

bool overlaps_any(glm::vec2 lo, glm::vec2 hi, const std::vector<glm::vec4>& areas) {
  for (const glm::vec4& r : areas)
    if (overlap(lo, hi, r)) return true;
  return false;
}

void widen(std::vector<glm::vec4>& areas, glm::vec2 lo, glm::vec2 hi) {
  if (!areas.empty()) {
    glm::vec4& last = areas.back();
    const bool near = lo.x <= last.z + UiBatches::kNear && hi.x >= last.x - UiBatches::kNear &&
                      lo.y <= last.w + UiBatches::kNear && hi.y >= last.y - UiBatches::kNear;
    // A last rectangle ending at x = 100 takes in a quad starting at 110 in the same row. A full
    // list widens even for a distant quad; the empty space covered then costs extra groups but
    // cannot break the order.
    if (near || areas.size() >= UiBatches::kAreas) {
      last = {glm::min(glm::vec2(last.x, last.y), lo), glm::max(glm::vec2(last.z, last.w), hi)};
      return;
    }
  }
  areas.push_back({lo, hi});
}
}  // namespace

void UiBatches::clear() {
  for (std::size_t k = 0; k < used_; ++k) groups_[k].vertices.clear();
  used_ = 0;
}

UiBatches::Group& UiBatches::open(unsigned texture) {
  // Growing `groups_` moves its elements, so a Group reference does not outlive the next open().
  if (used_ == groups_.size()) groups_.emplace_back();
  Group& g = groups_[used_++];
  g.texture = texture;
  g.fills = false;
  g.areas.clear();
  g.vertices.clear();
  return g;
}

void UiBatches::add(const UiVertex (&quad)[6], glm::vec2 lo, glm::vec2 hi, unsigned texture, bool fills) {
  // The corners may come in either order; the overlap tests need low before high.
  const glm::vec2 qlo = glm::min(lo, hi), qhi = glm::max(lo, hi);
  Group* target = nullptr;
  // From the latest group back: the first that takes this texture, unless a group on the way
  // (drawn after it) lies over the quad.
  const std::size_t stop = used_ > kLookBack ? used_ - kLookBack : 0;
  // With 30 groups in use, this looks at indices 29 down to 6.
  for (std::size_t k = used_; k > stop; --k) {
    Group& g = groups_[k - 1];
    if (texture == 0 || g.texture == 0 || g.texture == texture) {
      target = &g;
      break;
    }
    // Tested after the texture: joining a group puts the quad after that group's own quads, so
    // overlapping those does no harm.
    if (overlaps_any(qlo, qhi, g.areas)) break;
  }
  if (!target) target = &open(texture);
  // A group opened by plain colour takes the first real texture that joins it.
  if (target->texture == 0) target->texture = texture;
  widen(target->areas, qlo, qhi);
  target->fills = target->fills || fills;
  target->vertices.insert(target->vertices.end(), quad, quad + 6);
}

void UiBatches::flatten(std::vector<UiVertex>& vertices, std::vector<UiBatch>& batches) const {
  vertices.clear();
  batches.clear();
  for (std::size_t k = 0; k < used_; ++k) {
    const Group& g = groups_[k];
    if (g.vertices.empty()) continue;
    batches.push_back({g.texture, vertices.size(), g.vertices.size(), g.fills});
    vertices.insert(vertices.end(), g.vertices.begin(), g.vertices.end());
  }
}

}  // namespace desktop
