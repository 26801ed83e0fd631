// The front-end scenes "Main" (the menu: main panel, mode choice, the four level lists, shop,
// loading, exit and privacy panels), the level button prefab
// (scenes/prefabs/frontend/level_button.json) and the build list (scenes/build.json).

#include <algorithm>
#include <iterator>
#include <stdexcept>
#include <string>
#include <utility>

#include "core/Modes.h"
#include "core/SceneCatalogue.h"
#include "tools/scenegen/ads.h"
#include "tools/scenegen/consent.h"
#include "tools/scenegen/garage.h"
#include "tools/scenegen/menu_backdrop.h"
#include "tools/scenegen/objects.h"
#include "tools/scenegen/scenegen.h"
#include "tools/scenegen/ui.h"

namespace {

using namespace scenegen;  // the shared builders (objects.h)
namespace ui = scenegen::ui;

const std::string kMenu = "/MenuManager:MainMenuHandler";
// The sound manager's hand in the menu (the manager itself lives on from the splash scene).
const std::string kCue = "/Sounds:SoundsCue";
// The shop components' object: the first one of a run is kept across loads.
const std::string kLinks = "/StoreLinks";
const std::string kModePanel = "/Canvas/ModePanel";
J orange() { return rgba(0.95, 0.55, 0.12); }
J blue() { return rgba(0.16, 0.42, 0.78); }
J grey() { return rgba(0.35, 0.37, 0.42); }
J gold() { return rgba(1.0, 0.82, 0.2); }
J night() { return rgba(0.07, 0.11, 0.19, 0.45); }  // the menu's background, tinted over its 3D backdrop
J plate() { return rgba(0.2, 0.15, 0.02, 0.8); }  // under gold texts

// An element with a picture of one colour.
J tile(const std::string& name, J rect, J color) {
  J o = ui::element(name, std::move(rect));
  return add(o, ui::image(std::move(color)));
}

// The player's coins, in a panel's lower right corner.
J coins() {
  J c = ui::element("Coins", ui::rect(240, 60, 1, 0, -24, 20, 1, 0));
  add(c, ui::plate(rgba(0.03, 0.04, 0.07, 0.6)));
  child(c, ui::coin_icon("Icon", ui::rect(56, 56, 0, 0.5, 34, 0)));
  J amount = ui::element("Amount", ui::rect(160, 56, 1, 0.5, -12, 0, 1, 0.5));
  return child(c, add(amount, ui::text("0", 34, gold(), "right")));
}

// A button that plays `sound` and opens `panel` (through its PanelButton, which closes the
// others).
J panel_button(const std::string& parent, const std::string& name, J rect,
               const std::string& caption, J color, int font, const std::string& panel,
               const std::string& sound = "buttonaudio2") {
  J b = ui::button(name, std::move(rect), caption, std::move(color),
                   list({call(kMenu, sound), call(parent + "/" + name + ":PanelButton", "Open")}),
                   font);
  return add(b, J{{"type", "PanelButton"}, {"Menu", "/MenuManager"}, {"Panel", panel}});
}

// The back button in a panel's lower left corner.
J back_button(const std::string& parent, const std::string& name, const std::string& to) {
  return ui::on_escape(
      panel_button(parent, name, ui::rect(200, ui::kFinger, 0, 1, 130, -64), "BACK", grey(), 30, to));
}

// A full-screen panel of the menu, shown only while it is the open one.
J menu_panel(const std::string& name, bool shown = false) {
  J p = named(name);
  p["active"] = shown;
  return add(p, ui::stretch());
}

// The pulse of a highlighted button (played by the mode panel's animator).
J pulse() {
  return {{"type", "Animator"},
          {"enabled", false},
          {"clips", list({{{"property", "scale"},
                           {"from", scenegen::vec3(0, 0, 0)},
                           {"to", scenegen::vec3(0.06, 0.06, 0)},
                           {"duration", scenegen::num(0.9)},
                           {"mode", "pingpong"}}})}};
}

// A gold text on a dark plate, pulsing; hidden until earned.
J badge(const std::string& name, J rect, const std::string& t, int size) {
  J b = ui::element(name, std::move(rect));
  add(b, ui::plate(plate()));
  add(b, pulse());
  hide(b);
  return child(b, ui::label("Label", ui::stretch(), t, size, gold()));
}

J main_panel() {
  const std::string mp = "/Canvas/MainMenuPanel";
  J p = menu_panel("MainMenuPanel", true);
  child(p, ui::label("Title", ui::rect(900, 140, 0.5, 0.22), "LOADSPOT", 96));
  // The line the splash picture shows under the title too (tools/assets/shipped_pictures).
  child(p, ui::label("Tagline", ui::rect(900, 50, 0.5, 0.34), "Drive them on. Park them right.", 30,
                     rgba(0.8, 0.85, 0.95)));
  child(p, coins());
  child(p, panel_button(mp, "PlayButton", ui::rect(360, 110, 0.5, 0.55), "PLAY", orange(), 48,
                        kModePanel, "buttonaudio"));
  child(p, panel_button(mp, "ShopButton", ui::rect(260, ui::kFinger, 0.5, 0.72, -290, 0), "SHOP", blue(), 32,
                        "/Canvas/ShopPanel"));
  child(p, panel_button(mp, "GarageButton", ui::rect(260, ui::kFinger, 0.5, 0.72), "GARAGE", blue(), 32,
                        scenegen::garage::kPanel));
  child(p, ui::on_escape(
               ui::button("QuitButton", ui::rect(260, ui::kFinger, 0.5, 0.72, 290, 0), "QUIT", grey(),
                          list({call(kMenu, "buttonaudio2"), call(kMenu, "QuitPannel")}), 32)));
  // In the top left corner, clear of the banner at the bottom.
  child(p, panel_button(mp, "SettingsButton", ui::rect(220, ui::kFinger, 0, 0, 24, 20, 0, 0), "SETTINGS",
                        grey(), 28, "/Canvas/SettingsPanel"));
  child(p, panel_button(mp, "PrivacyButton", ui::rect(220, ui::kFinger, 0, 1, 130, -64), "PRIVACY", grey(),
                        26, "/Canvas/PrivacyPanel"));
  return add(p, ad::placement("BackToMainAd"));
}


J mode_panel() {
  const std::string mdp = kModePanel;
  J p = menu_panel("ModePanel");
  child(p, ui::label("Title", ui::rect(900, 90, 0.5, 0.1), "SELECT MODE", 56));
  child(p, coins());
  J selection{{"type", "modeselction"}}, animator{{"type", "modeanimator"}};
  // The cards in a row across the panel's 1240 pixels: 310 apart, and closer and smaller when
  // more than four modes share them.
  const int count = static_cast<int>(loadspot::modes.size());
  const int spacing = std::min(310, 1240 / count);
  const int w = std::min(260, spacing - 50), h = 300 * w / 260;
  int k = 0;
  // The modes' cards, in the mode table's order (each row's card).
  for (const loadspot::ModeInfo& row : loadspot::modes) {
    const loadspot::ModeCard& m = row.card;
    const std::string me = mdp + "/" + m.button;
    const double x = spacing * (k - (static_cast<double>(count) - 1) / 2);
    // The card: a picture of the mode's first level (tools/assets/mode_cards renders them from
    // the scenes), its caption on a strip of the mode's colour across the top.
    J calls = list({call(kMenu, "buttonaudio"), call(mdp + ":modeselction", "mode_select", row.number)});
    if (m.highlight != 0) calls.push_back(call(mdp + ":modeanimator", "mode_select", m.highlight));
    calls.push_back(call(me + ":PanelButton", "Open"));
    J b = ui::button(m.button, ui::rect(w, h, 0.5, 0.52, x, 0), m.caption, ui::white(),
                     std::move(calls), 26);
    for (J& c : b["components"])
      if (c["type"] == "Image") c["sprite"] = m.picture;
    J caption = std::move(b["children"][0]);  // the button's label, drawn last (over the flare)
    b["children"].erase(b["children"].begin());
    caption["components"][0] = ui::rect(w, 58, 0.5, 0, 0, 0, 0.5, 0);
    add(b, J{{"type", "PanelButton"},
             {"Menu", "/MenuManager"},
             {"Panel", std::string("/Canvas/") + m.levels_panel}});
    add(b, pulse());
    // The highlight: a gold frame round the card (the picture and its caption stay clear).
    J flare = ui::element("Flare", ui::rect(w + 30, h + 30));
    add(flare, ui::styled_image(rgba(1, 0.85, 0.2, 0.9), ui::kFrameLook));
    if (k != 0) hide(flare);
    child(b, std::move(flare));
    const double r = m.colour.r, g = m.colour.g, bl = m.colour.b;
    child(b, tile("Strip", ui::rect(w, 58, 0.5, 0, 0, 0, 0.5, 0), rgba(r * 0.55, g * 0.55, bl * 0.55, 0.92)));
    child(b, std::move(caption));
    // The transport modes' buttons say when every level is won.
    if (!row.parking())
      child(b, badge("Master", ui::rect(std::min(220, w - 40), 44, 0.5, 1, 0, -30), "MASTER", 26));
    child(p, std::move(b));
    // The highlight slots of the mode screen's animator and flares (slot 2's field is "falre2").
    if (m.highlight != 0) {
      const int slot = m.highlight;
      selection[slot == 2 ? "falre2" : "flare" + std::to_string(slot)] = me + "/Flare";
      animator["mode" + std::to_string(slot)] = me;
    }
    ++k;
  }
  selection["flare5"] = mdp + "/AllClearBadge";
  selection["flare6"] = mdp + "/CarTransportButton/Master";
  selection["flare7"] = mdp + "/BikeTransportButton/Master";
  animator["mode5"] = mdp + "/AllClearBadge";
  animator["mode6"] = mdp + "/CarTransportButton/Master";
  animator["mode7"] = mdp + "/BikeTransportButton/Master";
  child(p, badge("AllClearBadge", ui::rect(520, 56, 0.5, 0.84), "ALL MODES CLEARED!", 32));
  child(p, back_button(mdp, "BackButton", "/Canvas/MainMenuPanel"));
  add(p, selection);
  add(p, ad::placement("SelectionAds", "SelectionScene"));
  return add(p, animator);
}

// A mode's level list: pages of level buttons (prefab instances), the first open from the
// start, the others behind a lock the menu opens as the levels are won.
// `stars_mode`: the list of a mode with stars (its number), whose buttons show each won level's
// best stars (LevelStars); 0: none.
J level_list(const std::string& panel, const std::string& caption, int count,
             const std::string& op, int stars_mode = 0) {
  const std::string pp = "/Canvas/" + panel;
  const std::string lp = pp + "/List";
  J content = ui::element("Content", ui::rect(1050, 420, 0, 0, 0, 0, 0, 0));
  J locks = J::array();
  for (int k = 0; k < count; ++k) {
    const std::string name = "Level" + std::to_string(k + 1);
    J b = scenegen::prefab("frontend/level_button", name);
    J& over = b["overrides"];
    over[""]["fields"]["Button"]["on_click"] =
        list({call(kMenu, "buttonaudio"), call(kMenu, op, k),
              call("/Canvas/LoadingPanel:WaitingPanel", "Open")});
    over["Number"]["fields"]["Text"]["text"] = std::to_string(k + 1);
    if (k == 0) {
      over[""]["fields"]["Button"]["interactable"] = true;
      over["Lock"]["active"] = false;
    }
    child(content, std::move(b));
    locks.push_back(lp + "/Content/" + name + "/Lock");
  }
  J slides = ui::element("List", ui::rect(1050, 420, 0.5, 0.53));
  add(slides, J{{"type", "SlideList"},
                {"Slide_Locks", locks},
                {"Content", lp + "/Content"},
                {"Columns", 5},
                {"Rows", 2},
                {"Spacing", scenegen::vec2(200, 200)},
                {"PreviousButton", pp + "/PreviousButton"},
                {"NextButton", pp + "/NextButton"},
                {"LockedHint", pp + "/LockedHint:Text"}});
  child(slides, std::move(content));
  J p = menu_panel(panel);
  add(p, ad::placement("SelectionAds", "SelectionScene"));
  if (stars_mode != 0) add(p, J{{"type", "LevelStars"}, {"Mode", stars_mode}, {"Content", lp + "/Content"}});
  child(p, ui::label("Title", ui::rect(900, 90, 0.5, 0.1), caption, 52));
  child(p, std::move(slides));
  child(p, ui::label("LockedHint", ui::rect(1000, 50, 0.5, 0.88), "", 28, rgba(1, 0.85, 0.45)));
  child(p, ui::button("PreviousButton", ui::rect(ui::kFinger, 120, 0, 0.53, 55, 0), "<", grey(),
                      list({call(kMenu, "buttonaudio2"), call(lp + ":SlideList", "PreviousPage")}),
                      48));
  child(p,
        ui::button("NextButton", ui::rect(ui::kFinger, 120, 1, 0.53, -55, 0), ">", grey(),
                   list({call(kMenu, "buttonaudio2"), call(lp + ":SlideList", "NextPage")}), 48));
  return child(p, back_button(pp, "BackButton", kModePanel));
}

// The publisher's other games on the shop panel: the handler their button calls (on Shop, see
// frontend/StoreLinks.h), the name it shows, and its picture (assets/textures/promo_*.png).
struct PromoGame {
  const char* handler;
  const char* name;
};
const PromoGame kPromos[] = {{"towtruck", "Tow Truck Rescue"}, {"citybus", "City Bus Driver"},
                             {"cargoferry", "Cargo Ferry"},    {"firebrigade", "Fire Brigade"},
                             {"tractorfarm", "Tractor Farm"},  {"craneyard", "Crane Yard"}};

// A store button: the click through the sound manager, then the store link.
J store_button(const std::string& name, J rect, const std::string& caption, J color,
               const std::string& component, const std::string& op, int font = 28) {
  return ui::button(name, std::move(rect), caption, std::move(color),
                    list({call(kCue, "PlayButtonSound"), call(kLinks + ":" + component, op)}),
                    font);
}

// The shop: rate the game, the publisher's page, six of its games with a picture and a name, and
// the way to the garage.
J shop_panel() {
  const std::string sp = "/Canvas/ShopPanel";
  J p = menu_panel("ShopPanel");
  child(p, ui::label("Title", ui::rect(900, 90, 0.42, 0.1), "SHOP", 56));
  child(p, coins());
  child(p, store_button("RateButton", ui::rect(300, ui::kFinger, 0.42, 0.23, -160, 0), "RATE US", orange(),
                        "shop", "rateus", 32));
  child(p, store_button("MoreGamesButton", ui::rect(300, ui::kFinger, 0.42, 0.23, 160, 0), "MORE GAMES",
                        blue(), "Shop", "moregames", 32));
  child(p, ad::reward_button("RewardButton", ui::rect(520, ui::kFinger, 0.42, 0.368),
                             "/Canvas/ShopPanel/RewardButton", "StoreScene", 30));
  J games = ui::element("Games", ui::rect(640, 380, 0.42, 0.70));
  int k = 0;
  for (const PromoGame& g : kPromos) {
    // Three in a row, two rows.
    const double x = 210 * (k % 3 - 1), y = k < 3 ? -95 : 95;
    J b = store_button(std::string("Game_") + g.handler, ui::rect(190, 180, 0.5, 0.5, x, y), "",
                       rgba(0.12, 0.16, 0.26), "Shop", g.handler);
    b["children"].clear();  // the picture and the name instead of a caption
    J picture = ui::element("Picture", ui::rect(100, 100, 0.5, 0, 0, 10, 0.5, 0));
    J sprite = ui::image(ui::white());
    sprite["sprite"] = std::string("promo_") + g.handler + ".png";
    child(b, add(picture, std::move(sprite)));
    child(b, ui::label("Name", ui::rect(186, 64, 0.5, 1, 0, -4, 0.5, 1), g.name, ui::kSmallestText));
    child(games, std::move(b));
    ++k;
  }
  child(p, std::move(games));
  // The paints and skins for the player's vehicles are the garage's.
  J paint = ui::element("Paint", ui::rect(240, 200, 1, 1, -16, -124, 1, 1));
  child(paint, ui::label("Hint", ui::rect(240, 90, 0.5, 0, 0, 0, 0.5, 0),
                         "Paints and skins for your coins", ui::kSmallestText, rgba(0.8, 0.85, 0.95)));
  child(paint, panel_button(sp + "/Paint", "GarageButton", ui::rect(220, ui::kFinger, 0.5, 1, 0, 0, 0.5, 1),
                            "GARAGE", orange(), 30, scenegen::garage::kPanel));
  child(p, std::move(paint));
  return child(
      p, ui::on_escape(ui::button("CloseButton", ui::rect(200, ui::kFinger, 0, 1, 130, -64), "BACK", grey(),
                                  list({call(kMenu, "buttonaudio2"), call(kMenu, "mainmenu")}))));
}

// A volume slider with its caption: a dark track, the fill up to the value, a knob; each change
// goes to the settings panel's operation `op`.
J volume_slider(const std::string& path, const std::string& name, const std::string& caption,
                double y, const std::string& op) {
  J row = ui::element(name, ui::rect(900, ui::kFinger, 0.5, y));
  child(row, ui::label("Caption", ui::rect(240, 60, 0, 0.5, 0, 0, 0, 0.5), caption, 34));
  const std::string me = path + "/" + name + "/Slider";
  // The slider takes a finger over its whole height; its track is drawn thinner inside.
  J slider = ui::element("Slider", ui::rect(600, ui::kFinger, 1, 0.5, 0, 0, 1, 0.5));
  add(slider, J{{"type", "Slider"},
                {"value", 1},
                {"fill", me + "/Fill:Image"},
                {"knob", me + "/Knob"},
                {"on_value_changed",
                 list({{{"target", "/Canvas/SettingsPanel:VolumeSettings"}, {"op", op}}})}});
  J track = ui::element("Track", ui::rect(600, 36));
  child(slider, add(track, ui::styled_image(rgba(0.2, 0.22, 0.28), ui::kRoundLook)));
  J fill = ui::element("Fill", ui::rect(600, 36));
  J green = ui::styled_image(rgba(0.3, 0.8, 0.35), ui::kRoundLook);
  green["fill_method"] = "horizontal";
  child(slider, add(fill, std::move(green)));
  J knob = ui::element("Knob", ui::rect(30, 70, 1, 0.5));
  child(slider, add(knob, ui::styled_image(ui::white(), ui::kButtonLook)));
  child(row, std::move(slider));
  J value = ui::element("Value", ui::rect(110, 60, 1, 0.5, 36, 0, 0, 0.5));
  return child(row, add(value, ui::text("100%", 30, ui::white(), "left")));
}

// The settings: the music and effects volumes, stored and applied as the player drags, the
// vibration and steering switches and the graphics quality.
J settings_panel() {
  const std::string sp = "/Canvas/SettingsPanel";
  J p = menu_panel("SettingsPanel");
  child(p, ui::label("Title", ui::rect(900, 90, 0.5, 0.1), "SETTINGS", 56));
  child(p, volume_slider(sp, "Music", "MUSIC", 0.3, "SetMusicVolume"));
  child(p, volume_slider(sp, "Effects", "EFFECTS", 0.46, "SetSoundsVolume"));
  add(p, J{{"type", "VolumeSettings"},
           {"MusicSlider", sp + "/Music/Slider:Slider"},
           {"SoundsSlider", sp + "/Effects/Slider:Slider"},
           {"MusicValue", sp + "/Music/Value:Text"},
           {"SoundsValue", sp + "/Effects/Value:Text"}});
  // The phone's buzz on hits, coins and wins, on or off.
  child(p, ui::button("VibrationButton", ui::rect(460, ui::kFinger, 0.5, 0.62, -245, 0), "VIBRATION: ON", blue(),
                      list({call(kMenu, "buttonaudio2"), call(sp + ":VibrationSetting", "Toggle")})));
  add(p, J{{"type", "VibrationSetting"}, {"Caption", sp + "/VibrationButton/Label:Text"}});
  // How the on-screen controls steer: arrows, wheel or tilt.
  child(p, ui::button("SteeringButton", ui::rect(460, ui::kFinger, 0.5, 0.62, 245, 0), "STEERING: ARROWS",
                      blue(), list({call(kMenu, "buttonaudio2"), call(sp + ":SteeringSetting", "Toggle")})));
  add(p, J{{"type", "SteeringSetting"}, {"Caption", sp + "/SteeringButton/Label:Text"}});
  // Graphics quality: render scale, anti-aliasing and shadows together.
  child(p, ui::button("GraphicsButton", ui::rect(460, ui::kFinger, 0.5, 0.78, 0, 0), "GRAPHICS: AUTO", blue(),
                      list({call(kMenu, "buttonaudio2"), call(sp + ":GraphicsSetting", "Toggle")})));
  add(p, J{{"type", "GraphicsSetting"}, {"Caption", sp + "/GraphicsButton/Label:Text"}});
  return child(p, back_button(sp, "BackButton", "/Canvas/MainMenuPanel"));
}

J loading_panel() {
  J p = menu_panel("LoadingPanel");
  add(p, ui::image(rgba(0.02, 0.04, 0.08, 0.92)));
  add(p, ad::placement("LoadingAd"));
  add(p, J{{"type", "WaitingPanel"},
           {"Menu", "/MenuManager"},
           {"Bar", "/Canvas/LoadingPanel/BarBack/Bar:Image"}});
  child(p, ui::label("Label", ui::rect(900, 80, 0.5, 0.42), "LOADING...", 54));
  J back = ui::element("BarBack", ui::rect(720, 36, 0.5, 0.56));
  add(back, ui::styled_image(rgba(0.2, 0.22, 0.28), ui::kRoundLook));
  J bar = ui::element("Bar", ui::stretch());
  J fill = ui::styled_image(rgba(0.3, 0.8, 0.35), ui::kRoundLook);
  fill["fill_method"] = "horizontal";
  child(back, add(bar, std::move(fill)));
  return child(p, std::move(back));
}

J exit_panel() {
  const std::string ep = "/Canvas/ExitPanel";
  J p = menu_panel("ExitPanel");
  add(p, ad::placement("AppExitAd"));
  child(p, tile("Dim", ui::stretch(), rgba(0, 0, 0, 0.6)));
  J box = ui::element("Box", ui::rect(640, 320));
  child(p, add(box, ui::plate(rgba(0.12, 0.16, 0.26))));
  child(p, ui::label("Question", ui::rect(600, 80, 0.5, 0.42), "Leave the game?", 42));
  child(p,
        ui::button("YesButton", ui::rect(200, ui::kFinger, 0.5, 0.58, -120, 0), "YES", rgba(0.8, 0.25, 0.2),
                   list({call(kMenu, "buttonaudio2"), call(kMenu, "QuitGame")})));
  return child(p, ui::on_escape(panel_button(ep, "NoButton", ui::rect(200, ui::kFinger, 0.5, 0.58, 120, 0),
                                             "NO", blue(), 30, ep)));
}

J camera() {
  J c = named("Main Camera");
  return add(c, J{{"type", "Camera"},
                  {"background", scenegen::vec3(0.36, 0.3, 0.42)},
                  {"sky_top", scenegen::vec3(0.07, 0.11, 0.19)}});
}

J canvas() {
  J c = ui::element("Canvas", ui::stretch());
  // Tinted, so that the turning car behind it (menu_backdrop.cpp) shows through.
  child(c, tile("Background", ui::stretch(), night()));
  return c;
}

J main_scene() {
  using loadspot::SceneCatalogue;
  J c = canvas();
  child(c, main_panel());
  child(c, mode_panel());
  for (const loadspot::ModeInfo& m : loadspot::modes)
    child(c, level_list(m.card.levels_panel, m.card.caption, m.levels, m.select_op,
                        m.parking() ? m.number : 0));
  child(c, shop_panel());
  child(c, settings_panel());
  child(c, scenegen::garage::panel(kMenu));
  child(c, loading_panel());
  child(c, exit_panel());
  child(c, scenegen::consent::privacy_panel(kMenu, "/Canvas/MainMenuPanel"));

  // The panels the menu switches between: the first four, then the level lists by mode.
  J menus = list({"/Canvas/MainMenuPanel", "/Canvas/ShopPanel", "/Canvas/ExitPanel", kModePanel});
  for (const loadspot::ModeInfo& m : loadspot::modes)
    menus.push_back(std::string("/Canvas/") + m.card.levels_panel);
  menus.push_back("/Canvas/SettingsPanel");
  menus.push_back("/Canvas/PrivacyPanel");
  menus.push_back(scenegen::garage::kPanel);
  J manager = named("MenuManager");
  add(manager, J{{"type", "MainMenuHandler"},
                 {"Menus", menus},
                 {"loadingScreen", "/Canvas/LoadingPanel"},
                 {"coinTxt", list({"/Canvas/MainMenuPanel/Coins/Amount:Text",
                                   "/Canvas/ModePanel/Coins/Amount:Text",
                                   "/Canvas/ShopPanel/Coins/Amount:Text"})},
                 {"exitpanel", "/Canvas/ExitPanel"},
                 {"mainmenu_panel", "/Canvas/MainMenuPanel"},
                 {"shop_panel", "/Canvas/ShopPanel"},
                 {"buttonsound", "/Sounds/ButtonSound"},
                 {"buttonsound1", "/Sounds/ButtonSound1"}});
  J sounds = named("Sounds");
  J click = named("ButtonSound"), click2 = named("ButtonSound1");
  child(sounds, add(click, J{{"type", "AudioSource"}, {"clip", "menu_click"}}));
  child(sounds, add(click2, J{{"type", "AudioSource"}, {"clip", "menu_click2"}}));
  // Menu music, and the menu's clicks at the effects volume.
  add(sounds, J{{"type", "SoundsCue"},
                {"Music", "menu"},
                {"Effects",
                 list({"/Sounds/ButtonSound:AudioSource", "/Sounds/ButtonSound1:AudioSource"})}});
  J links = named("StoreLinks");
  add(links, J{{"type", "shop"}});
  add(links, J{{"type", "Shop"}});
  return {{"name", SceneCatalogue::Main}, {"objects", list({camera(), manager, sounds, links, c, scenegen::consent::privacy_consent_object(),
                                                     scenegen::menu_backdrop()})}};
}

J level_button_prefab() {
  J b = ui::element("LevelButton", ui::rect(170, 170));
  add(b, ui::styled_image(orange(), ui::kButtonLook));
  add(b, J{{"type", "Button"}, {"interactable", false}});
  child(b, ui::label("Number", ui::stretch(), "1", 56));
  // The level's best stars, shown once it is won (LevelStars of the parking lists).
  J stars = ui::result_stars("Stars", ui::rect(150, 40, 0.5, 1, 0, -18, 0.5, 1));  // above its bottom edge
  child(b, hide(stars));
  // Over the button's face (its shadow left clear), in its rounded shape.
  J lock = ui::element("Lock", ui::stretch());
  add(lock, ui::styled_image(rgba(0.05, 0.06, 0.1, 0.78), ui::kRoundLook));
  child(lock, ui::label("Label", ui::rect(170, 40, 0.5, 0.8), "LOCKED", ui::kSmallestText, rgba(0.85, 0.85, 0.9)));
  return {{"object", child(b, std::move(lock))}};
}

// The build list: the scenes by position (the splash first, then the menu, then the modes).
J build_list() {
  using loadspot::SceneCatalogue;
  J scenes = list({scenegen::consent::FirstScene, SceneCatalogue::Main});
  for (const loadspot::ModeInfo& m : loadspot::modes) scenes.push_back(m.scene);
  return {{"scenes", scenes}};
}

void generate(const std::filesystem::path& out) {
  scenegen::write_compact_json(out / "scenes" / "build.json", build_list());
  scenegen::write_compact_json(out / "scenes" / "Main.json", main_scene());
  scenegen::write_compact_json(out / "scenes" / "prefabs" / "frontend" / "level_button.json",
                               level_button_prefab());
}

const scenegen::Register reg("menu", generate);

}  // namespace
