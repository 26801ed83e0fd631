#include "platform/desktop/ui_batches.h"

#include <glm/common.hpp>

namespace desktop {

namespace {
bool overlap(glm::vec2 lo, glm::vec2 hi, glm::vec2 glo, glm::vec2 ghi) {
  // Quads that only touch cover different pixels: they do not overlap.
  return lo.x < ghi.x && hi.x > glo.x && lo.y < ghi.y && hi.y > glo.y;
}
}  // namespace

void UiBatches::clear() {
  for (std::size_t k = 0; k < used_; ++k) groups_[k].vertices.clear();
  used_ = 0;
}

UiBatches::Group& UiBatches::open(unsigned texture) {
  if (used_ == groups_.size()) groups_.emplace_back();
  Group& g = groups_[used_++];
  g.texture = texture;
  g.fills = false;
  g.vertices.clear();
  return g;
}

void UiBatches::add(const UiVertex (&quad)[6], glm::vec2 lo, glm::vec2 hi, unsigned texture, bool fills) {
  const glm::vec2 qlo = glm::min(lo, hi), qhi = glm::max(lo, hi);
  Group* target = nullptr;
  // From the latest group back: the first that takes this texture, unless a group on the way
  // (drawn after it) lies over the quad.
  const std::size_t stop = used_ > kLookBack ? used_ - kLookBack : 0;
  for (std::size_t k = used_; k > stop; --k) {
    Group& g = groups_[k - 1];
    if (texture == 0 || g.texture == 0 || g.texture == texture) {
      target = &g;
      break;
    }
    if (overlap(qlo, qhi, g.lo, g.hi)) break;
  }
  if (!target) {
    target = &open(texture);
    target->lo = qlo;
    target->hi = qhi;
  } else {
    if (target->texture == 0) target->texture = texture;
    target->lo = target->vertices.empty() ? qlo : glm::min(target->lo, qlo);
    target->hi = target->vertices.empty() ? qhi : glm::max(target->hi, qhi);
  }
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
