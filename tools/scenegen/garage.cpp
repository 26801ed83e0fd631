/*
 * Builds the garage panel as one tree of JSON objects that starts inactive. The loop over the
 * catalogue makes a button for each item and collects its path, and the Garage component is added
 * after it because it takes the finished list. Buttons and components refer to each other by path
 * strings that start at kPanel, so an element that is renamed or moved needs its path changed here
 * too.
 */
#include "tools/scenegen/garage.h"

#include <utility>

#include "core/GarageCatalogue.h"
#include "tools/scenegen/ui.h"

namespace scenegen::garage {

namespace {
// A gold frame round an item, shown on the ones put on.
J frame(double w, double h) {
  // 16 larger than the item both ways, so 8 shows past each edge: 206 by 136 round a 190 by 120
  // button.
  J f = ui::element("Frame", ui::rect(w + 16, h + 16));
  add(f, ui::styled_image(rgba(1, 0.85, 0.2), ui::kFrameLook));
  return hide(f);
}
}  // namespace

J panel(const std::string& menu) {
  const std::string gp = kPanel;
  J p = named("GaragePanel");
  p["active"] = false;
  add(p, ui::stretch());
  child(p, ui::label("Title", ui::rect(900, 90, 0.5, 0.1), "GARAGE", 56));

  // The coins, top right.
  J coins = ui::element("Coins", ui::rect(240, 60, 1, 0, -24, 20, 1, 0));
  add(coins, ui::plate(rgba(0.03, 0.04, 0.07, 0.6)));
  child(coins, ui::coin_icon("Icon", ui::rect(56, 56, 0, 0.5, 34, 0)));
  J amount = ui::element("Amount", ui::rect(160, 56, 1, 0.5, -12, 0, 1, 0.5));
  child(coins, add(amount, ui::text("0", 34, rgba(1.0, 0.82, 0.2), "right")));
  child(p, std::move(coins));

  // The paint put on, on the left.
  J preview = ui::element("Preview", ui::rect(250, 260, 0, 0.45, 40, 0, 0, 0.5));
  child(preview, ui::label("Caption", ui::rect(250, 40, 0.5, 0, 0, 0, 0.5, 0), "YOUR PAINT", 28));
  J swatch = ui::element("Swatch", ui::rect(200, 130, 0.5, 0.5));
  child(preview, add(swatch, ui::styled_image(rgba(0.8, 0.1, 0.1), ui::kButtonLook)));
  child(preview, ui::label("Name", ui::rect(250, 60, 0.5, 1, 0, 0, 0.5, 1), "", ui::kSmallestText,
                           rgba(0.85, 0.9, 1)));
  child(p, std::move(preview));

  // The items: four in a row, three rows, in the catalogue's order.
  J grid = ui::element("Items", ui::rect(840, 400, 0.5, 0.45, 150, 0));
  J items = J::array();
  int k = 0;
  for (const loadspot::GarageItem& item : loadspot::garage_items) {
    // Centres the grid on its holder: k = 5 is column 1, row 1, so x = 210 * -0.5 = -105 and y =
    // 0. A thirteenth item would get y = 260, outside the 400-high holder.
    const double x = 210 * (k % 4 - 1.5), y = 130 * (k / 4 - 1);
    const std::string name = std::string("Item_") + item.id;
    // The button passes k to Choose and its path goes into the list at that same index, so both
    // must keep the catalogue's order.
    J b = ui::button(name, ui::rect(190, 120, 0.5, 0.5, x, y), item.caption,
                     rgba(item.r, item.g, item.b),
                     list({call(menu, "buttonaudio2"), call(gp + ":Garage", "Choose", k)}),
                     ui::kSmallestText);
    // Replaces the rect of the label ui::button made, its first child, to move the caption to the
    // top. This must come before the strip goes in at the front, which makes the label child 1.
    b["children"][0]["components"][0] = ui::rect(190, 50, 0.5, 0, 0, 4, 0.5, 0);
    // The caption on a dark strip, readable on every paint; the price under it.
    J strip = ui::element("Strip", ui::rect(174, 46, 0.5, 0, 0, 6, 0.5, 0));
    add(strip, ui::styled_image(rgba(0, 0, 0, 0.5), ui::kRoundLook));
    // Ahead of the label in the list, so that it is drawn beneath the caption.
    b["children"].insert(b["children"].begin(), std::move(strip));
    J price = ui::element("PricePlate", ui::rect(150, 40, 0.5, 1, 0, -12, 0.5, 1));
    add(price, ui::styled_image(rgba(0, 0, 0, 0.55), ui::kRoundLook));
    child(b, std::move(price));
    J price_text = ui::element("Price", ui::rect(150, 40, 0.5, 1, 0, -12, 0.5, 1));
    child(b, add(price_text, ui::text("", ui::kSmallestText, rgba(1, 0.9, 0.4))));
    child(b, frame(190, 120));
    items.push_back(gp + "/Items/" + name);
    child(grid, std::move(b));
    ++k;
  }
  child(p, std::move(grid));

  child(p, ui::label("Message", ui::rect(700, 50, 0, 1, 340, -150, 0, 0.5), "", 28, rgba(1, 0.85, 0.45)));

  // The custom colour: the picker in the corner, shown once bought (Garage), and what it takes.
  add(p, J{{"type", "ColorPicker"}, {"showPicker", false}, {"colorPicker", "palette"}});
  add(p, J{{"type", "PaintChooser"},
           {"picker", gp + ":ColorPicker"},
           {"swatch", gp + "/Preview/Swatch:Image"}});
  add(p, J{{"type", "Garage"},
           {"Items", std::move(items)},
           {"Preview", gp + "/Preview/Swatch:Image"},
           {"PreviewText", gp + "/Preview/Name:Text"},
           {"Message", gp + "/Message:Text"},
           {"CoinsText", gp + "/Coins/Amount:Text"},
           {"Picker", gp + ":ColorPicker"},
           {"Menu", "/MenuManager:MainMenuHandler"}});

  J back = ui::button("BackButton", ui::rect(200, ui::kFinger, 0, 1, 130, -64), "BACK", rgba(0.35, 0.37, 0.42),
                      list({call(menu, "buttonaudio2"), call(gp + "/BackButton:PanelButton", "Open")}));
  add(back, J{{"type", "PanelButton"}, {"Menu", "/MenuManager"}, {"Panel", "/Canvas/MainMenuPanel"}});
  return child(p, ui::on_escape(std::move(back)));
}

}  // namespace scenegen::garage
