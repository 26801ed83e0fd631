/*
 * Builds the built-in meshes from code on first request, and tests rays against a mesh.
 * builtin_mesh() finds the name in a table, runs its make function and keeps the result for the
 * rest of the program, under a lock. Each make function creates a Builder whose looks fix the
 * submeshes and their order, adds shapes to it and ends with finish(), which joins the index lists
 * and fits the bounds. The Builder turns each face outward, whatever order its corners are given
 * in round the edge. ray_cast() needs that winding to skip faces seen from behind.
 */
#include "platform/desktop/meshes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <memory>
#include <mutex>

#include <glm/geometric.hpp>

namespace desktop {

namespace {

constexpr float pi = 3.14159265358979f;

struct SubmeshLook {
  glm::vec4 color{0.8f, 0.8f, 0.8f, 1.0f};
  glm::vec3 emission{0.0f};
  float shininess = 0.2f;
};

// Gathers triangles in one list per submesh, so shapes may be added in whatever order suits. The
// `sub` arguments index those lists unchecked and must be below the number of looks. A Builder
// serves for one mesh, since finish() moves it out.
class Builder {
 public:
  explicit Builder(std::string name, std::vector<SubmeshLook> looks) : looks_(std::move(looks)) {
    mesh_.name = std::move(name);
    parts_.resize(looks_.size());
  }

  glm::vec3 pos(uint32_t i) const { return mesh_.vertices[i].position; }

  uint32_t vertex(glm::vec3 p, glm::vec3 n, glm::vec2 uv) {
    mesh_.vertices.push_back({p, n, uv});
    return static_cast<uint32_t>(mesh_.vertices.size() - 1);
  }

  // A triangle that faces along `outward`: the winding is fixed to counter-clockwise from there.
  void triangle(int sub, uint32_t a, uint32_t b, uint32_t c, glm::vec3 outward) {
    const glm::vec3& pa = mesh_.vertices[a].position;
    glm::vec3 n = glm::cross(mesh_.vertices[b].position - pa, mesh_.vertices[c].position - pa);
    // The squared cross product is four times the squared area. Legs of 0.001 give 1e-12 and stay;
    // legs of 0.0003 give about 8e-15 and are dropped. round_body() relies on this at its poles,
    // where two corners coincide.
    if (glm::dot(n, n) < 1e-14f) return;  // degenerate
    auto& list = parts_[static_cast<std::size_t>(sub)];
    // Only the sign counts, so `outward` need not be normalised or exact. Swapping b and c
    // reverses the winding.
    if (glm::dot(n, outward) >= 0.0f) {
      list.insert(list.end(), {a, b, c});
    } else {
      list.insert(list.end(), {a, c, b});
    }
  }

  // A flat quad p0 p1 p2 p3 (in order round its edge) facing away from `inside`.
  void quad(int sub, glm::vec3 p0, glm::vec3 p1, glm::vec3 p2, glm::vec3 p3, glm::vec3 inside) {
    glm::vec3 n = glm::cross(p1 - p0, p2 - p0);
    // When p0, p1 and p2 lie on one line or coincide, the other half of the quad may still give a
    // normal; if neither does, nothing is added.
    if (glm::dot(n, n) < 1e-14f) n = glm::cross(p2 - p0, p3 - p0);
    if (glm::dot(n, n) < 1e-14f) return;
    n = glm::normalize(n);
    glm::vec3 centre = (p0 + p1 + p2 + p3) * 0.25f;
    // The side is judged from the quad's centre, so `inside` must not lie in the quad's own plane:
    // there the dot product is 0 and the corner order would decide.
    if (glm::dot(n, centre - inside) < 0.0f) n = -n;
    uint32_t a = vertex(p0, n, {0, 0}), b = vertex(p1, n, {1, 0}), c = vertex(p2, n, {1, 1}),
             d = vertex(p3, n, {0, 1});
    triangle(sub, a, b, c, n);
    triangle(sub, a, c, d, n);
  }

