// The occlusion baked into a model's vertex colours: how much of the sky each vertex sees, from
// rays over the hemisphere round its normal against the model's own triangles (and the ground
// under a model that stands on it). The rays are a fixed set and the results are rounded to the
// bytes the file stores, so the files come out the same on every run.

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "model_kit.h"

namespace models {

namespace {

constexpr float pi = 3.14159265358979f;
constexpr int kRays = 64;

// The rays in the frame of a normal along +z: spread evenly over the disc below the hemisphere
// (a golden-angle spiral) and lifted onto it, so that they fall as the light of an even sky falls
// on a face (more of them near the normal than near the horizon). Rounded to a fixed grid so
// that every machine casts the same ones.
const std::array<glm::vec3, kRays>& rays() {
  static const std::array<glm::vec3, kRays> table = [] {
    std::array<glm::vec3, kRays> t{};
    const float golden = pi * (3.0f - std::sqrt(5.0f));
    for (int k = 0; k < kRays; ++k) {
      const float u = (static_cast<float>(k) + 0.5f) / static_cast<float>(kRays);
      const float r = std::sqrt(u), a = golden * static_cast<float>(k);
      auto snap = [](float v) { return std::round(v * 4096.0f) / 4096.0f; };
      t[static_cast<std::size_t>(k)] = {snap(r * std::cos(a)), snap(r * std::sin(a)), snap(std::sqrt(1.0f - u))};
    }
    return t;
  }();
  return table;
}

struct Triangle {
  glm::vec3 a, ab, ac, lo, hi;
};

// How far along the ray from `o` (direction `d`, unit length) the triangle lies, either side
// facing; a negative number when the ray misses it.
float hit(const Triangle& t, glm::vec3 o, glm::vec3 d) {
  const glm::vec3 p = glm::cross(d, t.ac);
  const float det = glm::dot(t.ab, p);
  if (std::abs(det) < 1e-12f) return -1.0f;
  const float inv = 1.0f / det;
  const glm::vec3 s = o - t.a;
  const float u = glm::dot(s, p) * inv;
  if (u < 0.0f || u > 1.0f) return -1.0f;
  const glm::vec3 q = glm::cross(s, t.ab);
  const float v = glm::dot(d, q) * inv;
  if (v < 0.0f || u + v > 1.0f) return -1.0f;
  return glm::dot(t.ac, q) * inv;
}

}  // namespace

void Model::bake_occlusion(glm::vec3 size, float reach, std::optional<float> ground) {
  occlusion_ = Occlusion{size, reach, ground};
}

std::vector<std::array<uint8_t, 3>> Model::vertex_colors() const {
  const std::size_t count = positions_.size();
  std::vector<glm::vec3> colour(count, glm::vec3(1.0f));
  if (tint_)
    for (std::size_t k = 0; k < count; ++k) colour[k] = glm::clamp(tint_(positions_[k]), 0.0f, 1.0f);
  if (occlusion_) {
    const glm::vec3 size = occlusion_->size;
    const float reach = occlusion_->reach;
    std::vector<Triangle> tris;
    // Where each vertex's faces lie from it: the middle of the triangles that use it.
    std::vector<glm::vec3> middle(count, glm::vec3(0.0f));
    std::vector<int> uses(count, 0);
    for (const auto& part : parts_)
      for (std::size_t k = 0; k + 2 < part.size(); k += 3) {
        const glm::vec3 a = positions_[part[k]] * size, b = positions_[part[k + 1]] * size,
                        c = positions_[part[k + 2]] * size;
        tris.push_back({a, b - a, c - a, glm::min(a, glm::min(b, c)), glm::max(a, glm::max(b, c))});
        for (int j = 0; j < 3; ++j) {
          middle[part[k + static_cast<std::size_t>(j)]] += (a + b + c) / 3.0f;
          ++uses[part[k + static_cast<std::size_t>(j)]];
        }
      }
    std::vector<const Triangle*> near;
    for (std::size_t k = 0; k < count; ++k) {
      glm::vec3 n = normals_[k] / size;
      if (glm::dot(n, n) < 1e-12f) continue;
      n = glm::normalize(n);
      // Off the surface by a centimetre, so that the rays leave the vertex's own face (and a
      // panel laid a few millimetres over it) behind, and a centimetre in from the face's edge
      // towards its middle: a vertex in an inside corner lies in the plane of the other face,
      // which a ray from exactly there would never hit.
      glm::vec3 o = positions_[k] * size;
      if (uses[k] > 0) {
        const glm::vec3 in = middle[k] / static_cast<float>(uses[k]) - o;
        const float len = glm::length(in);
        if (len > 1e-6f) o += in * (std::min(0.01f, 0.1f * len) / len);
      }
      o += n * 0.01f;
      near.clear();
      for (const Triangle& t : tris)
        if (t.hi.x > o.x - reach && t.lo.x < o.x + reach && t.hi.y > o.y - reach && t.lo.y < o.y + reach &&
            t.hi.z > o.z - reach && t.lo.z < o.z + reach)
          near.push_back(&t);
      const glm::vec3 side = glm::normalize(glm::cross(n, std::abs(n.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0)));
      const glm::vec3 up = glm::cross(n, side);
      float open = 0.0f;
      for (const glm::vec3& r : rays()) {
        const glm::vec3 d = glm::normalize(side * r.x + up * r.y + n * r.z);
        float nearest = reach;
        if (occlusion_->ground && d.y < -1e-4f)
          nearest = std::min(nearest, std::max(0.0f, (*occlusion_->ground * size.y - o.y) / d.y));
        for (const Triangle* t : near) {
          const float at = hit(*t, o, d);
          if (at > 0.0f && at < nearest) nearest = at;
        }
        // What is near shuts out the sky; what is nearly a reach away hardly does.
        open += nearest / reach;
      }
      open /= static_cast<float>(kRays);
      // Darker than the share of sky alone (the light that comes in bounces off dark surfaces),
      // but never black: light comes into every crease from somewhere.
      colour[k] *= 0.2f + 0.8f * open * open;
    }
  }
  std::vector<std::array<uint8_t, 3>> out(count);
  for (std::size_t k = 0; k < count; ++k)
    for (int c = 0; c < 3; ++c)
      out[k][static_cast<std::size_t>(c)] = static_cast<uint8_t>(std::lround(std::clamp(colour[k][c], 0.0f, 1.0f) * 255.0f));
  return out;
}

}  // namespace models
