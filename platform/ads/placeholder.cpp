/*
 * Maps ad placements between enum values, names and numbers, and plugs that mapping into the
 * engine's reflection. One table drives every lookup here, so text, number checks and parsing
 * agree as long as a new placement gets a row in it. The codec hands JSON strings and text values
 * to the parser, and checks integers against the table before casting. A failed load throws from
 * JSON but returns a message from a reflected value.
 */
#include "platform/ads/placeholder.h"

#include <array>
#include <charconv>
#include <utility>

namespace ads {

namespace {

constexpr std::array<std::pair<PlaceholderName, const char*>, 16> names = {{
    {PlaceholderName::MainMenu, "MainMenu"},
    {PlaceholderName::SelectionScene, "SelectionScene"},
    {PlaceholderName::FinalScene, "FinalScene"},
    {PlaceholderName::OnSuccess, "OnSuccess"},
    {PlaceholderName::OnFailure, "OnFailure"},
    {PlaceholderName::OnPause, "OnPause"},
    {PlaceholderName::StoreScene, "StoreScene"},
    {PlaceholderName::Gameplay, "Gameplay"},
    {PlaceholderName::MidScene1, "MidScene1"},
    {PlaceholderName::MidScene2, "MidScene2"},
    {PlaceholderName::MidScene3, "MidScene3"},
    {PlaceholderName::AppExit, "AppExit"},
    {PlaceholderName::LoadingScene1, "LoadingScene1"},
    {PlaceholderName::LoadingScene2, "LoadingScene2"},
    {PlaceholderName::onReward, "onReward"},
    {PlaceholderName::Default, "Default"},
}};

}  // namespace

std::string placeholder_text(PlaceholderName p) {
  for (const auto& [value, name] : names)
    if (value == p) return name;
  return "PlaceholderName(" + std::to_string(static_cast<int32_t>(p)) + ")";
}

// Takes 64 bits so that the test comes before any narrowing: 4294967297 would turn into 1,
// MainMenu, if it were cast to int32_t first.
bool is_placeholder(int64_t value) {
  for (const auto& [p, name] : names)
    if (static_cast<int64_t>(p) == value) return true;
  return false;
}

std::optional<PlaceholderName> parse_placeholder(std::string_view text) {
  for (const auto& [value, name] : names)
    if (text == name) return value;
  int64_t number = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), number);
  // The whole text must be the number: "6" gives OnPause, while "6x" stops early and "16" parses
  // but has no row in the table.
  if (ec == std::errc() && end == text.data() + text.size() && is_placeholder(number))
    return static_cast<PlaceholderName>(number);
  return std::nullopt;
}

}  // namespace ads

namespace engine {

void Codec<ads::PlaceholderName>::from_json(const nlohmann::json& j, ads::PlaceholderName& out,
                                            LoadContext&) {
  // A JSON float such as 6.0 is not an integer here and ends in the "expected" error below.
  if (j.is_number_integer()) {
    int64_t n = j.get<int64_t>();
    if (!ads::is_placeholder(n))
      throw FieldError(std::to_string(n) +
                       " is not a placement number (1 to 15, or 27 for Default)");
    out = static_cast<ads::PlaceholderName>(n);
    return;
  }
  if (!j.is_string()) throw FieldError("expected " + describe() + ", found " + json_kind(j));
  auto p = ads::parse_placeholder(j.get<std::string>());
  if (!p) throw FieldError("\"" + j.get<std::string>() + "\" is not a placement");
  out = *p;
}

std::string Codec<ads::PlaceholderName>::from_value(const Value& v, ads::PlaceholderName& out) {
  std::optional<ads::PlaceholderName> p;
  if (v.kind == Value::Kind::text) p = ads::parse_placeholder(v.s);
  if (v.kind == Value::Kind::integer && ads::is_placeholder(v.i))
    p = static_cast<ads::PlaceholderName>(v.i);
  if (!p) return "expected " + describe() + ", found " + v.describe();
  // Reached only with a valid placement; on an error `out` keeps its old value.
  out = *p;
  return {};
}

}  // namespace engine