  void flat_triangle(int sub, glm::vec3 p0, glm::vec3 p1, glm::vec3 p2, glm::vec3 inside) {
    glm::vec3 n = glm::cross(p1 - p0, p2 - p0);
    if (glm::dot(n, n) < 1e-14f) return;
    n = glm::normalize(n);
    if (glm::dot(n, (p0 + p1 + p2) / 3.0f - inside) < 0.0f) n = -n;
    uint32_t a = vertex(p0, n, {0, 0}), b = vertex(p1, n, {1, 0}), c = vertex(p2, n, {0.5f, 1});
    triangle(sub, a, b, c, n);
  }

  // A convex block from 8 corners: bottom four then top four, each round the same way
  // (x-z-, x+z-, x+z+, x-z+). faces[k] is the submesh of bottom, top, front (+z), back (-z),
  // left (-x), right (+x); -1 leaves the face out.
  void block(const std::array<glm::vec3, 8>& c, const std::array<int, 6>& faces) {
    // The mean of the corners lies inside a convex block, which is what lets quad() tell out from
    // in for each face.
    glm::vec3 inside{0.0f};
    for (const auto& p : c) inside += p;
    inside /= 8.0f;
    if (faces[0] >= 0) quad(faces[0], c[0], c[1], c[2], c[3], inside);
    if (faces[1] >= 0) quad(faces[1], c[4], c[5], c[6], c[7], inside);
    if (faces[2] >= 0) quad(faces[2], c[3], c[2], c[6], c[7], inside);
    if (faces[3] >= 0) quad(faces[3], c[0], c[1], c[5], c[4], inside);
    if (faces[4] >= 0) quad(faces[4], c[0], c[3], c[7], c[4], inside);
    if (faces[5] >= 0) quad(faces[5], c[1], c[2], c[6], c[5], inside);
  }

