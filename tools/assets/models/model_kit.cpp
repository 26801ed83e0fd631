/*
 * Builds triangle meshes from simple solids and writes them as binary glTF. Flat faces go through
 * flat(), which gives each its own vertices and records it, so that refined() can cut it finer;
 * round walls and ground grids push shared vertices and indices directly, unrecorded. Positions,
 * normals and texture coordinates run in parallel arrays, with one index list per look. Look
 * numbers index those lists unchecked, so callers must stay within the looks given to the
 * constructor. write() comes last and turns the arrays into one buffer, with a primitive for each
 * look that has triangles.
 */
#include "model_kit.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <sstream>

#include <glm/geometric.hpp>

#define TINYGLTF_IMPLEMENTATION
#define TINYGLTF_NO_STB_IMAGE
#define TINYGLTF_NO_STB_IMAGE_WRITE
#define TINYGLTF_NO_EXTERNAL_IMAGE
#define TINYGLTF_NO_INCLUDE_STB_IMAGE
#define TINYGLTF_NO_INCLUDE_STB_IMAGE_WRITE
#include <tiny_gltf.h>

namespace models {

namespace {

constexpr float pi = 3.14159265358979f;

// Values rounded to a fixed grid, so the files come out the same on every machine and compiler.
float snap(float v, float grid = 4096.0f) { return std::round(v * grid) / grid; }
glm::vec3 snap(glm::vec3 v) { return {snap(v.x), snap(v.y), snap(v.z)}; }

// The outline moved inwards by d (a convex outline, counter-clockwise in (z, y)).
std::vector<glm::vec2> inset(const std::vector<glm::vec2>& p, float d) {
  const std::size_t n = p.size();
  std::vector<glm::vec2> out(n);
  for (std::size_t k = 0; k < n; ++k) {
    const glm::vec2 a = p[(k + n - 1) % n], b = p[k], c = p[(k + 1) % n];
    // Outward normals of the edges a-b and b-c (counter-clockwise: outward is to the right).
    const glm::vec2 e1 = glm::normalize(b - a), e2 = glm::normalize(c - b);
    const glm::vec2 n1{e1.y, -e1.x}, n2{e2.y, -e2.x};
    const glm::vec2 m = n1 + n2;
    const float denom = 1.0f + glm::dot(n1, n2);
    // Both edges move in by d, so the corner slides along m by d / (1 + n1.n2). At a right angle
    // the dot product is 0: the corner (1, 1) of a square with d = 0.1 goes to (0.9, 0.9). Where
    // the edges nearly double back the divisor nears 0, and one normal alone is used.
    out[k] = denom > 1e-4f ? b - m * (d / denom) : b - n1 * d;
  }
  return out;
}

}  // namespace

// Appends to the three arrays together, so that one index serves them all. Nothing is merged: a
// point given twice becomes two vertices, which lets adjoining faces keep their own normals and
// hard edges.
uint32_t Model::vertex(glm::vec3 p, glm::vec3 n, glm::vec2 uv) {
  positions_.push_back(snap(p));
  normals_.push_back(glm::normalize(n));
  uvs_.push_back(uv);
  return static_cast<uint32_t>(positions_.size() - 1);
}

// Makes one flat face from a convex outline given in order, in either direction. `inside` is a
// point behind the face, and it alone decides which way the face looks.
void Model::flat(int look, const std::vector<glm::vec3>& pts, glm::vec3 inside) {
  if (pts.size() < 3) return;
  glm::vec3 centre{0.0f};
  for (const auto& p : pts) centre += p;
  centre /= static_cast<float>(pts.size());
  glm::vec3 n{0.0f};
  // The cross products of the fan are summed, so each triangle counts by its area, and a quad with
  // two corners at one point still gets a normal.
  for (std::size_t k = 1; k + 1 < pts.size(); ++k) n += glm::cross(pts[k] - pts[0], pts[k + 1] - pts[0]);
  // A face with no area leaves nothing behind, neither vertices nor a record; callers may pass
  // one, as tube() does for an end of radius 0.
  if (glm::dot(n, n) < 1e-14f) return;
  n = glm::normalize(n);
  bool flip = glm::dot(n, centre - inside) < 0.0f;
  if (flip) n = -n;
  // Texture coordinates: the face's own plane, one unit a unit.
  const glm::vec3 u_axis = glm::normalize(std::abs(n.y) > 0.9f ? glm::cross(n, glm::vec3(0, 0, 1))
                                                               : glm::cross(glm::vec3(0, 1, 0), n));
  // The first axis is crossed with z for faces looking nearly straight up or down, because there
  // the cross product with y shrinks towards zero and could not be normalised.
  const glm::vec3 v_axis = glm::cross(n, u_axis);
  std::vector<uint32_t> ids;
  for (const auto& p : pts) ids.push_back(vertex(p, n, {glm::dot(p, u_axis), glm::dot(p, v_axis)}));
  auto& list = parts_[static_cast<std::size_t>(look)];
  // This must come before the triangles are added, while list.size() is still the place of the
  // face's first index. refined() counts on the corners and indices being consecutive: a quad has
  // 4 corners and 3 * (4 - 2) = 6 indices.
  faces_.push_back({static_cast<std::size_t>(look), ids.front(), static_cast<uint32_t>(ids.size()), list.size(),
                    3 * (ids.size() - 2), flip});
  for (std::size_t k = 1; k + 1 < ids.size(); ++k) {
    // Only the winding is turned; the vertices stay in the order of the outline, and the record's
    // `flipped` tells refined() to turn its smaller triangles likewise.
    if (flip) {
      list.insert(list.end(), {ids[0], ids[k + 1], ids[k]});
    } else {
      list.insert(list.end(), {ids[0], ids[k], ids[k + 1]});
    }
  }
}

void Model::triangle(int look, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 inside) {
  flat(look, {a, b, c}, inside);
}

void Model::quad(int look, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec3 inside) {
  flat(look, {a, b, c, d}, inside);
}

void Model::quad_uv(int look, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec3 inside,
                    glm::vec2 repeats) {
  // flat() appends its vertices at the end, so those from `first` on are this quad's, and their
  // plane coordinates are replaced. With repeats.x = 4, x = -0.5 gives 0 and x = 0.5 gives 4. If
  // the quad has no area the loop does nothing.
  const std::size_t first = positions_.size();
  flat(look, {a, b, c, d}, inside);
  for (std::size_t k = first; k < positions_.size(); ++k)
    uvs_[k] = {(positions_[k].x + 0.5f) * repeats.x, (positions_[k].z + 0.5f) * repeats.y};
}

void Model::ground_grid(int look, const std::vector<float>& xs, const std::vector<float>& zs, float y,
                        glm::vec2 repeats) {
  if (xs.size() < 2 || zs.size() < 2) return;
  // The vertices go in row by row along x, so line i of row k is first + k * row + i. Three xs and
  // two zs give 6 vertices and 2 cells of two triangles. The grid is not recorded as faces, so
  // refined() keeps its cells as they are: the lines given here set how fine it is.
  const auto first = static_cast<uint32_t>(positions_.size());
  for (float z : zs)
    for (float x : xs) vertex({x, y, z}, {0.0f, 1.0f, 0.0f}, {(x + 0.5f) * repeats.x, (z + 0.5f) * repeats.y});
  const auto row = static_cast<uint32_t>(xs.size());
  auto& list = parts_[static_cast<std::size_t>(look)];
  for (uint32_t k = 0; k + 1 < zs.size(); ++k)
    for (uint32_t i = 0; i + 1 < row; ++i) {
      const uint32_t a = first + k * row + i, b = a + 1, c = a + row + 1, d = a + row;
      // Counter-clockwise seen from above (+y): a (x0, z0), d (x0, z1), c (x1, z1), b (x1, z0).
      list.insert(list.end(), {a, d, c, a, c, b});
    }
}

void Model::panel(int look, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec3 inside,
                  float lift) {
  // The first three corners give the direction, so they must not lie on one line, or the panel is
  // dropped. The direction is settled here and not left to flat(), because the lift has to go away
  // from `inside`.
  glm::vec3 n = glm::cross(b - a, c - a);
  if (glm::dot(n, n) < 1e-14f) return;
  n = glm::normalize(n);
  if (glm::dot(n, (a + b + c + d) * 0.25f - inside) < 0.0f) n = -n;
  const glm::vec3 o = n * lift;
  flat(look, {a + o, b + o, c + o, d + o}, inside);
}

void Model::fan(int look, glm::vec3 centre, const std::vector<glm::vec3>& rim, glm::vec3 normal) {
  // The rim is not closed here: its last point must repeat the first, or a wedge stays open. Each
  // triangle is a face of its own with three vertices, so 8 segments make 24. The point one normal
  // behind the centre serves as the inside.
  for (std::size_t k = 0; k + 1 < rim.size(); ++k) flat(look, {centre, rim[k], rim[k + 1]}, centre - normal);
}

void Model::prism(int look, const std::vector<glm::vec2>& profile, float x0, float x1, float bevel,
                  float taper) {
  // The outline must have at least one point, and three to make any solid, as its first point is
  // read unchecked.
  float ymin = profile[0].y, ymax = profile[0].y;
  for (const auto& p : profile) ymin = std::min(ymin, p.y), ymax = std::max(ymax, p.y);
  const float mid = (x0 + x1) * 0.5f, half = (x1 - x0) * 0.5f;
  // The half width at height y: drawn in towards the top.
  auto x_at = [&](float side, float inner, float y) {
    // t runs from 0 at the lowest point of the outline to 1 at the highest, and stays 0 for an
    // outline with no height, which avoids dividing by zero. With a half width of 0.5 and a taper
    // of 0.2, the top is 0.5 * (1 - 0.2) = 0.4 wide on each side.
    const float t = ymax > ymin ? (y - ymin) / (ymax - ymin) : 0.0f;
    return mid + side * (half - inner) * (1.0f - taper * t);
  };
  // The slices hold pointers to this outline and to `profile`, so it has to live as long as they
  // do.
  const std::vector<glm::vec2> small = bevel > 0.0f ? inset(profile, bevel) : profile;
  // Four slices: the inset outline at each end, the full one a bevel in from each end.
  struct Slice {
    const std::vector<glm::vec2>* outline;
    float side, inner;
  };
  std::vector<Slice> slices;
  if (bevel > 0.0f) {
    // From x0 = -0.5 to x1 = 0.5 with a bevel of 0.05 the slices stand at x = -0.5, -0.45, 0.45
    // and 0.5. The bevel must stay below half the width, or the two middle slices cross.
    slices = {{&small, -1, 0}, {&profile, -1, bevel}, {&profile, 1, bevel}, {&small, 1, 0}};
  } else {
    slices = {{&profile, -1, 0}, {&profile, 1, 0}};
  }
  auto point = [&](const Slice& s, std::size_t k) {
    const glm::vec2 p = (*s.outline)[k];
    // The outline's first coordinate is z and its second y, so they change places here.
    return glm::vec3(x_at(s.side, s.inner, p.y), p.y, p.x);
  };
  glm::vec2 c2{0.0f};
  for (const auto& p : profile) c2 += p;
  c2 /= static_cast<float>(profile.size());
  // The mean of the corners at half width lies within a convex outline, so one point serves to
  // turn every face outwards. A hollow in the outline could put it on the wrong side of some
  // faces.
  const glm::vec3 inside{mid, c2.y, c2.x};
  const std::size_t n = profile.size();
  for (std::size_t s = 0; s + 1 < slices.size(); ++s)
    for (std::size_t k = 0; k < n; ++k) {
      const std::size_t j = (k + 1) % n;
      flat(look, {point(slices[s], k), point(slices[s], j), point(slices[s + 1], j), point(slices[s + 1], k)},
           inside);
    }
  // The caps close the first and last slice. An outline of 4 points makes 3 * 4 + 2 = 14 faces
  // with a bevel and 4 + 2 = 6 without.
  for (const Slice* s : {&slices.front(), &slices.back()}) {
    std::vector<glm::vec3> cap;
    for (std::size_t k = 0; k < n; ++k) cap.push_back(point(*s, k));
    flat(look, cap, inside);
  }
}

void Model::box(int look, glm::vec3 lo, glm::vec3 hi, float bevel) {
  // The corners run counter-clockwise in (z, y), as inset() needs to move them inwards and not
  // outwards.
  prism(look, {{lo.z, lo.y}, {hi.z, lo.y}, {hi.z, hi.y}, {lo.z, hi.y}}, lo.x, hi.x, bevel);
}

void Model::cylinder_x(int side, int caps, float r, float x0, float x1, float y, float z, int segments,
                       float inner) {
  auto& list = parts_[static_cast<std::size_t>(side)];
  std::vector<uint32_t> a, b;
  // One more vertex than there are segments on each ring: the last lies on the first but has u = 1
  // where the first has 0, so the texture does not run backwards across the seam.
  for (int k = 0; k <= segments; ++k) {
    const float t = 2.0f * pi * static_cast<float>(k) / static_cast<float>(segments);
    // The wall's normals point straight out from the axis and are shared by neighbouring segments,
    // which shades it smoothly. The caps below make their own vertices, so the rim stays a hard
    // edge.
    const glm::vec3 n{0.0f, std::sin(t), std::cos(t)};
    const float u = static_cast<float>(k) / static_cast<float>(segments);
    a.push_back(vertex({x0, y + n.y * r, z + n.z * r}, n, {u, 0}));
    b.push_back(vertex({x1, y + n.y * r, z + n.z * r}, n, {u, 1}));
  }
  for (int k = 0; k < segments; ++k) {
    // Counter-clockwise seen from outside.
    list.insert(list.end(), {a[k], b[k + 1], b[k], a[k], a[k + 1], b[k + 1]});
  }
  for (int end = 0; end < 2; ++end) {
    const float x = end ? x1 : x0;
    const glm::vec3 n{end ? 1.0f : -1.0f, 0.0f, 0.0f};
    std::vector<glm::vec3> rim;
    // The first point comes round again at k = segments, as fan() needs; the ring below also reads
    // rim[k + 1] up to that point.
    for (int k = 0; k <= segments; ++k) {
      const float t = 2.0f * pi * static_cast<float>(k) / static_cast<float>(segments);
      rim.push_back({x, y + std::sin(t) * r, z + std::cos(t) * r});
    }
    if (inner <= 0.0f) {
      fan(caps, {x, y, z}, rim, n);
    } else {
      // A ring from the rim to `inner` (the side wall), the middle left to whatever fills it.
      for (int k = 0; k < segments; ++k) {
        const float t0 = 2.0f * pi * static_cast<float>(k) / static_cast<float>(segments);
        const float t1 = 2.0f * pi * static_cast<float>(k + 1) / static_cast<float>(segments);
        const glm::vec3 i0{x, y + std::sin(t0) * inner, z + std::cos(t0) * inner};
        const glm::vec3 i1{x, y + std::sin(t1) * inner, z + std::cos(t1) * inner};
        flat(caps, {rim[static_cast<std::size_t>(k)], rim[static_cast<std::size_t>(k + 1)], i1, i0},
             glm::vec3(x, y, z) - n);
      }
    }
  }
}

// Built like cylinder_x but with the angle measured from +z towards +x. The winding below depends
// on that direction and on y0 < y1.
void Model::cylinder_y(int side, int caps, float r, float y0, float y1, float x, float z, int segments) {
  auto& list = parts_[static_cast<std::size_t>(side)];
  std::vector<uint32_t> a, b;
  for (int k = 0; k <= segments; ++k) {
    const float t = 2.0f * pi * static_cast<float>(k) / static_cast<float>(segments);
    const glm::vec3 n{std::sin(t), 0.0f, std::cos(t)};
    const float u = static_cast<float>(k) / static_cast<float>(segments);
    a.push_back(vertex({x + n.x * r, y0, z + n.z * r}, n, {u, 0}));
    b.push_back(vertex({x + n.x * r, y1, z + n.z * r}, n, {u, 1}));
  }
  for (int k = 0; k < segments; ++k) list.insert(list.end(), {a[k], a[k + 1], b[k + 1], a[k], b[k + 1], b[k]});
  for (int end = 0; end < 2; ++end) {
    const float y = end ? y1 : y0;
    std::vector<glm::vec3> rim;
    for (int k = 0; k <= segments; ++k) {
      const float t = 2.0f * pi * static_cast<float>(k) / static_cast<float>(segments);
      rim.push_back({x + std::sin(t) * r, y, z + std::cos(t) * r});
    }
    fan(caps, {x, y, z}, rim, {0.0f, end ? 1.0f : -1.0f, 0.0f});
  }
}

// Here the angle runs from +x towards +y, and the winding below likewise depends on z0 < z1.
void Model::cylinder_z(int side, int caps, float r, float z0, float z1, float x, float y, int segments) {
  auto& list = parts_[static_cast<std::size_t>(side)];
  std::vector<uint32_t> a, b;
  for (int k = 0; k <= segments; ++k) {
    const float t = 2.0f * pi * static_cast<float>(k) / static_cast<float>(segments);
    const glm::vec3 n{std::cos(t), std::sin(t), 0.0f};
    const float u = static_cast<float>(k) / static_cast<float>(segments);
    a.push_back(vertex({x + n.x * r, y + n.y * r, z0}, n, {u, 0}));
    b.push_back(vertex({x + n.x * r, y + n.y * r, z1}, n, {u, 1}));
  }
  for (int k = 0; k < segments; ++k) list.insert(list.end(), {a[k], a[k + 1], b[k + 1], a[k], b[k + 1], b[k]});
  for (int end = 0; end < 2; ++end) {
    const float z = end ? z1 : z0;
    std::vector<glm::vec3> rim;
    for (int k = 0; k <= segments; ++k) {
      const float t = 2.0f * pi * static_cast<float>(k) / static_cast<float>(segments);
      rim.push_back({x + std::cos(t) * r, y + std::sin(t) * r, z});
    }
    fan(caps, {x, y, z}, rim, {0.0f, 0.0f, end ? 1.0f : -1.0f});
  }
}

void Model::tube(int look, glm::vec3 a, glm::vec3 b, float ra, float rb, int segments) {
  // The two ends must differ, or there is no axis to normalise.
  const glm::vec3 axis = glm::normalize(b - a);
  const glm::vec3 side = glm::normalize(glm::cross(axis, std::abs(axis.y) < 0.9f ? glm::vec3(0, 1, 0)
                                                                                 : glm::vec3(1, 0, 0)));
  // side and up are unit vectors square to the axis and to each other, so a ring can be swept in
  // any direction. The helper vector changes to x for a nearly upright axis, where y would be
  // almost parallel to it.
  const glm::vec3 up = glm::cross(side, axis);
  auto& list = parts_[static_cast<std::size_t>(look)];
  std::vector<uint32_t> lo, hi;
  std::vector<glm::vec3> rim_a, rim_b;
  for (int k = 0; k <= segments; ++k) {
    const float t = 2.0f * pi * static_cast<float>(k) / static_cast<float>(segments);
    // The normal is square to the axis even when the radii differ, so the slope of a tapering limb
    // does not show in its shading.
    const glm::vec3 n = side * std::cos(t) + up * std::sin(t);
    const float u = static_cast<float>(k) / static_cast<float>(segments);
    lo.push_back(vertex(a + n * ra, n, {u, 0}));
    hi.push_back(vertex(b + n * rb, n, {u, 1}));
    rim_a.push_back(a + n * ra);
    rim_b.push_back(b + n * rb);
  }
  for (int k = 0; k < segments; ++k) {
    const glm::vec3 out = side * std::cos(2.0f * pi * (static_cast<float>(k) + 0.5f) / static_cast<float>(segments)) +
                          up * std::sin(2.0f * pi * (static_cast<float>(k) + 0.5f) / static_cast<float>(segments));
    // Wound to face `out`.
    const glm::vec3 n = glm::cross(positions_[hi[k]] - positions_[lo[k]], positions_[lo[k + 1]] - positions_[lo[k]]);
    // With a radius of 0 at a, the two lower points are one, the cross product is zero and the
    // first branch is taken.
    if (glm::dot(n, out) >= 0.0f) {
      list.insert(list.end(), {lo[k], hi[k], lo[k + 1], lo[k + 1], hi[k], hi[k + 1]});
    } else {
      list.insert(list.end(), {lo[k], lo[k + 1], hi[k], lo[k + 1], hi[k + 1], hi[k]});
    }
  }
  // The ends look away from each other along the axis. Where a radius is 0 all the triangles of
  // the fan are without area and flat() drops them, leaving a point.
  fan(look, a, rim_a, -axis);
  fan(look, b, rim_b, axis);
}

void Model::ellipsoid(int look, glm::vec3 c, glm::vec3 radii, int rings, int segments) {
  auto& list = parts_[static_cast<std::size_t>(look)];
  std::vector<std::vector<uint32_t>> grid;
  for (int i = 0; i <= rings; ++i) {
    const float polar = pi * static_cast<float>(i) / static_cast<float>(rings);
    std::vector<uint32_t> row;
    for (int k = 0; k <= segments; ++k) {
      const float a = 2.0f * pi * static_cast<float>(k) / static_cast<float>(segments);
      // A point on the unit sphere, from the top (polar 0) to the bottom (polar pi).
      const glm::vec3 s{std::sin(a) * std::sin(polar), std::cos(polar), std::cos(a) * std::sin(polar)};
      // Dividing by the radii gives the true normal of a stretched sphere, where multiplying would
      // lean it the wrong way; no radius may be 0. The normal is made unit length in vertex().
      row.push_back(vertex(c + s * radii, s / radii, {static_cast<float>(k) / static_cast<float>(segments),
                                                      static_cast<float>(i) / static_cast<float>(rings)}));
    }
    grid.push_back(std::move(row));
  }
  for (int i = 0; i < rings; ++i)
    for (int k = 0; k < segments; ++k) {
      const uint32_t a = grid[i][k], b = grid[i][k + 1], d = grid[i + 1][k], e = grid[i + 1][k + 1];
      // At the two poles a whole row of vertices falls on one point, so the triangle with an edge
      // there is left out. 6 rings and 8 segments give 2 * 8 * 5 = 80 triangles, not 96.
      if (i > 0) list.insert(list.end(), {a, d, b});
      if (i + 1 < rings) list.insert(list.end(), {b, d, e});
    }
}

void Model::add(const Model& other, glm::vec3 scale, glm::vec3 offset, int first_look) {
  // Taken before anything is copied: the other model's vertex v becomes base + v here. Occlusion,
  // tint and fade are not carried over, only the geometry.
  const auto base = static_cast<uint32_t>(positions_.size());
  for (std::size_t k = 0; k < other.positions_.size(); ++k) {
    positions_.push_back(snap(other.positions_[k] * scale + offset));
    // Normals divide by the scale where positions multiply, to stay square to the stretched
    // surface: (0.71, 0.71, 0) under a scale of (2, 1, 1) becomes about (0.45, 0.89, 0). No part
    // of the scale may be 0.
    normals_.push_back(glm::normalize(other.normals_[k] / scale));
    uvs_.push_back(other.uvs_[k]);
  }
  // A mirroring scale turns the triangles inside out: wind them back.
  const bool mirrored = scale.x * scale.y * scale.z < 0.0f;
  // The face records go in before the triangles, because their first index counts from the present
  // length of each list. A mirrored face has its `flipped` reversed to match the winding written
  // below.
  for (const Face& f : other.faces_)
    faces_.push_back({f.look + static_cast<std::size_t>(first_look), base + f.first_vertex, f.vertices,
                      parts_[f.look + static_cast<std::size_t>(first_look)].size() + f.first_index, f.indices,
                      f.flipped != mirrored});
  for (std::size_t look = 0; look < other.parts_.size(); ++look) {
    // Every look of the other model, even an empty one, needs a list here, so first_look plus its
    // number of looks must not exceed this model's.
    auto& list = parts_[look + static_cast<std::size_t>(first_look)];
    const auto& from = other.parts_[look];
    for (std::size_t k = 0; k + 2 < from.size(); k += 3) {
      if (mirrored) {
        list.insert(list.end(), {base + from[k], base + from[k + 2], base + from[k + 1]});
      } else {
        list.insert(list.end(), {base + from[k], base + from[k + 1], base + from[k + 2]});
      }
    }
  }
}

bool Model::write(const std::filesystem::path& file, const std::string& name, std::string& error) const {
  // refined() returns a copy that keeps the occlusion, tint and fade, so the colours are worked
  // out on the cut faces while this model stays as it was.
  if (occlusion_ && occlusion_->detail > 0.0f) return refined().write_file(file, name, error);
  return write_file(file, name, error);
}

bool Model::write_file(const std::filesystem::path& file, const std::string& name, std::string& error) const {
  tinygltf::Model m;
  m.asset.version = "2.0";
  m.asset.generator = "Loadspot make_models";
  std::vector<unsigned char> bin;
  // Adds a block to the one binary buffer and returns where it starts. The padding keeps the next
  // block on a multiple of 4 bytes, as its floats and indices need; it is not counted in the
  // view's length.
  auto append = [&](const void* data, std::size_t bytes) {
    const std::size_t at = bin.size();
    bin.resize(at + bytes);
    std::memcpy(bin.data() + at, data, bytes);
    while (bin.size() % 4) bin.push_back(0);
    return at;
  };
  auto add_view = [&](std::size_t offset, std::size_t bytes, int target) {
    tinygltf::BufferView v;
    v.buffer = 0;
    v.byteOffset = offset;
    v.byteLength = bytes;
    v.target = target;
    m.bufferViews.push_back(v);
    return static_cast<int>(m.bufferViews.size() - 1);
  };
  const std::size_t count = positions_.size();
  glm::vec3 lo = positions_.empty() ? glm::vec3(0) : positions_[0], hi = lo;
  // glTF requires the bounds of the positions; they are taken from the same snapped values that
  // are stored.
  for (const auto& p : positions_) lo = glm::min(lo, p), hi = glm::max(hi, p);
  std::vector<float> pos, nor, uv;
  for (std::size_t k = 0; k < count; ++k) {
    pos.insert(pos.end(), {positions_[k].x, positions_[k].y, positions_[k].z});
    // Normalising leaves values off the grid, so normals are rounded again for the file.
    const glm::vec3 n = snap(normals_[k]);
    nor.insert(nor.end(), {n.x, n.y, n.z});
    uv.insert(uv.end(), {snap(uvs_[k].x, 1024.0f), snap(uvs_[k].y, 1024.0f)});
  }
  auto add_accessor = [&](int view, int component, int type, std::size_t n) {
    tinygltf::Accessor a;
    a.bufferView = view;
    a.componentType = component;
    a.type = type;
    a.count = n;
    m.accessors.push_back(a);
    return static_cast<int>(m.accessors.size() - 1);
  };
  const int pos_acc = add_accessor(add_view(append(pos.data(), pos.size() * 4), pos.size() * 4, TINYGLTF_TARGET_ARRAY_BUFFER),
                                   TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC3, count);
  // back() is still the position accessor, so the bounds must be set before the next one is added.
  m.accessors.back().minValues = {lo.x, lo.y, lo.z};
  m.accessors.back().maxValues = {hi.x, hi.y, hi.z};
  const int nor_acc = add_accessor(add_view(append(nor.data(), nor.size() * 4), nor.size() * 4, TINYGLTF_TARGET_ARRAY_BUFFER),
                                   TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC3, count);
  const int uv_acc = add_accessor(add_view(append(uv.data(), uv.size() * 4), uv.size() * 4, TINYGLTF_TARGET_ARRAY_BUFFER),
                                  TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC2, count);
  // The vertex colours, when the model has them: normalised bytes, four a vertex (a vertex
  // attribute's elements start on four bytes), opaque unless the model fades.
  int col_acc = -1;
  if (occlusion_ || tint_ || fade_) {
    std::vector<uint8_t> col;
    // Worked out once for all the vertices, since with occlusion each call casts every ray again.
    const auto colours = vertex_colors();
    for (std::size_t k = 0; k < count; ++k) {
      const auto& c = colours[k];
      const float a = fade_ ? std::clamp(fade_(positions_[k]), 0.0f, 1.0f) : 1.0f;
      // The alpha is rounded to the nearest byte: 0.5 * 255 = 127.5 is stored as 128.
      col.insert(col.end(), {c[0], c[1], c[2], static_cast<uint8_t>(std::lround(a * 255.0f))});
    }
    col_acc = add_accessor(add_view(append(col.data(), col.size()), col.size(), TINYGLTF_TARGET_ARRAY_BUFFER),
                           TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE, TINYGLTF_TYPE_VEC4, count);
    m.accessors.back().normalized = true;
  }
  tinygltf::Mesh mesh;
  mesh.name = name;
  for (std::size_t k = 0; k < looks_.size(); ++k) {
    const Look& l = looks_[k];
    tinygltf::Material mat;
    mat.name = l.name;
    mat.pbrMetallicRoughness.baseColorFactor = {l.color.r, l.color.g, l.color.b, l.color.a};
    mat.pbrMetallicRoughness.metallicFactor = 0.0;
    mat.pbrMetallicRoughness.roughnessFactor = l.roughness;
    mat.emissiveFactor = {l.emission.r, l.emission.g, l.emission.b};
    m.materials.push_back(mat);
    // The material is added before this test, so material k stays look k even when a look has no
    // triangles; only the primitive is skipped.
    if (parts_[k].empty()) continue;
    tinygltf::Primitive p;
    // The primitives share the same vertex accessors and differ in their indices and material.
    p.attributes["POSITION"] = pos_acc;
    p.attributes["NORMAL"] = nor_acc;
    p.attributes["TEXCOORD_0"] = uv_acc;
    if (col_acc >= 0) p.attributes["COLOR_0"] = col_acc;
    p.material = static_cast<int>(k);
    p.mode = TINYGLTF_MODE_TRIANGLES;
    const auto& ix = parts_[k];
    p.indices = add_accessor(add_view(append(ix.data(), ix.size() * 4), ix.size() * 4,
                                      TINYGLTF_TARGET_ELEMENT_ARRAY_BUFFER),
                             TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT, TINYGLTF_TYPE_SCALAR, ix.size());
    mesh.primitives.push_back(p);
  }
  m.meshes.push_back(mesh);
  tinygltf::Node node;
  node.name = name;
  node.mesh = 0;
  m.nodes.push_back(node);
  tinygltf::Scene scene;
  scene.nodes = {0};
  m.scenes.push_back(scene);
  m.defaultScene = 0;
  tinygltf::Buffer buffer;
  // The buffer is moved out here, so every append() has to come before this. It becomes buffer 0,
  // which the views already name.
  buffer.data = std::move(bin);
  m.buffers.push_back(std::move(buffer));
  std::ostringstream out;
  tinygltf::TinyGLTF writer;
  // The last two arguments ask for no pretty-printing and for the binary form. Writing to memory
  // first means that a failure here leaves the file on disk untouched.
  if (!writer.WriteGltfSceneToStream(&m, out, false, true)) {
    error = "the glTF library could not write it";
    return false;
  }
  std::ofstream f(file, std::ios::binary);
  f << out.str();
  // Catches both a file that could not be opened and a write that failed.
  if (!f) {
    error = "cannot write " + file.string();
    return false;
  }
  return true;
}

}  // namespace models
