#pragma once
// Ad placements: every show and availability request names the place in the game it is for.
// The numbers are part of the SDK's interface (its dashboards count by them): no value is 0, and
// `Default`, the value a scene leaves when it sets none, is 27.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/engine/reflection.h"

namespace ads {

enum class PlaceholderName : int32_t {
  MainMenu = 1,
  SelectionScene = 2,
  FinalScene = 3,
  OnSuccess = 4,
  OnFailure = 5,
  OnPause = 6,
  StoreScene = 7,
  Gameplay = 8,
  MidScene1 = 9,
  MidScene2 = 10,
  MidScene3 = 11,
  AppExit = 12,
  LoadingScene1 = 13,
  LoadingScene2 = 14,
  onReward = 15,
  Default = 27,
};

// "MainMenu" for MainMenu; "PlaceholderName(N)" for a number that names no placement.
std::string placeholder_text(PlaceholderName p);
// A placement by its name ("OnPause") or its number ("6"); nothing for anything else.
std::optional<PlaceholderName> parse_placeholder(std::string_view text);
// The number is one of the placements above.
bool is_placeholder(int64_t value);

}  // namespace ads

namespace engine {

// Scenes write a placement by name ("OnPause") or by its number (6).
template <>
struct Codec<ads::PlaceholderName> {
  static std::string describe() { return "a placement (MainMenu, OnPause, ... or its number)"; }
  static void from_json(const nlohmann::json& j, ads::PlaceholderName& out, LoadContext&);
  static Value to_value(ads::PlaceholderName p) { return Value::text(ads::placeholder_text(p)); }
  static std::string from_value(const Value& v, ads::PlaceholderName& out);
};

}  // namespace engine
