// The transporter's trailer: its deck, its loading ramp and its side rails. Each is drawn on the
// box the truck's collider already is (the object's scale stretches the unit box to it), so the
// shapes are laid out in metres for that box and shrunk to the unit box at the end; the sizes
// below are those the transport scenes give the truck (tools/scenegen/transport.cpp).

#include <algorithm>
#include <cmath>
#include <vector>

#include "model_kit.h"

namespace models {

namespace {

using glm::vec3;
// The truck's layout: deck 3.4 m wide from z = -14 to 0, its top 1 m up and 0.4 m thick; the
// wheels 1 m across at x = +-1.35 under it.
constexpr float kWidth = 3.4f, kLength = 14.0f, kThick = 0.4f;
constexpr float kDeckMidZ = -7.0f, kDeckMidY = 0.8f;
constexpr float kWheelRadius = 0.5f, kWheelY = 0.5f;
constexpr float kWheelZ[] = {-12.5f, -4.0f, -2.4f};

// Looks of the deck: the steel (the scene's deck material), the dark frame, the tread plate's
// ribs, the arches' rubber lips, the side lamps.
std::vector<Look> deck_looks() {
  return {{"Steel", {0.55f, 0.57f, 0.6f, 1}, {}, 0.5f},
          {"Frame", {0.17f, 0.17f, 0.19f, 1}, {}, 0.6f},
          {"Ribs", {0.66f, 0.68f, 0.71f, 1}, {}, 0.35f},
          {"Lip", {0.06f, 0.06f, 0.07f, 1}, {}, 0.9f},
          {"Marker", {1.0f, 0.55f, 0.1f, 1}, {0.6f, 0.3f, 0.05f}, 0.3f}};
}

// A side skirt at x from x0 to x1 along the deck, from `bottom` up to `top`, with a round
// arch cut round each wheel and a rubber lip along the arch. Metres, deck space.
void skirt(Model& m, float x0, float x1, float bottom, float top, float z0, float z1) {
  const float arch = kWheelRadius + 0.08f;
  auto low = [&](float z) {
    float y = bottom;
    for (float w : kWheelZ) {
      const float d = z - w;
      if (std::abs(d) < arch) y = std::max(y, kWheelY + std::sqrt(arch * arch - d * d));
    }
    return std::min(y, top - 0.04f);
  };
  // Straight between the arches, in short steps round them.
  std::vector<float> cuts{z0, z1};
  for (float w : kWheelZ)
    for (int k = 0; k <= 16; ++k) cuts.push_back(w - arch + 2.0f * arch * static_cast<float>(k) / 16.0f);
  std::sort(cuts.begin(), cuts.end());
  const vec3 inside{(x0 + x1) * 0.5f, (bottom + top) * 0.5f, 0.0f};
  for (std::size_t k = 0; k + 1 < cuts.size(); ++k) {
    const float za = cuts[k], zb = cuts[k + 1];
    if (zb - za < 1e-4f) continue;
    const float ya = low(za), yb = low(zb);
    const bool in_arch = ya > bottom + 1e-4f || yb > bottom + 1e-4f;
    for (float x : {x0, x1}) {
      const vec3 in{x == x0 ? x1 : x0, (ya + top) * 0.5f, (za + zb) * 0.5f};
      m.quad(1, {x, ya, za}, {x, yb, zb}, {x, top, zb}, {x, top, za}, in);
    }
    // The underside, and where the arch runs, its rubber lip.
    m.quad(in_arch ? 3 : 1, {x0, ya, za}, {x1, ya, za}, {x1, yb, zb}, {x0, yb, zb},
           {inside.x, ya + 1.0f, (za + zb) * 0.5f});
  }
  m.quad(1, {x0, bottom, z0}, {x1, bottom, z0}, {x1, top, z0}, {x0, top, z0}, {inside.x, inside.y, z0 + 1});
  m.quad(1, {x0, bottom, z1}, {x1, bottom, z1}, {x1, top, z1}, {x0, top, z1}, {inside.x, inside.y, z1 - 1});
}

Model deck_in_metres() {
  Model m(deck_looks());
  const float top = kThick / 2, half = kWidth / 2, half_len = kLength / 2;
  const float plate = top - 0.03f;  // the plate between the ribs, under the deck's top
  // The tread plate: the steel top, its ribs across the deck flush with the top (the collider's
  // face), so that wheels roll on the ribs and sit neither in them nor over them.
  m.box(0, {-half + 0.12f, plate - 0.06f, -half_len}, {half - 0.12f, plate, half_len}, 0.0f);
  const float pitch = 0.45f;
  for (float z = -half_len + 0.2f; z < half_len - 0.1f; z += pitch)
    m.box(2, {-half + 0.14f, plate - 0.01f, z}, {half - 0.14f, top, z + 0.07f}, 0.01f);
  // The edge beams along both sides, their tops level with the deck's.
  for (float s : {-1.0f, 1.0f}) {
    const float a = s * half, b = s * (half - 0.12f);
    m.box(1, {std::min(a, b), top - 0.16f, -half_len}, {std::max(a, b), top, half_len}, 0.015f);
  }
  // The cross members under the plate, and the skirts with their wheel arches below the beams.
  for (float z = -half_len + 0.6f; z < half_len; z += 1.6f)
    m.box(1, {-half + 0.12f, -top + 0.05f, z}, {half - 0.12f, plate - 0.06f, z + 0.12f}, 0.0f);
  const float skirt_bottom = -top, skirt_top = top - 0.16f;
  // Deck space to the truck's: wheels sit at their height below the deck's middle.
  for (float s : {-1.0f, 1.0f}) {
    const float a = s * half, b = s * (half - 0.06f);
    Model side(deck_looks());
    skirt(side, std::min(a, b), std::max(a, b), skirt_bottom + kDeckMidY, skirt_top + kDeckMidY,
          -half_len + kDeckMidZ, half_len + kDeckMidZ);
    m.add(side, {1, 1, 1}, {0.0f, -kDeckMidY, -kDeckMidZ});
    // Orange side markers along the beams.
    for (float z = -half_len + 1.0f; z < half_len; z += 3.2f)
      m.box(4, {s > 0 ? half : -half - 0.02f, top - 0.12f, z}, {s > 0 ? half + 0.02f : -half, top - 0.05f, z + 0.14f});
  }
  return m;
}

Model truck_deck() {
  Model m(deck_looks());
  m.add(deck_in_metres(), {1.0f / kWidth, 1.0f / kThick, 1.0f / kLength}, {0, 0, 0});
  m.bake_occlusion({kWidth, kThick, kLength}, 0.4f);
  return m;
}

// The ramp: a slab 3.4 m wide, 0.3 m thick and about 6.2 m long, tilted in the scene; cleats across
// it (their tops flush with the slab's top, the collider's face), kerbs along both edges, the
// hinge at its upper end (towards -Z) and a bevelled toe where it meets the ground.
Model truck_ramp() {
  const float width = 3.4f, thick = 0.3f, length = 6.24f;
  Model m({{"Steel", {0.5f, 0.52f, 0.55f, 1}, {}, 0.5f},
           {"Frame", {0.17f, 0.17f, 0.19f, 1}, {}, 0.6f},
           {"Cleats", {0.68f, 0.7f, 0.72f, 1}, {}, 0.35f},
           {"Stripe", {0.95f, 0.75f, 0.1f, 1}, {}, 0.5f}});
  Model metres({{"Steel", {}, {}, 0}, {"Frame", {}, {}, 0}, {"Cleats", {}, {}, 0}, {"Stripe", {}, {}, 0}});
  const float top = thick / 2, half = width / 2, half_len = length / 2, plate = top - 0.03f;
  metres.box(0, {-half + 0.1f, -top + 0.08f, -half_len}, {half - 0.1f, plate, half_len}, 0.0f);
  for (float z = -half_len + 0.25f; z < half_len - 0.2f; z += 0.32f)
    metres.box(2, {-half + 0.12f, plate - 0.01f, z}, {half - 0.12f, top, z + 0.06f}, 0.01f);
  for (float s : {-1.0f, 1.0f}) {
    const float a = s * half, b = s * (half - 0.1f);
    // A kerb along the edge, a little higher than the running surface.
    metres.box(1, {std::min(a, b), -top, -half_len}, {std::max(a, b), top + 0.05f, half_len}, 0.02f);
    // Yellow warning stripes on the kerb's top.
    for (float z = -half_len + 0.2f; z < half_len; z += 0.8f)
      metres.box(3, {std::min(a, b) + 0.01f, top + 0.05f, z}, {std::max(a, b) - 0.01f, top + 0.056f, z + 0.4f});
  }
  // Two stringers underneath, the hinge tube at the upper end, the toe plate at the lower.
  for (float x : {-0.9f, 0.9f}) metres.box(1, {x - 0.08f, -top, -half_len}, {x + 0.08f, -top + 0.08f, half_len});
  metres.cylinder_x(1, 1, 0.09f, -half + 0.15f, half - 0.15f, -top + 0.02f, -half_len + 0.1f, 10);
  metres.prism(1, {{half_len - 0.3f, -top}, {half_len, -top}, {half_len, -top + 0.06f}, {half_len - 0.3f, -top + 0.08f}},
               -half + 0.1f, half - 0.1f, 0.0f);
  m.add(metres, {1.0f / width, 1.0f / thick, 1.0f / length}, {0, 0, 0});
  m.bake_occlusion({width, thick, length}, 0.4f);
  return m;
}

// A side rail of the deck: a 0.2 m by 0.5 m wall 14 m long, drawn as a top rail and a bottom
// beam with posts between them and a mesh panel behind.
Model truck_rail() {
  const float w = 0.2f, h = 0.5f, l = 14.0f;
  Model m({{"Frame", {0.18f, 0.18f, 0.2f, 1}, {}, 0.6f},
           {"Chrome", {0.78f, 0.8f, 0.83f, 1}, {}, 0.2f},
           {"Panel", {0.1f, 0.1f, 0.11f, 1}, {}, 0.8f}});
  Model metres({{"Frame", {}, {}, 0}, {"Chrome", {}, {}, 0}, {"Panel", {}, {}, 0}});
  const float hw = w / 2, hh = h / 2, hl = l / 2;
  metres.cylinder_z(1, 1, 0.06f, -hl, hl, 0.0f, hh - 0.06f, 10);
  metres.box(0, {-hw, -hh, -hl}, {hw, -hh + 0.12f, hl}, 0.02f);
  for (float z = -hl; z <= hl + 1e-3f; z += l / 8)
    metres.box(0, {-0.05f, -hh + 0.12f, std::clamp(z - 0.05f, -hl, hl - 0.1f)},
               {0.05f, hh - 0.08f, std::clamp(z + 0.05f, -hl + 0.1f, hl)}, 0.01f);
  metres.box(2, {-0.015f, -hh + 0.12f, -hl}, {0.015f, hh - 0.1f, hl}, 0.0f);
  m.add(metres, {1.0f / w, 1.0f / h, 1.0f / l}, {0, 0, 0});
  m.bake_occlusion({w, h, l}, 0.3f);
  return m;
}

}  // namespace

std::vector<Entry> trailer_models() {
  return {{"truck_deck.glb", truck_deck}, {"truck_ramp.glb", truck_ramp}, {"truck_rail.glb", truck_rail}};
}

}  // namespace models
