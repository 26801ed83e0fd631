// The occlusion baked into a model's vertex colours: how much of the sky each vertex sees, from
// rays over the hemisphere round its normal against the model's own triangles (and the ground
// under a model that stands on it). The rays are a fixed set and the results are rounded to the
// bytes the file stores, so the files come out the same on every run.

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstdint>
#include <map>

#include <glm/geometric.hpp>

#include "model_kit.h"

namespace models {

namespace {

constexpr float pi = 3.14159265358979f;
constexpr int kRays = 64;

// As the positions are snapped (model_kit.cpp).
float snap(float v) { return std::round(v * 4096.0f) / 4096.0f; }
glm::vec3 snap(glm::vec3 v) { return {snap(v.x), snap(v.y), snap(v.z)}; }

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

void Model::bake_occlusion(glm::vec3 size, float reach, std::optional<float> ground, float detail) {
  occlusion_ = Occlusion{size, reach, ground, detail};
}

Model Model::refined() const {
  Model out(looks_);
  out.occlusion_ = occlusion_;
  out.tint_ = tint_;
  out.fade_ = fade_;
  if (!occlusion_ || occlusion_->detail <= 0.0f) {
    out.positions_ = positions_, out.normals_ = normals_, out.uvs_ = uvs_, out.parts_ = parts_;
    return out;
  }
  const glm::vec3 size = occlusion_->size;
  const float detail = occlusion_->detail;
  // How many pieces an edge from a to b is cut into, at the scene's size; at most 12.
  auto pieces = [&](glm::vec3 a, glm::vec3 b) {
    const float n = std::ceil(glm::length((b - a) * size) / detail - 1e-3f);
    return std::clamp(static_cast<int>(n), 1, 12);
  };
  // The indices of the triangles that belong to a face, by look, to leave out below.
  std::vector<std::vector<bool>> in_face(parts_.size());
  for (std::size_t l = 0; l < parts_.size(); ++l) in_face[l].assign(parts_[l].size(), false);
  for (const Face& f : faces_)
    for (std::size_t k = 0; k < f.indices; ++k) in_face[f.look][f.first_index + k] = true;
  // The other triangles as they are, their vertices copied once.
  std::vector<uint32_t> moved(positions_.size(), UINT32_MAX);
  auto keep = [&](uint32_t v) {
    if (moved[v] == UINT32_MAX) {
      moved[v] = static_cast<uint32_t>(out.positions_.size());
      out.positions_.push_back(positions_[v]);
      out.normals_.push_back(normals_[v]);
      out.uvs_.push_back(uvs_[v]);
    }
    return moved[v];
  };
  for (std::size_t l = 0; l < parts_.size(); ++l)
    for (std::size_t k = 0; k + 2 < parts_[l].size(); k += 3)
      if (!in_face[l][k])
        for (int j = 0; j < 3; ++j) out.parts_[l].push_back(keep(parts_[l][k + static_cast<std::size_t>(j)]));
  // Each face cut up, its new vertices shared within it (the same point is the same number
  // however it was reached: the positions are snapped).
  for (const Face& f : faces_) {
    const glm::vec3 n = normals_[f.first_vertex];
    std::map<std::array<float, 3>, uint32_t> at;
    auto point = [&](glm::vec3 p, glm::vec2 uv) {
      const glm::vec3 s = snap(p);
      auto [it, fresh] = at.try_emplace({s.x, s.y, s.z}, static_cast<uint32_t>(out.positions_.size()));
      if (fresh) {
        out.positions_.push_back(s);
        out.normals_.push_back(n);
        out.uvs_.push_back(uv);
      }
      return it->second;
    };
    auto& list = out.parts_[f.look];
    auto triangle = [&](uint32_t a, uint32_t b, uint32_t c) {
      if (f.flipped) list.insert(list.end(), {a, c, b});
      else list.insert(list.end(), {a, b, c});
    };
    const auto v = [&](uint32_t k) { return positions_[f.first_vertex + k]; };
    const auto t = [&](uint32_t k) { return uvs_[f.first_vertex + k]; };
    if (f.vertices == 4) {
      // A grid across the quad.
      const int nu = std::max(pieces(v(0), v(1)), pieces(v(3), v(2)));
      const int nv = std::max(pieces(v(0), v(3)), pieces(v(1), v(2)));
      std::vector<uint32_t> grid;
      for (int j = 0; j <= nv; ++j)
        for (int i = 0; i <= nu; ++i) {
          const float s = static_cast<float>(i) / static_cast<float>(nu), r = static_cast<float>(j) / static_cast<float>(nv);
          grid.push_back(point((v(0) * (1 - s) + v(1) * s) * (1 - r) + (v(3) * (1 - s) + v(2) * s) * r,
                               (t(0) * (1 - s) + t(1) * s) * (1 - r) + (t(3) * (1 - s) + t(2) * s) * r));
        }
      const auto row = static_cast<uint32_t>(nu + 1);
      for (uint32_t j = 0; j < static_cast<uint32_t>(nv); ++j)
        for (uint32_t i = 0; i < static_cast<uint32_t>(nu); ++i) {
          const uint32_t a = grid[j * row + i], b = grid[j * row + i + 1], c = grid[(j + 1) * row + i + 1],
                         d = grid[(j + 1) * row + i];
          triangle(a, b, c);
          triangle(a, c, d);
        }
      continue;
    }
    // A triangle as it is, or an outline of more corners as a fan round its middle; each of
    // those triangles cut into n by n smaller ones.
    std::vector<std::array<glm::vec3, 3>> fan;
    std::vector<std::array<glm::vec2, 3>> fan_uv;
    if (f.vertices == 3) {
      fan.push_back({v(0), v(1), v(2)});
      fan_uv.push_back({t(0), t(1), t(2)});
    } else {
      glm::vec3 c{0.0f};
      glm::vec2 cu{0.0f};
      for (uint32_t k = 0; k < f.vertices; ++k) c += v(k), cu += t(k);
      c /= static_cast<float>(f.vertices), cu /= static_cast<float>(f.vertices);
      for (uint32_t k = 0; k < f.vertices; ++k) {
        const uint32_t j = (k + 1) % f.vertices;
        fan.push_back({c, v(k), v(j)});
        fan_uv.push_back({cu, t(k), t(j)});
      }
    }
    int cuts = 1;
    for (const auto& tri : fan)
      cuts = std::max({cuts, pieces(tri[0], tri[1]), pieces(tri[1], tri[2]), pieces(tri[0], tri[2])});
    cuts = std::min(cuts, 8);
    for (std::size_t q = 0; q < fan.size(); ++q) {
      const auto& p = fan[q];
      const auto& w = fan_uv[q];
      auto grid_point = [&](int i, int j) {
        const float a = static_cast<float>(i) / static_cast<float>(cuts), b = static_cast<float>(j) / static_cast<float>(cuts);
        return point(p[0] + (p[1] - p[0]) * a + (p[2] - p[0]) * b, w[0] + (w[1] - w[0]) * a + (w[2] - w[0]) * b);
      };
      for (int j = 0; j < cuts; ++j)
        for (int i = 0; i + j < cuts; ++i) {
          triangle(grid_point(i, j), grid_point(i + 1, j), grid_point(i, j + 1));
          if (i + j + 1 < cuts) triangle(grid_point(i + 1, j), grid_point(i + 1, j + 1), grid_point(i, j + 1));
        }
    }
  }
  return out;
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