  // An axis-aligned box from `lo` to `hi`, every face in `sub`.
  void box(int sub, glm::vec3 lo, glm::vec3 hi) {
    block({glm::vec3{lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {hi.x, lo.y, hi.z}, {lo.x, lo.y, hi.z},
           {lo.x, hi.y, lo.z}, {hi.x, hi.y, lo.z}, {hi.x, hi.y, hi.z}, {lo.x, hi.y, hi.z}},
          {sub, sub, sub, sub, sub, sub});
  }

  // A box whose bottom spans z0..z1 and top spans z2..z3, half width wb at the bottom and wt at
  // the top, from y0 to y1 (shapes with sloped ends).
  void tapered(const std::array<int, 6>& faces, float y0, float y1, float wb, float wt, float z0,
               float z1, float z2, float z3) {
    block({glm::vec3{-wb, y0, z0}, {wb, y0, z0}, {wb, y0, z1}, {-wb, y0, z1}, {-wt, y1, z2},
           {wt, y1, z2}, {wt, y1, z3}, {-wt, y1, z3}},
          faces);
  }

  MeshData finish() {
    // Parts are laid one after another, so each submesh is one unbroken range of indices. A part
    // without triangles still gets a Submesh with count 0; leaving it out would shift the later
    // ones onto the wrong materials.
    for (std::size_t k = 0; k < parts_.size(); ++k) {
      Submesh s;
      s.first = static_cast<uint32_t>(mesh_.indices.size());
      s.count = static_cast<uint32_t>(parts_[k].size());
      s.default_color = looks_[k].color;
      s.default_emission = looks_[k].emission;
      s.default_shininess = looks_[k].shininess;
      mesh_.indices.insert(mesh_.indices.end(), parts_[k].begin(), parts_[k].end());
      mesh_.submeshes.push_back(s);
    }
    mesh_.fit_bounds();
    // A plain return would copy a member, so std::move saves copying the vertices.
    return std::move(mesh_);
  }

 private:
  MeshData mesh_;
  std::vector<SubmeshLook> looks_;
  std::vector<std::vector<uint32_t>> parts_;
};

const SubmeshLook plain{};

MeshData make_box() {
  Builder b("box", {plain});
  b.box(0, glm::vec3(-0.5f), glm::vec3(0.5f));
  return b.finish();
}

MeshData make_plane() {
  Builder b("plane", {plain});
  // The cross product of these corners points down. With `inside` at y = -1, the centre minus
  // `inside` is (0, 1, 0), so quad() flips the normal to +Y.
  b.quad(0, {-0.5f, 0, -0.5f}, {0.5f, 0, -0.5f}, {0.5f, 0, 0.5f}, {-0.5f, 0, 0.5f}, {0, -1, 0});
  return b.finish();
}

// A round solid along Y from y0 to y1 with radius r (sides smooth), caps flat.
void cylinder_along_y(Builder& b, int side, int caps, float r, float y0, float y1, int segments) {
  std::vector<uint32_t> lower, upper;
  // One step more than there are segments: the seam's vertices are doubled so that u runs on to 1.
  // Sharing the first ones would squeeze the whole texture backwards into the last segment.
  for (int k = 0; k <= segments; ++k) {
    float a = 2.0f * pi * static_cast<float>(k) / static_cast<float>(segments);
    glm::vec3 n{std::sin(a), 0.0f, std::cos(a)};
    float u = static_cast<float>(k) / static_cast<float>(segments);
    lower.push_back(b.vertex({n.x * r, y0, n.z * r}, n, {u, 0}));
    upper.push_back(b.vertex({n.x * r, y1, n.z * r}, n, {u, 1}));
  }
  for (int k = 0; k < segments; ++k) {
    glm::vec3 out = glm::vec3(std::sin(2.0f * pi * (static_cast<float>(k) + 0.5f) / static_cast<float>(segments)), 0,
                              std::cos(2.0f * pi * (static_cast<float>(k) + 0.5f) / static_cast<float>(segments)));
    b.triangle(side, lower[k], lower[k + 1], upper[k + 1], out);
    b.triangle(side, lower[k], upper[k + 1], upper[k], out);
  }
  for (int end = 0; end < 2; ++end) {
    float y = end ? y1 : y0;
    glm::vec3 n{0.0f, end ? 1.0f : -1.0f, 0.0f};
    // The caps need vertices of their own, because the side's normals point outwards and these
    // along Y.
    uint32_t centre = b.vertex({0, y, 0}, n, {0.5f, 0.5f});
    std::vector<uint32_t> ring;
    for (int k = 0; k <= segments; ++k) {
      float a = 2.0f * pi * static_cast<float>(k) / static_cast<float>(segments);
      ring.push_back(b.vertex({std::sin(a) * r, y, std::cos(a) * r}, n,
                              {0.5f + 0.5f * std::sin(a), 0.5f + 0.5f * std::cos(a)}));
    }
    for (int k = 0; k < segments; ++k) b.triangle(caps, centre, ring[k], ring[k + 1], n);
  }
}

MeshData make_cylinder() {
  Builder b("cylinder", {plain});
  cylinder_along_y(b, 0, 0, 0.5f, -0.5f, 0.5f, 28);
  return b.finish();
}

// A sphere of radius r made of rings; with `stretch` > 0 the two halves move apart by that much
// (a capsule).
void round_body(Builder& b, float r, float stretch, int rings, int segments) {
  std::vector<std::vector<uint32_t>> grid;
  // For a capsule, the equator is doubled so the two halves can part.
  for (int i = 0; i <= rings; ++i) {
    // `rings` must be even for this row to be the equator: of 16, row 8 has polar angle pi / 2.
    int half_rings = rings / 2;
    bool upper_half = i <= half_rings;
    int copies = (stretch > 0.0f && i == half_rings) ? 2 : 1;
    for (int copy = 0; copy < copies; ++copy) {
      float t = static_cast<float>(i) / static_cast<float>(rings);
      float polar = pi * t;  // 0 at the top
      float y = std::cos(polar) * r;
      float ring_r = std::sin(polar) * r;
      // The upper half moves up, the rest and the equator's second copy down. For the capsule that
      // is 0.25 each way, which leaves a straight wall from y = -0.25 to 0.25 between the two
      // copies.
      float shift = stretch * 0.5f * ((upper_half && copy == 0) ? 1.0f : -1.0f);
      std::vector<uint32_t> row;
      for (int k = 0; k <= segments; ++k) {
        float a = 2.0f * pi * static_cast<float>(k) / static_cast<float>(segments);
        glm::vec3 n{std::sin(a) * std::sin(polar), std::cos(polar), std::cos(a) * std::sin(polar)};
        row.push_back(b.vertex({std::sin(a) * ring_r, y + shift, std::cos(a) * ring_r}, n,
                               {static_cast<float>(k) / static_cast<float>(segments), 1.0f - t}));
      }
      grid.push_back(std::move(row));
    }
  }
  // Rows run from top to bottom. In the first and the last row of cells two corners meet at the
  // pole, so triangle() drops one of each cell's two triangles.
  for (std::size_t i = 0; i + 1 < grid.size(); ++i) {
    for (int k = 0; k < segments; ++k) {
      uint32_t a = grid[i][k], c = grid[i][k + 1], d = grid[i + 1][k], e = grid[i + 1][k + 1];
      // The face's outward direction: from the axis through the middle of the four.
      glm::vec3 mid = (b.pos(a) + b.pos(c) + b.pos(d) + b.pos(e)) * 0.25f;
      // Clamping y gives the nearest point on the line between the two half centres. For the
      // capsule, a middle at y = 0.4 is measured from 0.25, one at y = 0.1 from its own height;
      // without stretch it is the origin.
      glm::vec3 out = mid - glm::vec3(0.0f, std::clamp(mid.y, -stretch * 0.5f, stretch * 0.5f), 0.0f);
      b.triangle(0, a, d, e, out);
      b.triangle(0, a, e, c, out);
    }
  }
}


MeshData make_sphere() {
  Builder b("sphere", {plain});
  round_body(b, 0.5f, 0.0f, 16, 24);
  return b.finish();
}

MeshData make_capsule() {
  Builder b("capsule", {plain});
  round_body(b, 0.25f, 0.5f, 16, 20);
  return b.finish();
}

MeshData make_wedge() {
  Builder b("wedge", {plain});
  // The slope's centre is the origin, so the origin could not tell its two sides apart. This point
  // lies below the slope (y less than z) and within the other faces.
  glm::vec3 inside{0.0f, -0.2f, 0.2f};
  glm::vec3 a{-0.5f, -0.5f, -0.5f}, c{0.5f, -0.5f, -0.5f};  // the low edge
  glm::vec3 d{-0.5f, -0.5f, 0.5f}, e{0.5f, -0.5f, 0.5f};    // bottom of the back
  glm::vec3 f{-0.5f, 0.5f, 0.5f}, g{0.5f, 0.5f, 0.5f};      // the high edge
  b.quad(0, a, c, e, d, inside);   // bottom
  b.quad(0, a, c, g, f, inside);   // slope
  b.quad(0, d, e, g, f, inside);   // back
  b.flat_triangle(0, a, d, f, inside);
  b.flat_triangle(0, c, e, g, inside);
  return b.finish();
}

MeshData make_wheel() {
  SubmeshLook tyre{{0.09f, 0.09f, 0.1f, 1.0f}, {0, 0, 0}, 0.1f};
  SubmeshLook hub{{0.78f, 0.79f, 0.82f, 1.0f}, {0, 0, 0}, 0.6f};
  Builder b("wheel", {tyre, hub});
  const int segments = 24;
  const float r = 0.5f, inner = 0.3f;
  // Tread: a cylinder along X.
  std::vector<uint32_t> left, right;
  // cylinder_along_y() has a fixed axis, so the tread is built here in the same way about X.
  for (int k = 0; k <= segments; ++k) {
    float a = 2.0f * pi * static_cast<float>(k) / static_cast<float>(segments);
    glm::vec3 n{0.0f, std::sin(a), std::cos(a)};
    float u = static_cast<float>(k) / static_cast<float>(segments);
    left.push_back(b.vertex({-0.5f, n.y * r, n.z * r}, n, {u, 0}));
    right.push_back(b.vertex({0.5f, n.y * r, n.z * r}, n, {u, 1}));
  }
  for (int k = 0; k < segments; ++k) {
    float a = 2.0f * pi * (static_cast<float>(k) + 0.5f) / static_cast<float>(segments);
    glm::vec3 out{0.0f, std::sin(a), std::cos(a)};
    b.triangle(0, left[k], left[k + 1], right[k + 1], out);
    b.triangle(0, left[k], right[k + 1], right[k], out);
  }
  // Side walls (tyre) and a star-shaped hub on both sides, so that turning shows.
  for (int side = 0; side < 2; ++side) {
    float x = side ? 0.5f : -0.5f;
    glm::vec3 n{side ? 1.0f : -1.0f, 0.0f, 0.0f};
    for (int k = 0; k < segments; ++k) {
      float a0 = 2.0f * pi * static_cast<float>(k) / static_cast<float>(segments);
      float a1 = 2.0f * pi * static_cast<float>(k + 1) / static_cast<float>(segments);
      glm::vec3 o0{x, std::sin(a0) * r, std::cos(a0) * r}, o1{x, std::sin(a1) * r, std::cos(a1) * r};
      glm::vec3 i0{x, std::sin(a0) * inner, std::cos(a0) * inner};
      glm::vec3 i1{x, std::sin(a1) * inner, std::cos(a1) * inner};
      uint32_t v0 = b.vertex(o0, n, {0, 0}), v1 = b.vertex(o1, n, {1, 0}),
               v2 = b.vertex(i1, n, {1, 1}), v3 = b.vertex(i0, n, {0, 1});
      b.triangle(0, v0, v1, v2, n);
      b.triangle(0, v0, v2, v3, n);
    }
    // Hub: a dark disc inside the wall, then a bright five-spoke star on it.
    float hx = x + (side ? 0.005f : -0.005f);
    // The star stands 0.005 outside the disc, at x = 0.505 or -0.505, because at the same depth
    // the two would flicker. That makes the mesh's bounds slightly wider than its tread.
    uint32_t centre = b.vertex({hx, 0, 0}, n, {0.5f, 0.5f});
    const int points = 10;
    std::vector<uint32_t> star;
    for (int k = 0; k <= points; ++k) {
      float a = 2.0f * pi * static_cast<float>(k) / static_cast<float>(points);
      // Even points are tips at 0.3, odd ones notches at 0.135, which gives five spokes. `points`
      // must be even, so that the closing point 10 is a tip like point 0.
      float rr = (k % 2 == 0) ? inner : inner * 0.45f;
      star.push_back(b.vertex({hx, std::sin(a) * rr, std::cos(a) * rr}, n, {0.5f, 0.5f}));
    }
    for (int k = 0; k < points; ++k) b.triangle(1, centre, star[k], star[k + 1], n);
    uint32_t back_centre = b.vertex({x, 0, 0}, n, {0.5f, 0.5f});
    std::vector<uint32_t> disc;
    for (int k = 0; k <= segments; ++k) {
      float a = 2.0f * pi * static_cast<float>(k) / static_cast<float>(segments);
      disc.push_back(b.vertex({x, std::sin(a) * inner, std::cos(a) * inner}, n, {0.5f, 0.5f}));
    }
    for (int k = 0; k < segments; ++k) b.triangle(0, back_centre, disc[k], disc[k + 1], n);
  }
  return b.finish();
}

MeshData make_car_body() {
  SubmeshLook paint{{0.8f, 0.8f, 0.8f, 1.0f}, {0, 0, 0}, 0.5f};
  SubmeshLook glass{{0.16f, 0.22f, 0.3f, 1.0f}, {0, 0, 0}, 0.9f};
  SubmeshLook head{{1.0f, 0.96f, 0.78f, 1.0f}, {0.55f, 0.52f, 0.4f}, 0.5f};
  SubmeshLook tail{{0.85f, 0.07f, 0.05f, 1.0f}, {0.3f, 0.02f, 0.01f}, 0.5f};
  SubmeshLook trim{{0.13f, 0.13f, 0.14f, 1.0f}, {0, 0, 0}, 0.2f};
  // The numbers in the face lists and the first argument of box() below are positions in this
  // list. Reordering it would also change which of a renderer's materials colours which part.
  Builder b("car_body", {paint, glass, head, tail, trim});
  // Lower body: a slight slope at the nose and the tail.
  b.tapered({0, 0, 0, 0, 0, 0}, -0.42f, 0.02f, 0.5f, 0.49f, -0.47f, 0.47f, -0.49f, 0.44f);
  // Cabin: glass all round, roof in paint, windscreen raked.
  b.tapered({-1, 0, 1, 1, 1, 1}, 0.02f, 0.5f, 0.45f, 0.39f, -0.36f, 0.2f, -0.3f, 0.0f);
  // Lights.
  b.box(2, {0.26f, -0.16f, 0.43f}, {0.44f, -0.04f, 0.475f});
  b.box(2, {-0.44f, -0.16f, 0.43f}, {-0.26f, -0.04f, 0.475f});
  b.box(3, {0.28f, -0.14f, -0.485f}, {0.45f, -0.04f, -0.46f});
  b.box(3, {-0.45f, -0.14f, -0.485f}, {-0.28f, -0.04f, -0.46f});
  // Bumpers and sills.
  b.box(4, {-0.5f, -0.5f, 0.38f}, {0.5f, -0.33f, 0.5f});
  b.box(4, {-0.5f, -0.5f, -0.5f}, {0.5f, -0.33f, -0.38f});
  // The sills fill the length between the bumpers and reach x = 0.505, past the body's half width
  // of 0.5, so that their sides do not coincide with it.
  b.box(4, {-0.505f, -0.46f, -0.38f}, {0.505f, -0.38f, 0.38f});
  return b.finish();
}

MeshData make_bike_body() {
  SubmeshLook paint{{0.8f, 0.8f, 0.8f, 1.0f}, {0, 0, 0}, 0.5f};
  SubmeshLook frame{{0.16f, 0.16f, 0.18f, 1.0f}, {0, 0, 0}, 0.5f};
  SubmeshLook head{{1.0f, 0.96f, 0.78f, 1.0f}, {0.55f, 0.52f, 0.4f}, 0.5f};
  Builder b("bike_body", {paint, frame, head});
  // Engine block and frame.
  b.box(1, {-0.3f, -0.3f, -0.18f}, {0.3f, 0.04f, 0.2f});
  // Tank, narrowing upwards.
  b.tapered({0, 0, 0, 0, 0, 0}, 0.04f, 0.3f, 0.42f, 0.3f, -0.02f, 0.3f, 0.02f, 0.26f);
  // Seat.
  b.tapered({1, 1, 1, 1, 1, 1}, 0.04f, 0.19f, 0.36f, 0.32f, -0.42f, -0.02f, -0.4f, 0.02f);
  // Tail piece, rising to the back.
  b.block({glm::vec3{-0.3f, 0.02f, -0.5f}, {0.3f, 0.02f, -0.5f}, {0.3f, 0.02f, -0.3f},
           {-0.3f, 0.02f, -0.3f}, {-0.26f, 0.28f, -0.5f}, {0.26f, 0.28f, -0.5f},
           {0.26f, 0.12f, -0.3f}, {-0.26f, 0.12f, -0.3f}},
          {0, 0, 0, 0, 0, 0});
  // Front fork, raked back towards the top.
  b.block({glm::vec3{-0.2f, -0.5f, 0.4f}, {0.2f, -0.5f, 0.4f}, {0.2f, -0.5f, 0.46f},
           {-0.2f, -0.5f, 0.46f}, {-0.2f, 0.36f, 0.27f}, {0.2f, 0.36f, 0.27f},
           {0.2f, 0.36f, 0.33f}, {-0.2f, 0.36f, 0.33f}},
          {1, 1, 1, 1, 1, 1});
  // Handlebar and head light.
  b.box(1, {-0.5f, 0.36f, 0.25f}, {0.5f, 0.42f, 0.31f});
  // Over the lamp's height the fork's front face leans from about z = 0.357 to 0.339, so a lamp
  // starting at 0.33 is sunk into it and leaves no gap.
  b.box(2, {-0.16f, 0.18f, 0.33f}, {0.16f, 0.3f, 0.41f});
  // Front mudguard in paint.
  b.box(0, {-0.22f, -0.08f, 0.32f}, {0.22f, -0.02f, 0.5f});
  return b.finish();
}

struct Entry {
  const char* name;
  MeshData (*make)();
};
// builtin_mesh() takes the first match and builtin_mesh_list() keeps this order. A new mesh needs
// a line here to be found.
const Entry entries[] = {{"box", make_box},         {"cylinder", make_cylinder},
                         {"sphere", make_sphere},   {"plane", make_plane},
                         {"wedge", make_wedge},     {"capsule", make_capsule},
                         {"wheel", make_wheel},     {"car_body", make_car_body},
                         {"bike_body", make_bike_body}};

}  // namespace

void MeshData::fit_bounds() {
  if (vertices.empty()) return;
  // Starting from a real vertex, not from 0, keeps the origin out of the bounds of a mesh that
  // lies to one side of it.
  min = max = vertices.front().position;
  for (const MeshVertex& v : vertices) {
    min = glm::min(min, v.position);
    max = glm::max(max, v.position);
  }
}

const MeshData* builtin_mesh(std::string_view name) {
  // The lock is held during the build too, so two threads asking for the same name at once get one
  // mesh, not two.
  static std::mutex lock;
  // Entries are never removed and each mesh has its own allocation, so pointers handed out stay
  // valid until the program ends. std::less<> allows the lookup by string_view without making a
  // string.
  static std::map<std::string, std::unique_ptr<MeshData>, std::less<>> made;
  std::lock_guard<std::mutex> guard(lock);
  auto it = made.find(name);
  if (it != made.end()) return it->second.get();
  for (const Entry& e : entries) {
    if (name == e.name) {
      auto mesh = std::make_unique<MeshData>(e.make());
      const MeshData* p = mesh.get();
      made.emplace(std::string(name), std::move(mesh));
      return p;
    }
  }
  return nullptr;
}

std::string builtin_mesh_list() {
  std::string out;
  for (const Entry& e : entries) out += (out.empty() ? "" : ", ") + std::string(e.name);
  return out;
}

std::optional<RayHit> ray_cast(const MeshData& mesh, glm::vec3 origin, glm::vec3 direction,
                               float max_distance) {
  std::optional<RayHit> best;
  for (std::size_t k = 0; k + 2 < mesh.indices.size(); k += 3) {
    glm::vec3 p0 = mesh.vertices[mesh.indices[k]].position;
    glm::vec3 p1 = mesh.vertices[mesh.indices[k + 1]].position;
    glm::vec3 p2 = mesh.vertices[mesh.indices[k + 2]].position;
    glm::vec3 e1 = p1 - p0, e2 = p2 - p0;
    glm::vec3 n = glm::cross(e1, e2);
    // A ray parallel to the triangle is skipped here too. A ray that starts inside a closed convex
    // mesh hits nothing, as each face turns away from it.
    if (glm::dot(n, direction) >= 0.0f) continue;  // facing away
    glm::vec3 pv = glm::cross(direction, e2);
    float det = glm::dot(e1, pv);
    // det equals -dot(n, direction), so it is positive here; this drops rays that barely graze the
    // triangle before they reach the division.
    if (std::abs(det) < 1e-12f) continue;
    float inv = 1.0f / det;
    glm::vec3 tv = origin - p0;
    float u = glm::dot(tv, pv) * inv;
    // u and v are the weights of p1 and p2 at the hit point, and 1 - u - v that of p0. All three
    // must be at least 0 for the point to lie in the triangle.
    if (u < 0.0f || u > 1.0f) continue;
    glm::vec3 qv = glm::cross(tv, e1);
    float v = glm::dot(direction, qv) * inv;
    if (v < 0.0f || u + v > 1.0f) continue;
    float t = glm::dot(e2, qv) * inv;
    // t counts lengths of `direction`: from y = 2 over the plane mesh with direction (0, -2, 0), t
    // is 1. A negative t lies behind the origin.
    if (t < 0.0f || t > max_distance) continue;
    if (!best || t < best->distance) best = RayHit{t, glm::normalize(n)};
  }
  return best;
}

}  // namespace desktop
