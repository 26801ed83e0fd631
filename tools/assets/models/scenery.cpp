// The scenery's models: a house's walls with windows and a door, its gabled roof, a tree's
// crown, a lamp post. Each fits the unit box and is stretched in the scene.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include <glm/common.hpp>

#include "model_kit.h"

namespace models {

namespace {

using glm::vec3;
constexpr float pi = 3.14159265358979f;

// Walls of a two-storey house: the walls in the scene's colour (look 0), windows with light
// frames, a door at the front (+z).
Model house() {
  Model m({{"Walls", {0.8f, 0.76f, 0.68f, 1}, {}, 0.9f},
           {"Window", {0.16f, 0.22f, 0.3f, 1}, {0.02f, 0.03f, 0.04f}, 0.1f},
           {"Frame", {0.93f, 0.92f, 0.88f, 1}, {}, 0.6f},
           {"Door", {0.36f, 0.22f, 0.14f, 1}, {}, 0.7f},
           {"Base", {0.42f, 0.4f, 0.38f, 1}, {}, 0.9f}});
  m.box(0, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, 0.0f);
  m.box(4, {-0.505f, -0.5f, -0.505f}, {0.505f, -0.42f, 0.505f}, 0.0f);  // the plinth
  const vec3 inside{0.0f, 0.0f, 0.0f};
  // Each side: 3 windows on each floor; the front's lower middle one is the door.
  for (int side = 0; side < 4; ++side) {
    auto at = [&](float u, float v, float lift) {  // u across the wall (-0.5..0.5), v up
      const float d = 0.5f + lift;
      switch (side) {
        case 0: return vec3(u, v, d);
        case 1: return vec3(-u, v, -d);
        case 2: return vec3(d, v, -u);
        default: return vec3(-d, v, u);
      }
    };
    for (int floor = 0; floor < 2; ++floor)
      for (int k = 0; k < 3; ++k) {
        const float u = -0.3f + 0.3f * static_cast<float>(k);
        const float v0 = floor == 0 ? -0.28f : 0.12f, v1 = v0 + 0.24f;
        if (side == 0 && floor == 0 && k == 1) {
          m.quad(2, at(u - 0.1f, -0.42f, 0.004f), at(u + 0.1f, -0.42f, 0.004f), at(u + 0.1f, -0.02f, 0.004f),
                 at(u - 0.1f, -0.02f, 0.004f), inside);
          m.quad(3, at(u - 0.08f, -0.42f, 0.008f), at(u + 0.08f, -0.42f, 0.008f), at(u + 0.08f, -0.05f, 0.008f),
                 at(u - 0.08f, -0.05f, 0.008f), inside);
          continue;
        }
        m.quad(2, at(u - 0.09f, v0 - 0.02f, 0.004f), at(u + 0.09f, v0 - 0.02f, 0.004f),
               at(u + 0.09f, v1 + 0.02f, 0.004f), at(u - 0.09f, v1 + 0.02f, 0.004f), inside);
        m.quad(1, at(u - 0.07f, v0, 0.008f), at(u + 0.07f, v0, 0.008f), at(u + 0.07f, v1, 0.008f),
               at(u - 0.07f, v1, 0.008f), inside);
        // The sill.
        m.box(2, glm::min(at(u - 0.1f, v0 - 0.04f, 0.0f), at(u + 0.1f, v0 - 0.02f, 0.03f)),
              glm::max(at(u - 0.1f, v0 - 0.04f, 0.0f), at(u + 0.1f, v0 - 0.02f, 0.03f)), 0.0f);
      }
  }
  // 8 m square and 5 m tall in the scenes, on the ground.
  m.bake_occlusion({8.0f, 5.0f, 8.0f}, 0.6f, -0.5f, 1.2f);
  return m;
}

// A gabled roof: the ridge along z at the top, eaves at the bottom; tiles (look 0), then the
// gable ends and the chimney.
Model roof() {
  Model m({{"Tiles", {0.55f, 0.2f, 0.16f, 1}, {}, 0.85f},
           {"Gable", {0.82f, 0.78f, 0.7f, 1}, {}, 0.9f},
           {"Chimney", {0.5f, 0.32f, 0.26f, 1}, {}, 0.9f}});
  const vec3 inside{0.0f, -0.3f, 0.0f};
  const float e = 0.5f, t = 0.5f, b = -0.5f;
  m.quad(0, {-e, b, -e}, {-e, b, e}, {0.0f, t, e}, {0.0f, t, -e}, inside);
  m.quad(0, {e, b, -e}, {e, b, e}, {0.0f, t, e}, {0.0f, t, -e}, inside);
  m.quad(0, {-e, b - 0.04f, -e}, {-e, b - 0.04f, e}, {-e, b, e}, {-e, b, -e}, {0.0f, 0.0f, 0.0f});
  m.quad(0, {e, b - 0.04f, -e}, {e, b - 0.04f, e}, {e, b, e}, {e, b, -e}, {0.0f, 0.0f, 0.0f});
  const float g = 0.47f;
  m.triangle(1, {-g, b, g}, {g, b, g}, {0.0f, t - 0.04f, g}, inside);
  m.triangle(1, {-g, b, -g}, {g, b, -g}, {0.0f, t - 0.04f, -g}, inside);
  m.quad(1, {-g, b, -g}, {g, b, -g}, {g, b, g}, {-g, b, g}, {0.0f, 0.0f, 0.0f});
  m.box(2, {0.18f, -0.1f, -0.3f}, {0.3f, 0.62f, -0.18f}, 0.01f);
  m.bake_occlusion({8.6f, 2.0f, 8.6f}, 0.8f);
  return m;
}

// A tree's crown: a few overlapping leafy lumps (look 0) in the unit box.
Model crown() {
  Model m({{"Leaves", {0.25f, 0.5f, 0.2f, 1}, {}, 0.9f}});
  m.ellipsoid(0, {0.0f, -0.05f, 0.0f}, {0.42f, 0.36f, 0.42f}, 6, 9);
  m.ellipsoid(0, {0.16f, 0.12f, 0.1f}, {0.3f, 0.3f, 0.3f}, 5, 8);
  m.ellipsoid(0, {-0.15f, 0.14f, -0.08f}, {0.3f, 0.32f, 0.3f}, 5, 8);
  m.ellipsoid(0, {0.02f, 0.22f, -0.12f}, {0.26f, 0.26f, 0.26f}, 5, 8);
  m.ellipsoid(0, {-0.08f, 0.05f, 0.2f}, {0.28f, 0.27f, 0.26f}, 5, 8);
  // 3 m across: the lumps shade each other where they meet, the underside most.
  m.bake_occlusion({3.0f, 2.8f, 3.0f}, 1.2f, -1.1f);
  return m;
}

// A street lamp in metres: a pole 5 m tall with its arm and lamp towards +z. Looks: the pole,
// the lamp's glass.
Model lamp_post() {
  Model m({{"Pole", {0.3f, 0.32f, 0.34f, 1}, {}, 0.5f},
           {"Lamp", {1.0f, 0.95f, 0.8f, 1}, {0.8f, 0.75f, 0.55f}, 0.3f}});
  m.cylinder_y(0, 0, 0.12f, 0.0f, 0.3f, 0.0f, 0.0f, 8);
  m.cylinder_y(0, 0, 0.07f, 0.3f, 5.0f, 0.0f, 0.0f, 8);
  m.tube(0, {0.0f, 4.9f, 0.0f}, {0.0f, 5.1f, 1.1f}, 0.05f, 0.04f, 6);
  m.box(0, {-0.18f, 4.95f, 0.95f}, {0.18f, 5.12f, 1.45f}, 0.03f);
  m.box(1, {-0.14f, 4.9f, 1.0f}, {0.14f, 4.96f, 1.4f}, 0.0f);
  m.bake_occlusion({1.0f, 1.0f, 1.0f}, 0.4f, 0.0f, 0.5f);
  return m;
}

// Ground that repeats its texture: the unit square at y = 0 facing up, its texture coordinates
// running over `repeats` tiles each way (a 600 m field in 4 m tiles: 150).
Model ground(float repeats_x, float repeats_z, bool slab) {
  Model m({{"Ground", {1, 1, 1, 1}, {}, 0.95f}});
  // Split into a grid so that the far corners are not one huge triangle (the haze is worked out
  // per pixel, but a finer grid keeps the depth precise near the eye).
  const int n = 8;
  const float y = slab ? 0.5f : 0.0f;
  for (int i = 0; i < n; ++i)
    for (int k = 0; k < n; ++k) {
      const float x0 = -0.5f + static_cast<float>(i) / n, x1 = x0 + 1.0f / n;
      const float z0 = -0.5f + static_cast<float>(k) / n, z1 = z0 + 1.0f / n;
      m.quad_uv(0, {x0, y, z0}, {x1, y, z0}, {x1, y, z1}, {x0, y, z1}, {0.0f, y - 1.0f, 0.0f},
                {repeats_x, repeats_z});
    }
  if (slab) {
    // The slab's sides, for the edge of the world.
    m.quad(0, {-0.5f, -0.5f, 0.5f}, {0.5f, -0.5f, 0.5f}, {0.5f, 0.5f, 0.5f}, {-0.5f, 0.5f, 0.5f}, {0, 0, 0});
    m.quad(0, {-0.5f, -0.5f, -0.5f}, {0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, -0.5f}, {-0.5f, 0.5f, -0.5f}, {0, 0, 0});
    m.quad(0, {0.5f, -0.5f, -0.5f}, {0.5f, -0.5f, 0.5f}, {0.5f, 0.5f, 0.5f}, {0.5f, 0.5f, -0.5f}, {0, 0, 0});
    m.quad(0, {-0.5f, -0.5f, -0.5f}, {-0.5f, -0.5f, 0.5f}, {-0.5f, 0.5f, 0.5f}, {-0.5f, 0.5f, -0.5f}, {0, 0, 0});
  }
  return m;
}

// Clouds far out round the levels: a ring of puffy clusters (look 0) in the unit box, stretched
// in the scene to hundreds of metres across and a few tens high (the haze fades them).
Model cloud_ring() {
  Model m({{"Cloud", {1, 1, 1, 1}, {0.3f, 0.3f, 0.3f}, 1.0f}});
  const int clusters = 16;
  uint32_t seed = 12345u;
  auto next = [&] {
    seed = seed * 1664525u + 1013904223u;
    return static_cast<float>(seed >> 8) / 16777216.0f;
  };
  for (int c = 0; c < clusters; ++c) {
    const float a = 2.0f * pi * (static_cast<float>(c) + next() * 0.6f) / static_cast<float>(clusters);
    const float r = 0.42f + next() * 0.06f, y = -0.2f + next() * 0.5f;
    const vec3 centre{std::sin(a) * r, y, std::cos(a) * r};
    const vec3 along{std::cos(a), 0.0f, -std::sin(a)};  // round the ring
    const int puffs = 3 + static_cast<int>(next() * 3.0f);
    const float size = 0.016f + next() * 0.014f;
    for (int k = 0; k < puffs; ++k) {
      const float t = (static_cast<float>(k) - static_cast<float>(puffs - 1) * 0.5f) * size * 1.1f;
      const float s = size * (k == puffs / 2 ? 1.2f : 0.8f + next() * 0.3f);
      m.ellipsoid(0, centre + along * t + vec3(0.0f, (next() - 0.3f) * s * 3.0f, 0.0f), {s, s * 6.0f, s}, 4, 7);
    }
  }
  return m;
}

// A smooth noise from 0 to 1 over the ground: values on a square lattice `cell` metres apart,
// blended between the four round each point. The lattice's values come from a hash of its
// coordinates, so the same everywhere and on every run.
float lattice_noise(float x, float z, float cell, uint32_t seed) {
  auto value = [seed](int32_t i, int32_t k) {
    uint32_t h = static_cast<uint32_t>(i) * 73856093u ^ static_cast<uint32_t>(k) * 19349663u ^ seed * 83492791u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return static_cast<float>(h & 0xffffu) / 65535.0f;
  };
  const float fx = x / cell, fz = z / cell;
  const float ix = std::floor(fx), iz = std::floor(fz);
  float tx = fx - ix, tz = fz - iz;
  tx = tx * tx * (3.0f - 2.0f * tx);
  tz = tz * tz * (3.0f - 2.0f * tz);
  const auto i = static_cast<int32_t>(ix), k = static_cast<int32_t>(iz);
  const float a = value(i, k) + (value(i + 1, k) - value(i, k)) * tx;
  const float b = value(i, k + 1) + (value(i + 1, k + 1) - value(i, k + 1)) * tx;
  return a + (b - a) * tz;
}

// Grid lines across the field from -300 to 300 m: every 7.5 m where the levels are played (x
// within 90 m of the middle, z from -45 to 105 m), further apart beyond (where the haze fades
// the patches), each step two and a half times the one before, out to the edge.
constexpr float kFieldStep = 7.5f;
std::vector<float> field_lines(float lo, float hi) {
  std::vector<float> lines;
  for (float v = lo; v <= hi + 1e-3f; v += kFieldStep) lines.push_back(v);
  std::vector<float> below, above;
  for (float step = kFieldStep * 2.0f, v = lo - step; v > -300.0f; step *= 2.5f, v -= step) below.push_back(v);
  for (float step = kFieldStep * 2.0f, v = hi + step; v < 300.0f; step *= 2.5f, v += step) above.push_back(v);
  lines.insert(lines.begin(), below.rbegin(), below.rend());
  lines.insert(lines.end(), above.begin(), above.end());
  lines.front() = -300.0f, lines.back() = 300.0f;
  if (lines[1] - lines[0] < 10.0f) lines.erase(lines.begin() + 1);
  if (lines[lines.size() - 1] - lines[lines.size() - 2] < 10.0f) lines.erase(lines.end() - 2);
  return lines;
}

// The transport levels' field (600 m square): a grid fine where the levels are played, its
// vertices coloured in patches of grass (lusher, drier, freshly cut), which tint the look's
// ground colour; it has no texture to read, so a pixel costs no more than a plain colour.
Model field() {
  Model m({{"Ground", {1, 1, 1, 1}, {}, 0.95f}});
  const std::vector<float> xs = field_lines(-90.0f, 90.0f), zs = field_lines(-45.0f, 105.0f);
  const glm::vec2 repeats{150.0f, 150.0f};
  std::vector<float> ux, uz;
  for (float x : xs) ux.push_back(x / 600.0f);
  for (float z : zs) uz.push_back(z / 600.0f);
  m.ground_grid(0, ux, uz, 0.0f, repeats);
  m.tint([](glm::vec3 p) {
    const float x = p.x * 600.0f, z = p.z * 600.0f;
    // Broad swathes (30 m), patches within them (12 m) and tufts (6 m, less than a step of the
    // grid: neighbouring vertices differ at random).
    const float broad = lattice_noise(x, z, 30.0f, 1u), patch = lattice_noise(x, z, 12.0f, 2u),
                tuft = lattice_noise(x, z, 6.0f, 3u);
    const float light = std::min(1.0f, 0.7f + 0.16f * broad + 0.14f * patch + 0.1f * tuft);
    // Drier grass is yellower, lusher grass bluer and deeper.
    const float dry = std::clamp((lattice_noise(x, z, 18.0f, 4u) - 0.4f) * 2.0f, 0.0f, 1.0f);
    const glm::vec3 lush{0.84f, 1.0f, 0.9f}, straw{1.0f, 0.92f, 0.6f};
    return (lush + (straw - lush) * dry) * light;
  });
  return m;
}
Model lot() { return ground(40.0f, 50.0f, true); }

// The darkening of the ground where something stands on it: a mark on the unit square (y = 0,
// facing up), dark (opaque) over its middle and fading out towards its edge with rounded
// corners; the scene lays it under a house, a tree, a lamp post, a parked car or the truck,
// stretched a good way past its footprint, in a dark see-through material.
Model contact_shadow() {
  Model m({{"Contact", {0, 0, 0, 0.5f}, {}, 0.0f}});
  // Few triangles (each costs the drawing more than the pixels it covers): dark within the inner
  // lines, fading out to the edge between them.
  const std::vector<float> lines{-0.5f, -0.27f, 0.0f, 0.27f, 0.5f};
  m.ground_grid(0, lines, lines, 0.0f, {1.0f, 1.0f});
  m.fade([](glm::vec3 p) {
    // A rounded square's distance from the middle: 0.5 at the edge's middle.
    const float d = std::pow(std::pow(std::abs(p.x), 4.0f) + std::pow(std::abs(p.z), 4.0f), 0.25f);
    return std::clamp((0.5f - d) / (0.5f - 0.27f), 0.0f, 1.0f);
  });
  return m;
}

// The same along a wall, a fence or a kerb: a strip on the unit square, dark along its middle
// (z) and fading out towards its long edges, the same all along, so that strips laid end to end
// (or across each other at a corner) join without a seam.
Model contact_strip() {
  Model m({{"Contact", {0, 0, 0, 0.5f}, {}, 0.0f}});
  m.ground_grid(0, {-0.5f, -0.3f, -0.12f, 0.12f, 0.3f, 0.5f}, {-0.5f, 0.5f}, 0.0f, {1.0f, 1.0f});
  m.fade([](glm::vec3 p) {
    const float t = std::clamp((std::abs(p.x) - 0.12f) / (0.5f - 0.12f), 0.0f, 1.0f);
    return 1.0f - t * t * (3.0f - 2.0f * t);
  });
  return m;
}

}  // namespace

std::vector<Entry> scenery_models() {
  return {{"house.glb", house}, {"roof.glb", roof}, {"tree_crown.glb", crown}, {"lamp_post.glb", lamp_post},
          {"field.glb", field}, {"lot.glb", lot},   {"clouds.glb", cloud_ring},
          {"contact_shadow.glb", contact_shadow}, {"contact_strip.glb", contact_strip}};
}

}  // namespace models
