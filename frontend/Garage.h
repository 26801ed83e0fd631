#pragma once
// The garage of the menu (its catalogue: core/GarageCatalogue.h): paints and skins for the player's vehicles. A few paints are free;
// the others, and the skins (the finish of the paint: metallic, chrome, neon) and the custom
// colour (the colour picker of the panel), are bought once with coins and kept. Pressing an item
// that is owned puts it on; one that is not buys it when the coin total covers its price (the
// price is taken off the total), else the panel says how many coins are missing.
//
// Stored: "GarageOwned" (the ids of the items bought, separated by blanks), "PlayerSkin" (the skin
// put on, an id; none: the paint's own finish) and the paint under PaintChooser's "PlayerPaint",
// which PlayerPaint puts on the vehicles of the levels with the skin.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>

#include "core/GarageCatalogue.h"
#include "frontend/ColorPicker.h"
#include "frontend/MainMenuHandler.h"
#include "platform/engine/engine.h"

namespace loadspot {

class Garage : public engine::Component {
  ENGINE_COMPONENT(Garage)
 public:
  static constexpr const char* OwnedKey = "GarageOwned";
  static constexpr const char* SkinKey = "PlayerSkin";

  using Item = GarageItem;
  using Kind = GarageItem::Kind;
  static constexpr const auto& items() { return garage_items; }
  static glm::vec3 colour(const Item& i) { return {i.r, i.g, i.b}; }
  // The item of that id, or nullptr.
  static const Item* item(std::string_view id);
  // The skin put on, or nullptr (none stored, or a stored id that is no skin: said in the log).
  static const Item* stored_skin();

  // The item buttons in the catalogue's order: each has a child "Price" (a text: FREE, OWNED,
  // IN USE or the price) and a child "Frame" (shown on the items put on).
  std::vector<engine::ObjectRef> Items;
  engine::Handle<engine::Image> Preview;    // the paint put on
  engine::Handle<engine::Text> PreviewText;  // the paint's and the skin's names
  engine::Handle<engine::Text> Message;     // what the last press did
  engine::Handle<engine::Text> CoinsText;   // the coin total
  engine::Handle<ColorPicker> Picker;       // the custom colour, shown once bought
  engine::Handle<MainMenuHandler> Menu;     // its coin texts follow a purchase

  void on_enable() override;

  // Puts on or buys the item at that place of the catalogue.
  void Choose(int32_t index);

  static bool owned(const Item& i);

 private:
  void refresh();
  void put_on(const Item& i);
  // The ids bought, as stored (an id the garage does not sell is said in the log and left out).
  static std::vector<std::string> stored_owned();
  static bool owned(const Item& i, const std::vector<std::string>& ids);
};

}  // namespace loadspot
