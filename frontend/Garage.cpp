/*
 * Sells and puts on the catalogue's items, with the preferences as the record of what is bought,
 * worn and left in coins. A press enters at Choose, which first settles ownership, taking coins if
 * need be, then has put_on store the choice and last calls refresh, which redraws the panel from
 * the preferences. The catalogue's order ties a button to its item by index, so Items has to
 * follow it.
 */
#include "frontend/Garage.h"

#include <algorithm>
#include <sstream>

#include "core/PrefKeys.h"
#include "frontend/PaintChooser.h"

namespace loadspot {

const Garage::Item* Garage::item(std::string_view id) {
  for (const Item& i : items())
    if (id == i.id) return &i;
  return nullptr;
}

std::vector<std::string> Garage::stored_owned() {
  std::istringstream in(engine::runtime().prefs().get_text(OwnedKey, ""));
  std::vector<std::string> ids;
  for (std::string id; in >> id;) {
    if (item(id)) {
      // An id stored twice is kept twice, which does no harm since owned just looks for a first
      // match.
      ids.push_back(id);
    } else {
      engine::log().warning(std::string("Garage: the stored \"") + OwnedKey + "\" names \"" + id +
                            "\", which the garage does not sell; it is left out");
    }
  }
  return ids;
}

bool Garage::owned(const Item& i, const std::vector<std::string>& ids) {
  // Free items count as owned without ever being in the stored list.
  return i.price == 0 || std::find(ids.begin(), ids.end(), i.id) != ids.end();
}

// The price is tested first so that a free item needs no reading of the store.
bool Garage::owned(const Item& i) { return i.price == 0 || owned(i, stored_owned()); }

const Garage::Item* Garage::stored_skin() {
  engine::Preferences& prefs = engine::runtime().prefs();
  if (!prefs.has(SkinKey)) return nullptr;
  const std::string id = prefs.get_text(SkinKey, "");
  const Item* i = item(id);
  if (!i || i->kind != Kind::skin) {
    engine::log().warning(std::string("Garage: the stored \"") + SkinKey + "\" \"" + id +
                          "\" is no skin; the vehicles keep the paint's own finish");
    return nullptr;
  }
  return i;
}

void Garage::on_enable() {
  if (Message) Message->text = "";
  refresh();
}

void Garage::Choose(int32_t index) {
  if (index < 0 || index >= static_cast<int32_t>(items().size())) {
    warn("Choose(" + std::to_string(index) + "): the garage has items 0 to " +
         std::to_string(items().size() - 1));
    return;
  }
  const Item& i = items()[static_cast<std::size_t>(index)];
  engine::Preferences& prefs = engine::runtime().prefs();
  // With a price of 500 and 320 coins, the press ends here with "180 more to go" and nothing is
  // stored.
  if (!owned(i)) {
    const int32_t coins = prefs.get_int(PrefKeys::TotalCoins, 0);
    if (coins < i.price) {
      if (Message)
        Message->text = std::string(i.caption) + " costs " + std::to_string(i.price) + " coins: " +
                        std::to_string(i.price - coins) + " more to go";
      return;
    }
    prefs.set_int(PrefKeys::TotalCoins, coins - i.price);
    std::string list = prefs.get_text(OwnedKey, "");
    // The blank between ids is what stored_owned splits on, so a catalogue id must not contain
    // one.
    prefs.set_text(OwnedKey, list.empty() ? std::string(i.id) : list + " " + i.id);
    engine::log().info(std::string("[garage] bought ") + i.id + " for " + std::to_string(i.price) +
                       " coins");
    if (Message) Message->text = std::string(i.caption) + " is yours!";
    // The menu keeps coin texts apart from CoinsText, which refresh brings up to date below.
    if (MainMenuHandler* m = Menu.get()) m->updateCoins();
  } else if (Message) {
    // Clearing the last message also lets put_on show its hint for the custom colour, which it
    // writes into an empty message alone.
    Message->text = "";
  }
  // Reached by an item owned before and by one just bought, so a purchase is put on at once.
  put_on(i);
  refresh();
}

void Garage::put_on(const Item& i) {
  engine::Preferences& prefs = engine::runtime().prefs();
  switch (i.kind) {
    case Kind::paint:
      prefs.set_text(PaintChooser::PaintKey, PaintChooser::paint_text(colour(i)));
      break;
    case Kind::skin: {
      // A skin put on again takes it off.
      const Item* on = stored_skin();
      // Comparing addresses is enough, because both pointers lead into the one static catalogue.
      if (on == &i)
        prefs.set_text(SkinKey, "");
      else
        prefs.set_text(SkinKey, i.id);
      break;
    }
    // Nothing is stored for the custom colour; after a purchase the "is yours" message stays in
    // place of the hint.
    case Kind::custom:
      if (Message && Message->text.empty()) Message->text = "Hold a colour in the corner to paint your car";
      break;
  }
}

void Garage::refresh() {
  engine::Preferences& prefs = engine::runtime().prefs();
  const std::optional<glm::vec3> paint = PaintChooser::stored_paint();
  // A skin taken off leaves its key behind without an id, which is sorted out here because
  // stored_skin would log it as no skin.
  const Item* skin = prefs.has(SkinKey) && !prefs.get_text(SkinKey, "").empty() ? stored_skin() : nullptr;
  bool custom_owned = false;
  const std::vector<std::string> ids = stored_owned();
  std::string paint_name = paint ? "YOUR OWN COLOUR" : "FACTORY PAINT";
  for (std::size_t k = 0; k < items().size(); ++k) {
    const Item& i = items()[k];
    const bool mine = owned(i, ids);
    if (i.kind == Kind::custom) custom_owned = mine;
    // Both colours are compared as paint_text writes them, so digits lost in storing cannot keep a
    // paint from matching. A picked colour with the same text as a catalogue paint shows as that
    // paint.
    const bool on = (i.kind == Kind::paint && paint && PaintChooser::paint_text(*paint) == PaintChooser::paint_text(colour(i))) ||
                    (i.kind == Kind::skin && skin == &i);
    if (i.kind == Kind::paint && on) paint_name = i.caption;
    // Skips just the button: ownership of the custom colour and the paint's name are already taken
    // from the item above, so a short Items list does not affect them.
    if (k >= Items.size() || !Items[k]) continue;
    engine::Object& button = *Items[k];
    if (engine::Object* price = button.find_child("Price"))
      if (auto* t = price->get_component<engine::Text>())
        t->text = on ? "IN USE" : mine ? (i.price == 0 ? "FREE" : "OWNED") : std::to_string(i.price);
    if (engine::Object* frame = button.find_child("Frame")) frame->set_active(on);
  }
  // The fallback colour stands in the preview while no paint is stored.
  if (Preview) Preview->color = glm::vec4(paint.value_or(glm::vec3(0.8f, 0.1f, 0.1f)), 1.0f);
  if (PreviewText) PreviewText->text = paint_name + (skin ? std::string(" / ") + skin->caption : "");
  if (CoinsText) CoinsText->text = std::to_string(prefs.get_int(PrefKeys::TotalCoins, 0));
  if (ColorPicker* p = Picker.get()) p->showPicker = custom_owned;
}

ENGINE_REGISTER_COMPONENT(Garage, t) {
  t.field("Items", &Garage::Items)
      .field("Preview", &Garage::Preview)
      .field("PreviewText", &Garage::PreviewText)
      .field("Message", &Garage::Message)
      .field("CoinsText", &Garage::CoinsText)
      .field("Picker", &Garage::Picker)
      .field("Menu", &Garage::Menu)
      .op("Choose", &Garage::Choose);
}

}  // namespace loadspot
