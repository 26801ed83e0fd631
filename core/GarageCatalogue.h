#pragma once
// What the garage sells, in the order its panel shows it: paints (a few free), skins (the
// finish of the paint) and the custom colour (the colour picker). Plain constexpr data: the
// garage (frontend/Garage) and the scene generator, which lays out its buttons, read it. The ids
// are what the store keeps ("GarageOwned", "PlayerSkin"); they never change.

#include <array>
#include <cstdint>
#include <string_view>

namespace loadspot {

struct GarageItem {
  enum class Kind { paint, skin, custom };
  const char* id;
  const char* caption;
  Kind kind;
  float r, g, b;       // a paint's colour; the colour a skin's or the custom button shows
  int32_t price;       // coins; 0: free
  float shininess;     // a skin's finish
  float glow;          // a skin's emission, a share of the paint's colour
};

// clang-format off
inline constexpr std::array<GarageItem, 12> garage_items{{
    {"red",      "RED",        GarageItem::Kind::paint,  0.80f, 0.10f, 0.10f,    0, 0.0f, 0.0f},
    {"white",    "WHITE",      GarageItem::Kind::paint,  0.92f, 0.92f, 0.90f,    0, 0.0f, 0.0f},
    {"black",    "BLACK",      GarageItem::Kind::paint,  0.08f, 0.08f, 0.10f,    0, 0.0f, 0.0f},
    {"blue",     "BLUE",       GarageItem::Kind::paint,  0.10f, 0.30f, 0.85f,  300, 0.0f, 0.0f},
    {"green",    "GREEN",      GarageItem::Kind::paint,  0.10f, 0.60f, 0.25f,  300, 0.0f, 0.0f},
    {"yellow",   "YELLOW",     GarageItem::Kind::paint,  0.95f, 0.80f, 0.10f,  500, 0.0f, 0.0f},
    {"purple",   "PURPLE",     GarageItem::Kind::paint,  0.50f, 0.15f, 0.70f,  800, 0.0f, 0.0f},
    {"gold",     "GOLD",       GarageItem::Kind::paint,  0.85f, 0.65f, 0.20f, 1500, 0.0f, 0.0f},
    {"metallic", "METALLIC",   GarageItem::Kind::skin,   0.60f, 0.62f, 0.68f, 1000, 0.9f, 0.0f},
    {"chrome",   "CHROME",     GarageItem::Kind::skin,   0.85f, 0.88f, 0.92f, 2500, 1.0f, 0.15f},
    {"neon",     "NEON",       GarageItem::Kind::skin,   0.20f, 1.00f, 0.60f, 2000, 0.3f, 0.45f},
    {"custom",   "ANY COLOUR", GarageItem::Kind::custom, 1.00f, 0.45f, 0.70f, 3000, 0.0f, 0.0f},
}};
// clang-format on

namespace detail {
constexpr bool garage_ids_differ() {
  for (std::size_t i = 0; i < garage_items.size(); ++i)
    for (std::size_t j = 0; j < i; ++j)
      if (std::string_view(garage_items[i].id) == garage_items[j].id) return false;
  return true;
}
}  // namespace detail
static_assert(detail::garage_ids_differ(), "two garage items share an id");

}  // namespace loadspot
