// The vehicles' models: the five car bodies (sedan, pickup, SUV, police car, sports car), the
// wheel, the motorbike's body and its front fork. Each car body fits the unit box (nose at +Z)
// and is stretched in the scene to the car's width, height and length; its wheel arches sit where
// the car's table in tools/scenegen/vehicles.cpp puts its wheels.

#include <algorithm>
#include <cmath>
#include <vector>

#include "model_kit.h"

namespace models {

namespace {

using glm::vec2;
using glm::vec3;
constexpr float pi = 3.14159265358979f;

// The car bodies' looks, in the order a car prefab's materials replace them: paint first.
enum CarLook { paint, glass, head, tail, trim, arch, white, chrome };
std::vector<Look> car_looks() {
  return {{"Paint", {0.8f, 0.8f, 0.8f, 1}, {}, 0.45f},
          {"Glass", {0.11f, 0.15f, 0.2f, 1}, {}, 0.08f},
          {"HeadLight", {1.0f, 0.97f, 0.85f, 1}, {0.75f, 0.72f, 0.6f}, 0.3f},
          {"TailLight", {0.62f, 0.05f, 0.04f, 1}, {0.22f, 0.02f, 0.01f}, 0.3f},
          {"Trim", {0.12f, 0.12f, 0.13f, 1}, {}, 0.7f},
          {"Arch", {0.04f, 0.04f, 0.045f, 1}, {}, 0.95f},
          {"White", {0.93f, 0.93f, 0.94f, 1}, {}, 0.4f},
          {"Chrome", {0.78f, 0.8f, 0.83f, 1}, {}, 0.2f}};
}

struct CarShape {
  std::vector<vec2> lower;  // side outline of the lower body (z, y), counter-clockwise
  std::vector<vec2> cabin;  // rear bottom, front bottom, front top, rear top
  float cabin_half = 0.46f, taper = 0.14f;
  // Wheel arches: the axles at z = +-arch_z, the wheel's centre at arch_y, its radius in the
  // unit box's y and z (the body is stretched unevenly).
  float arch_z = 0.31f, arch_y = -0.42f, arch_ry = 0.3f, arch_rz = 0.09f;
  bool pickup_bed = false, police = false, sporty = false;
  // The car's size in the scenes (width, height, length, metres: tools/scenegen/vehicles.cpp)
  // and its wheels' radius, for the occlusion: the body sits 0.7 of a radius above the ground.
  vec3 size{1.8f, 1.3f, 4.4f};
  float wheel_radius = 0.36f;
};

// A point on the edge a-b of an outline, t from a (0) to b (1).
vec2 along(vec2 a, vec2 b, float t) { return a + (b - a) * t; }

Model car(const CarShape& s) {
  Model m(car_looks());
  const vec3 centre{0.0f, -0.1f, 0.0f};
  m.prism(paint, s.lower, -0.5f, 0.5f, 0.035f);
  m.prism(paint, s.cabin, -s.cabin_half, s.cabin_half, 0.025f, s.taper);

  // Windows: on the cabin's sides, the windscreen and the rear window.
  const vec2 rb = s.cabin[0], fb = s.cabin[1], ft = s.cabin[2], rt = s.cabin[3];
  const float yb = rb.y, yt = rt.y;
  auto half_at = [&](float y, float inner) {
    return (s.cabin_half - inner) * (1.0f - s.taper * (y - yb) / (yt - yb));
  };
  // A point of the cabin's side (side -1 or 1): u from the back (0) to the front (1), v from the
  // bottom (0) to the top (1), inside the bevel.
  auto side_point = [&](float side, float u, float v) {
    const float y = yb + 0.02f + (yt - yb - 0.045f) * v;
    const float t = (y - yb) / (yt - yb);
    const float z0 = rb.x + (rt.x - rb.x) * t + 0.03f, z1 = fb.x + (ft.x - fb.x) * t - 0.03f;
    return vec3(side * half_at(y, 0.0f), y, z0 + (z1 - z0) * u);
  };
  const vec3 cabin_inside{0.0f, (yb + yt) * 0.5f, (rb.x + fb.x) * 0.5f};
  const float pillar = s.pickup_bed ? 0.5f : 0.47f;
  for (float side : {-1.0f, 1.0f}) {
    if (s.pickup_bed) {
      m.panel(glass, side_point(side, 0.08f, 0.15f), side_point(side, 0.9f, 0.15f),
              side_point(side, 0.9f, 0.9f), side_point(side, 0.08f, 0.9f), cabin_inside);
    } else {
      m.panel(glass, side_point(side, 0.05f, 0.15f), side_point(side, pillar, 0.15f),
              side_point(side, pillar, 0.9f), side_point(side, 0.05f, 0.9f), cabin_inside);
      m.panel(glass, side_point(side, pillar + 0.06f, 0.15f), side_point(side, 0.96f, 0.15f),
              side_point(side, 0.96f, 0.9f), side_point(side, pillar + 0.06f, 0.9f), cabin_inside);
    }
  }
  auto sloped = [&](vec2 bottom, vec2 top, float x_frac, float v0, float v1, int look) {
    auto p = [&](float side, float v) {
      const vec2 q = along(bottom, top, v);
      return vec3(side * half_at(q.y, 0.025f) * x_frac, q.y, q.x);
    };
    m.panel(look, p(-1, v0), p(1, v0), p(1, v1), p(-1, v1), cabin_inside);
  };
  sloped(fb, ft, 0.9f, 0.08f, 0.9f, glass);
  sloped(rb, rt, 0.88f, 0.12f, 0.88f, glass);

  // Mirrors at the foot of the windscreen.
  for (float side : {-1.0f, 1.0f}) {
    const float x = side * half_at(yb, 0.0f);
    m.box(paint, {std::min(x, x + side * 0.09f), yb + 0.06f, fb.x - 0.1f},
          {std::max(x, x + side * 0.09f), yb + 0.13f, fb.x - 0.04f}, 0.01f);
  }

  // The nose and the tail: the outline's edges nearest +z and -z below the top.
  // The head lights on the nose's slope, the grille on its front face, the tail lights and the
  // number plate on the tail's face (from the bottom corner up).
  const vec2 nose_a = s.lower[2], nose_b = s.lower[3], front_a = s.lower[1];
  const vec2 tail_a = s.lower[0], tail_b = s.lower.back();
  auto on_face = [&](vec2 a, vec2 b, float x0, float x1, float v0, float v1, int look) {
    const vec2 p0 = along(a, b, v0), p1 = along(a, b, v1);
    m.panel(look, {x0, p0.y, p0.x}, {x1, p0.y, p0.x}, {x1, p1.y, p1.x}, {x0, p1.y, p1.x}, centre, 0.006f);
  };
  for (float side : {-1.0f, 1.0f}) {
    const float a = side * 0.25f, b = side * 0.44f;
    on_face(nose_a, nose_b, std::min(a, b), std::max(a, b), 0.3f, 0.85f, head);
    on_face(tail_a, tail_b, std::min(a, b), std::max(a, b), 0.45f, 0.92f, tail);
  }
  on_face(front_a, nose_a, -0.22f, 0.22f, 0.55f, 0.95f, trim);  // the grille
  on_face(tail_a, tail_b, -0.13f, 0.13f, 0.33f, 0.58f, white);  // the number plate

  // Bumpers, sills and the wheel arches.
  m.box(trim, {-0.5f, -0.48f, 0.43f}, {0.5f, -0.3f, 0.515f}, 0.025f);
  m.box(trim, {-0.5f, -0.48f, -0.515f}, {0.5f, -0.3f, -0.43f}, 0.025f);
  const float sill = s.arch_z - s.arch_rz - 0.01f;
  m.box(trim, {-0.508f, -0.47f, -sill}, {0.508f, -0.39f, sill}, 0.01f);
  for (float side : {-1.0f, 1.0f})
    for (float axle : {-1.0f, 1.0f}) {
      const float zc = axle * s.arch_z, bottom = -0.45f;
      std::vector<vec3> rim;
      const float x = side * 0.5f + side * 0.003f;
      rim.push_back({x, bottom, zc + s.arch_rz});
      for (int k = 0; k <= 10; ++k) {
        const float a = pi * static_cast<float>(k) / 10.0f;
        rim.push_back({x, std::max(bottom, s.arch_y + std::sin(a) * s.arch_ry), zc + std::cos(a) * s.arch_rz});
      }
      rim.push_back({x, bottom, zc - s.arch_rz});
      m.fan(arch, {x, bottom + 0.01f, zc}, rim, {side, 0.0f, 0.0f});
    }

  if (s.police) {
    for (float side : {-1.0f, 1.0f})
      m.panel(white, {side * 0.5f, -0.36f, -0.2f}, {side * 0.5f, -0.36f, 0.18f}, {side * 0.5f, 0.0f, 0.18f},
              {side * 0.5f, 0.0f, -0.2f}, centre, 0.005f);
  }
  if (s.sporty) {
    // Side intakes behind the doors.
    for (float side : {-1.0f, 1.0f})
      m.panel(trim, {side * 0.5f, -0.3f, -0.18f}, {side * 0.5f, -0.3f, -0.06f}, {side * 0.5f, -0.12f, -0.1f},
              {side * 0.5f, -0.12f, -0.18f}, centre, 0.005f);
  }
  m.bake_occlusion(s.size, 0.45f, -0.5f - 0.7f * s.wheel_radius / s.size.y, 1.0f);
  if (s.pickup_bed) {
    const float top = s.lower[4].y, wall = top + 0.24f;
    for (float side : {-1.0f, 1.0f})
      m.box(paint, {side > 0 ? 0.42f : -0.5f, top - 0.01f, -0.5f}, {side > 0 ? 0.5f : -0.42f, wall, -0.06f}, 0.012f);
    m.box(paint, {-0.5f, top - 0.01f, -0.5f}, {0.5f, wall, -0.45f}, 0.012f);  // tailgate
    m.box(paint, {-0.5f, top - 0.01f, -0.11f}, {0.5f, wall + 0.03f, -0.05f}, 0.012f);
    m.panel(trim, {-0.42f, top, -0.45f}, {0.42f, top, -0.45f}, {0.42f, top, -0.11f}, {-0.42f, top, -0.11f},
            {0.0f, -1.0f, -0.3f}, 0.004f);
  }
  return m;
}

Model sedan() {
  CarShape s;
  s.lower = {{-0.5f, -0.45f}, {0.5f, -0.45f}, {0.5f, -0.16f}, {0.47f, -0.02f}, {0.22f, 0.04f}, {-0.38f, 0.06f}, {-0.5f, 0.02f}};
  s.cabin = {{-0.36f, 0.04f}, {0.2f, 0.04f}, {0.0f, 0.5f}, {-0.27f, 0.5f}};
  s.arch_z = 1.35f / 4.4f, s.arch_y = -0.5f + 0.3f * 0.36f / 1.3f;
  s.arch_ry = 1.15f * 0.36f / 1.3f, s.arch_rz = 1.15f * 0.36f / 4.4f;
  return car(s);
}

Model police_car() {
  CarShape s;
  s.lower = {{-0.5f, -0.45f}, {0.5f, -0.45f}, {0.5f, -0.16f}, {0.47f, -0.02f}, {0.22f, 0.04f}, {-0.38f, 0.06f}, {-0.5f, 0.02f}};
  s.cabin = {{-0.36f, 0.04f}, {0.2f, 0.04f}, {0.0f, 0.5f}, {-0.27f, 0.5f}};
  s.arch_z = 1.42f / 4.6f, s.arch_y = -0.5f + 0.3f * 0.37f / 1.35f;
  s.arch_ry = 1.15f * 0.37f / 1.35f, s.arch_rz = 1.15f * 0.37f / 4.6f;
  s.size = {1.85f, 1.35f, 4.6f}, s.wheel_radius = 0.37f;
  s.police = true;
  return car(s);
}

Model suv() {
  CarShape s;
  s.lower = {{-0.5f, -0.45f}, {0.5f, -0.45f}, {0.5f, -0.12f}, {0.47f, 0.0f}, {0.28f, 0.04f}, {-0.5f, 0.04f}};
  s.cabin = {{-0.49f, 0.03f}, {0.26f, 0.03f}, {0.08f, 0.5f}, {-0.46f, 0.5f}};
  s.cabin_half = 0.47f, s.taper = 0.1f;
  s.arch_z = 1.45f / 4.7f, s.arch_y = -0.5f + 0.3f * 0.42f / 1.7f;
  s.arch_ry = 1.15f * 0.42f / 1.7f, s.arch_rz = 1.15f * 0.42f / 4.7f;
  s.size = {1.95f, 1.7f, 4.7f}, s.wheel_radius = 0.42f;
  return car(s);
}

Model pickup() {
  CarShape s;
  s.lower = {{-0.5f, -0.45f}, {0.5f, -0.45f}, {0.5f, -0.12f}, {0.47f, 0.0f}, {0.3f, 0.05f}, {-0.5f, 0.05f}};
  s.cabin = {{-0.06f, 0.04f}, {0.28f, 0.04f}, {0.14f, 0.5f}, {-0.04f, 0.5f}};
  s.cabin_half = 0.47f, s.taper = 0.1f;
  s.arch_z = 1.7f / 5.2f, s.arch_y = -0.5f + 0.3f * 0.42f / 1.55f;
  s.arch_ry = 1.15f * 0.42f / 1.55f, s.arch_rz = 1.15f * 0.42f / 5.2f;
  s.size = {2.0f, 1.55f, 5.2f}, s.wheel_radius = 0.42f;
  s.pickup_bed = true;
  return car(s);
}

Model sports_car() {
  CarShape s;
  s.lower = {{-0.5f, -0.45f}, {0.5f, -0.45f}, {0.5f, -0.22f}, {0.46f, -0.1f}, {0.15f, 0.02f}, {-0.4f, 0.06f}, {-0.5f, 0.03f}};
  s.cabin = {{-0.32f, 0.02f}, {0.16f, 0.02f}, {-0.06f, 0.5f}, {-0.23f, 0.5f}};
  s.cabin_half = 0.44f, s.taper = 0.22f;
  s.arch_z = 1.35f / 4.3f, s.arch_y = -0.5f + 0.3f * 0.34f / 1.1f;
  s.arch_ry = 1.15f * 0.34f / 1.1f, s.arch_rz = 1.15f * 0.34f / 4.3f;
  s.size = {1.9f, 1.1f, 4.3f}, s.wheel_radius = 0.34f;
  s.sporty = true;
  return car(s);
}

// A wheel: axle along X, diameter 1, width 1. Looks: tyre, rim, then the dark gaps between the
// spokes and the hub (so that turning shows).
Model wheel() {
  Model m({{"Tyre", {0.08f, 0.08f, 0.09f, 1}, {}, 0.95f},
           {"Rim", {0.76f, 0.78f, 0.8f, 1}, {}, 0.25f},
           {"Gap", {0.05f, 0.05f, 0.06f, 1}, {}, 0.9f}});
  m.cylinder_x(0, 0, 0.5f, -0.5f, 0.5f, 0.0f, 0.0f, 20, 0.31f);
  // The tread's shoulders, slightly rounded: a narrower ring just inside each side.
  m.cylinder_x(1, 1, 0.31f, -0.45f, 0.45f, 0.0f, 0.0f, 20);
  for (float side : {-1.0f, 1.0f}) {
    const float x = side * 0.455f;
    for (int k = 0; k < 5; ++k) {
      const float a = 2.0f * pi * static_cast<float>(k) / 5.0f;
      const float d = 0.3f;  // angular half width of a gap
      auto p = [&](float r, float t) { return vec3(x, std::sin(a + t) * r, std::cos(a + t) * r); };
      m.panel(2, p(0.12f, -d * 0.6f), p(0.12f, d * 0.6f), p(0.26f, d), p(0.26f, -d), {0, 0, 0}, 0.003f);
    }
  }
  m.cylinder_x(1, 1, 0.07f, -0.48f, 0.48f, 0.0f, 0.0f, 10);
  m.bake_occlusion({0.26f, 0.72f, 0.72f}, 0.12f);
  return m;
}

// The motorbike's body without wheels and front (nose at +Z): tank and tail in paint, frame,
// engine and seat, the chrome exhaust, the tail light.
Model bike() {
  Model m({{"Paint", {0.8f, 0.8f, 0.8f, 1}, {}, 0.4f},
           {"Frame", {0.14f, 0.14f, 0.16f, 1}, {}, 0.6f},
           {"HeadLight", {1.0f, 0.97f, 0.85f, 1}, {0.75f, 0.72f, 0.6f}, 0.3f},
           {"Chrome", {0.78f, 0.8f, 0.83f, 1}, {}, 0.2f},
           {"TailLight", {0.62f, 0.05f, 0.04f, 1}, {0.3f, 0.02f, 0.01f}, 0.3f},
           {"Seat", {0.08f, 0.08f, 0.09f, 1}, {}, 0.85f}});
  // Engine block and crankcase.
  m.box(1, {-0.28f, -0.34f, -0.16f}, {0.28f, 0.02f, 0.22f}, 0.04f);
  m.cylinder_x(3, 3, 0.1f, -0.3f, 0.3f, -0.18f, 0.05f, 10);
  // The tank: a bevelled wedge narrowing upwards.
  m.prism(0, {{-0.06f, 0.02f}, {0.3f, 0.02f}, {0.3f, 0.22f}, {0.2f, 0.33f}, {0.0f, 0.3f}}, -0.42f, 0.42f, 0.05f, 0.3f);
  // Seat and tail fairing.
  m.prism(5, {{-0.42f, 0.1f}, {-0.02f, 0.12f}, {-0.04f, 0.22f}, {-0.4f, 0.22f}}, -0.34f, 0.34f, 0.03f, 0.1f);
  m.prism(0, {{-0.5f, 0.04f}, {-0.3f, 0.02f}, {-0.3f, 0.12f}, {-0.5f, 0.3f}}, -0.28f, 0.28f, 0.03f, 0.3f);
  m.panel(4, {-0.14f, 0.16f, -0.5f}, {0.14f, 0.16f, -0.5f}, {0.14f, 0.26f, -0.5f}, {-0.14f, 0.26f, -0.5f},
          {0, 0.1f, 0}, 0.006f);
  // Frame rails from the head to the swing arm.
  m.prism(1, {{-0.3f, -0.1f}, {0.3f, 0.16f}, {0.33f, 0.26f}, {-0.3f, 0.02f}}, -0.22f, 0.22f, 0.02f);
  m.box(1, {-0.26f, -0.34f, -0.48f}, {-0.16f, -0.26f, -0.14f}, 0.01f);
  m.box(1, {0.16f, -0.34f, -0.48f}, {0.26f, -0.26f, -0.14f}, 0.01f);
  // Exhaust along the right side.
  m.cylinder_z(3, 1, 0.07f, -0.5f, -0.05f, 0.34f, -0.24f, 10);
  m.bake_occlusion({0.62f, 0.8f, 1.75f}, 0.25f, std::nullopt, 0.3f);
  return m;
}

// The bike's front: forks, handlebar, head light and mudguard, in the body's unit box, turned by
// the steering about the steering head at (0, 0.3, 0.32). Looks as the body's.
Model bike_fork() {
  Model m({{"Paint", {0.8f, 0.8f, 0.8f, 1}, {}, 0.4f},
           {"Frame", {0.14f, 0.14f, 0.16f, 1}, {}, 0.6f},
           {"HeadLight", {1.0f, 0.97f, 0.85f, 1}, {0.75f, 0.72f, 0.6f}, 0.3f},
           {"Chrome", {0.78f, 0.8f, 0.83f, 1}, {}, 0.2f}});
  // The fork legs down to the front axle (0.4 forward, 0.49 down), raked back to the bar.
  for (float side : {-1.0f, 1.0f})
    m.prism(3, {{0.38f, -0.5f}, {0.43f, -0.5f}, {0.33f, 0.36f}, {0.29f, 0.36f}}, side * 0.18f - 0.04f,
            side * 0.18f + 0.04f, 0.0f);
  m.box(1, {-0.24f, 0.3f, 0.27f}, {0.24f, 0.36f, 0.35f}, 0.01f);  // the yoke
  m.box(1, {-0.5f, 0.36f, 0.24f}, {0.5f, 0.41f, 0.3f}, 0.01f);
  m.box(1, {-0.5f, 0.35f, 0.23f}, {-0.34f, 0.42f, 0.31f}, 0.01f);
  m.box(1, {0.34f, 0.35f, 0.23f}, {0.5f, 0.42f, 0.31f}, 0.01f);
  m.prism(0, {{0.28f, 0.12f}, {0.42f, 0.14f}, {0.4f, 0.36f}, {0.3f, 0.34f}}, -0.22f, 0.22f, 0.03f, 0.2f);
  m.panel(2, {-0.13f, 0.16f, 0.42f}, {0.13f, 0.16f, 0.42f}, {0.13f, 0.3f, 0.405f}, {-0.13f, 0.3f, 0.405f},
          {0, 0.2f, 0.2f}, 0.006f);
  m.prism(0, {{0.28f, -0.05f}, {0.5f, -0.11f}, {0.52f, -0.07f}, {0.3f, 0.0f}}, -0.16f, 0.16f, 0.01f);
  m.bake_occlusion({0.62f, 0.8f, 1.75f}, 0.25f);
  return m;
}

// The rider seated on a motorbike, in metres from the rider's seat point (the bike's handlebar
// at about (+-0.3, 0.08, 0.67), the foot pegs at (+-0.18, -0.48, 0.1)): leaning forward, hands on
// the bar, knees against the tank. Looks: suit, then gloves and boots.
Model rider() {
  Model m({{"Suit", {0.2f, 0.24f, 0.4f, 1}, {}, 0.7f}, {"Gloves", {0.07f, 0.07f, 0.08f, 1}, {}, 0.8f}});
  const vec3 hips{0.0f, 0.06f, -0.05f}, chest{0.0f, 0.42f, 0.14f}, neck{0.0f, 0.6f, 0.24f};
  m.ellipsoid(0, hips, {0.17f, 0.12f, 0.14f}, 6, 10);
  m.tube(0, hips, chest, 0.16f, 0.19f, 10);
  m.ellipsoid(0, chest, {0.2f, 0.16f, 0.15f}, 6, 10);
  m.tube(0, chest, neck, 0.15f, 0.07f, 8);
  for (float side : {-1.0f, 1.0f}) {
    const vec3 shoulder{side * 0.19f, 0.5f, 0.18f}, elbow{side * 0.3f, 0.3f, 0.4f}, hand{side * 0.3f, 0.1f, 0.64f};
    m.ellipsoid(0, shoulder, {0.08f, 0.08f, 0.08f}, 4, 8);
    m.tube(0, shoulder, elbow, 0.065f, 0.055f, 8);
    m.tube(0, elbow, hand, 0.055f, 0.045f, 8);
    m.ellipsoid(1, hand, {0.05f, 0.045f, 0.06f}, 4, 8);
    const vec3 hip{side * 0.12f, 0.04f, -0.02f}, knee{side * 0.22f, 0.06f, 0.34f}, ankle{side * 0.18f, -0.42f, 0.12f};
    m.tube(0, hip, knee, 0.09f, 0.07f, 8);
    m.ellipsoid(0, knee, {0.07f, 0.07f, 0.07f}, 4, 8);
    m.tube(0, knee, ankle, 0.065f, 0.05f, 8);
    m.box(1, {side * 0.18f - 0.05f, -0.5f, 0.06f}, {side * 0.18f + 0.05f, -0.4f, 0.26f}, 0.02f);
  }
  m.bake_occlusion({1.0f, 1.0f, 1.0f}, 0.25f);
  return m;
}

// A full-face helmet of diameter 1 around its centre, the visor facing +Z. Looks: shell, visor.
Model helmet() {
  Model m({{"Shell", {0.9f, 0.9f, 0.9f, 1}, {}, 0.2f}, {"Visor", {0.06f, 0.08f, 0.11f, 1}, {}, 0.05f}});
  m.ellipsoid(0, {0.0f, 0.0f, 0.0f}, {0.5f, 0.5f, 0.5f}, 10, 16);
  // The visor: a dark band across the front.
  std::vector<vec3> strip;
  for (int k = 0; k <= 8; ++k) {
    const float a = -0.9f + 1.8f * static_cast<float>(k) / 8.0f;
    for (float y : {-0.1f, 0.16f}) {
      const float r = std::sqrt(0.25f - y * y) + 0.01f;
      strip.push_back({std::sin(a) * r, y, std::cos(a) * r});
    }
  }
  for (int k = 0; k < 8; ++k)
    m.quad(1, strip[2 * k], strip[2 * k + 2], strip[2 * k + 3], strip[2 * k + 1], {0.0f, 0.0f, 0.0f});
  // The chin guard, a little forward.
  m.ellipsoid(0, {0.0f, -0.22f, 0.22f}, {0.3f, 0.16f, 0.2f}, 6, 10);
  m.bake_occlusion({0.3f, 0.3f, 0.3f}, 0.08f);
  return m;
}

// A parked car: the sedan's body on its four wheels in one unit box, for cars that stand in a car
// park as obstacles (1.7 m wide, 1.4 m tall, 4.2 m long in the scene). Looks: the car body's,
// then tyre and rim.
Model parked_car() {
  std::vector<Look> looks = car_looks();
  looks.push_back({"Tyre", {0.08f, 0.08f, 0.09f, 1}, {}, 0.95f});
  looks.push_back({"Rim", {0.76f, 0.78f, 0.8f, 1}, {}, 0.25f});
  looks.push_back({"Gap", {0.05f, 0.05f, 0.06f, 1}, {}, 0.9f});
  Model m(looks);
  const float w = 1.7f, h = 1.4f, l = 4.2f, r = 0.36f;
  // The body from 0.7 r above the ground to the roof.
  const float bottom = 0.7f * r / h - 0.5f;
  m.add(sedan(), {1.0f, 0.5f - bottom, 1.0f}, {0.0f, (0.5f + bottom) * 0.5f, 0.0f});
  const int first = static_cast<int>(looks.size()) - 3;
  for (float x : {-1.0f, 1.0f})
    for (float z : {-1.0f, 1.0f})
      m.add(wheel(), {0.26f / w, 2.0f * r / h, 2.0f * r / l}, {x * 0.78f / w, r / h - 0.5f, z * 1.35f / l}, first);
  m.bake_occlusion({w, h, l}, 0.45f, -0.5f, 1.0f);
  return m;
}

// The transporter's cab, nose towards -Z (the truck drives that way; its deck trails behind at
// +Z). Looks: paint, glass, lamps, trim, chrome.
Model truck_cab() {
  Model m({{"Paint", {0.12f, 0.32f, 0.62f, 1}, {}, 0.4f},
           {"Glass", {0.11f, 0.15f, 0.2f, 1}, {}, 0.08f},
           {"HeadLight", {1.0f, 0.97f, 0.85f, 1}, {0.75f, 0.72f, 0.6f}, 0.3f},
           {"Trim", {0.12f, 0.12f, 0.13f, 1}, {}, 0.7f},
           {"Chrome", {0.78f, 0.8f, 0.83f, 1}, {}, 0.2f}});
  // The cab: upright, its roof rounded towards the front.
  m.prism(0, {{-0.5f, -0.32f}, {0.5f, -0.32f}, {0.5f, 0.42f}, {-0.36f, 0.46f}, {-0.5f, 0.3f}}, -0.5f, 0.5f, 0.03f);
  // The roof's wind deflector.
  m.prism(0, {{-0.3f, 0.44f}, {0.3f, 0.42f}, {0.3f, 0.5f}, {-0.1f, 0.5f}}, -0.46f, 0.46f, 0.02f, 0.05f);
  const vec3 inside{0.0f, 0.0f, 0.0f};
  // Windscreen and side windows.
  m.panel(1, {-0.44f, 0.0f, -0.5f}, {0.44f, 0.0f, -0.5f}, {0.44f, 0.27f, -0.5f}, {-0.44f, 0.27f, -0.5f}, inside, 0.005f);
  for (float side : {-1.0f, 1.0f})
    m.panel(1, {side * 0.5f, 0.0f, -0.4f}, {side * 0.5f, 0.0f, -0.05f}, {side * 0.5f, 0.34f, -0.05f},
            {side * 0.5f, 0.34f, -0.32f}, inside, 0.005f);
  // Grille, lamps, bumper, steps and mirrors.
  m.panel(3, {-0.3f, -0.26f, -0.5f}, {0.3f, -0.26f, -0.5f}, {0.3f, -0.04f, -0.5f}, {-0.3f, -0.04f, -0.5f}, inside, 0.006f);
  for (float side : {-1.0f, 1.0f}) {
    const float a = side * 0.33f, b = side * 0.46f;
    m.panel(2, {std::min(a, b), -0.22f, -0.5f}, {std::max(a, b), -0.22f, -0.5f}, {std::max(a, b), -0.12f, -0.5f},
            {std::min(a, b), -0.12f, -0.5f}, inside, 0.006f);
    m.box(3, {side > 0 ? 0.5f : -0.56f, 0.02f, -0.5f}, {side > 0 ? 0.56f : -0.5f, 0.24f, -0.44f}, 0.005f);
    m.box(4, {side > 0 ? 0.36f : -0.52f, -0.48f, -0.3f}, {side > 0 ? 0.52f : -0.36f, -0.42f, -0.05f}, 0.005f);
  }
  m.box(3, {-0.52f, -0.5f, -0.54f}, {0.52f, -0.32f, -0.46f}, 0.02f);
  // Below the cab, between the wheels.
  m.box(3, {-0.42f, -0.5f, -0.46f}, {0.42f, -0.32f, 0.5f}, 0.0f);
  // 2.8 m wide, 3 m tall, 3.6 m long, its middle 1.9 m above the ground.
  m.bake_occlusion({2.8f, 3.0f, 3.6f}, 0.6f, -1.9f / 3.0f, 1.0f);
  return m;
}

}  // namespace

std::vector<Entry> vehicle_models() {
  return {{"sedan.glb", sedan},         {"pickup.glb", pickup}, {"suv.glb", suv},
          {"police_car.glb", police_car}, {"sports_car.glb", sports_car},
          {"wheel.glb", wheel},         {"bike.glb", bike},     {"bike_fork.glb", bike_fork},
          {"rider.glb", rider},
          {"helmet.glb", helmet},     {"truck_cab.glb", truck_cab},
          {"parked_car.glb", parked_car}};
}

}  // namespace models
