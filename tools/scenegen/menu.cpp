// The front-end scenes "Main" (the menu: main panel, mode choice, the four level lists, shop,
// loading and exit panels) and "Splash", and the level button prefab
// (scenes/prefabs/frontend/level_button.json).

#include <string>
#include <utility>
#include <vector>

#include "core/SceneCatalogue.h"
#include "tools/scenegen/scenegen.h"

namespace {

using J = scenegen::ordered_json;

J pair(J a, J b) { return J::array({std::move(a), std::move(b)}); }

J rect(J size, J anchor = pair(0.5, 0.5), J offset = pair(0, 0), J pivot = pair(0.5, 0.5)) {
  return J{{"type", "UiRect"}, {"anchor", anchor}, {"offset", offset}, {"size", size}, {"pivot", pivot}};
}
J stretch() { return J{{"type", "UiRect"}, {"stretch", true}}; }
J image(J color) { return J{{"type", "Image"}, {"color", std::move(color)}}; }
J text(const std::string& t, int size, J color = nullptr, const char* align = nullptr) {
  J d{{"type", "Text"}, {"text", t}, {"font_size", size}};
  if (!color.is_null()) d["color"] = std::move(color);
  if (align) d["alignment"] = align;
  return d;
}
J obj(const std::string& name, J components = nullptr, J children = nullptr, J active = nullptr,
      const char* tag = nullptr) {
  J d{{"name", name}};
  if (tag) d["tag"] = tag;
  if (!active.is_null()) d["active"] = active;
  if (!components.is_null()) d["components"] = std::move(components);
  if (!children.is_null()) d["children"] = std::move(children);
  return d;
}
J call(const std::string& target, const std::string& op, J arg = nullptr) {
  J d{{"target", target}, {"op", op}};
  if (!arg.is_null()) d["arg"] = std::move(arg);
  return d;
}

const std::string kMenu = "/MenuManager:MainMenuHandler";
const J kOrange = {0.95, 0.55, 0.12, 1};
const J kBlue = {0.16, 0.42, 0.78, 1};
const J kGrey = {0.35, 0.37, 0.42, 1};
const J kWhite = {1, 1, 1, 1};
const J kGold = {1.0, 0.82, 0.2, 1};
const char* const kEscape = "EscapeButton";  // the Escape key and the phone's back button press it

J label(const std::string& t, int size = 30) { return obj("Label", {stretch(), text(t, size)}); }

J button(const std::string& name, const std::string& t, J size, J anchor, J offset, J bindings,
         J color = kOrange, J extra = nullptr, int font = 30, const char* tag = nullptr) {
  J comps = {rect(size, anchor, offset), image(color), {{"type", "Button"}, {"on_click", bindings}}};
  if (!extra.is_null())
    for (auto& c : extra) comps.push_back(c);
  return obj(name, comps, J::array({label(t, font)}), nullptr, tag);
}

J coins() {
  return obj("Coins", {rect(pair(240, 60), pair(1, 0), pair(-24, 20), pair(1, 0)), image({0, 0, 0, 0.45})},
             {obj("Icon", {rect(pair(56, 56), pair(0, 0.5), pair(34, 0)), image(kGold)}),
              obj("Amount", {rect(pair(160, 56), pair(1, 0.5), pair(-12, 0), pair(1, 0.5)),
                             text("0", 34, kGold, "right")})});
}

struct PanelButton {
  std::string name, text;
  J size, anchor, offset;
  std::string panel, sound;
  J color;
  int font;
};

J make_panel_button(const std::string& parent_path, const PanelButton& b, const char* tag = nullptr) {
  const std::string me = parent_path + "/" + b.name;
  return button(b.name, b.text, b.size, b.anchor, b.offset,
                {call(kMenu, b.sound), call(me + ":PanelButton", "Open")}, b.color,
                J::array({{{"type", "PanelButton"}, {"Menu", "/MenuManager"}, {"Panel", b.panel}}}),
                b.font, tag);
}

J pulse(bool enabled = false) {
  return {{"type", "Animator"},
          {"enabled", enabled},
          {"clips", J::array({{{"property", "scale"},
                               {"from", {0, 0, 0}},
                               {"to", {0.06, 0.06, 0}},
                               {"duration", 0.9},
                               {"mode", "pingpong"}}})}};
}

const std::string kModePanel = "/Canvas/ModePanel";

J main_panel() {
  const std::string mp = "/Canvas/MainMenuPanel";
  return obj("MainMenuPanel", J::array({stretch()}),
             {obj("Title", {rect(pair(900, 140), pair(0.5, 0.22)), text("LOADSPOT", 96, kWhite)}),
              obj("Tagline", {rect(pair(900, 50), pair(0.5, 0.34)),
                              text("Load them up. Park them right.", 30, {0.8, 0.85, 0.95, 1})}),
              coins(),
              make_panel_button(mp, {"PlayButton", "PLAY", pair(360, 110), pair(0.5, 0.55), pair(0, 0),
                                     "/Canvas/ModePanel", "buttonaudio", kOrange, 48}),
              make_panel_button(mp, {"ShopButton", "SHOP", pair(260, 80), pair(0.5, 0.72), pair(-150, 0),
                                     "/Canvas/ShopPanel", "buttonaudio2", kBlue, 32}),
              button("QuitButton", "QUIT", pair(260, 80), pair(0.5, 0.72), pair(150, 0),
                     {call(kMenu, "buttonaudio2"), call(kMenu, "QuitPannel")}, kGrey, nullptr, 32,
                     kEscape)},
             true);
}

J mode_panel() {
  const std::string mdp = kModePanel;
  struct Mode {
    const char* name;
    const char* label;
    int number;
    const char* levels;
    J color;
  };
  const Mode modes[] = {
      {"CarTransportButton", "CAR TRANSPORT", 1, "/Canvas/CarTransportLevels", kOrange},
      {"BikeTransportButton", "BIKE TRANSPORT", 2, "/Canvas/BikeTransportLevels", {0.85, 0.3, 0.25, 1}},
      {"CarParkingButton", "CAR PARKING", 3, "/Canvas/CarParkingLevels", kBlue},
      {"BikeParkingButton", "BIKE PARKING", 4, "/Canvas/BikeParkingLevels", {0.3, 0.65, 0.35, 1}},
  };
  J children = {obj("Title", {rect(pair(900, 90), pair(0.5, 0.1)), text("SELECT MODE", 56, kWhite)}), coins()};
  int k = 0;
  for (const Mode& m : modes) {
    const std::string me = mdp + "/" + m.name;
    J extra = J::array({obj("Flare", {rect(pair(290, 330)), image({1, 0.9, 0.3, 0.35})}, nullptr, k == 0)});
    if (m.number == 1 || m.number == 2)
      extra.push_back(obj("Master",
                          {rect(pair(220, 44), pair(0.5, 1), pair(0, -30)), image({0.2, 0.15, 0.02, 0.8}), pulse()},
                          J::array({obj("Label", {stretch(), text("MASTER", 26, kGold)})}), false));
    J comps = {rect(pair(260, 300), pair(0.5, 0.52), pair(-465 + 310 * k, 0)), image(m.color),
               {{"type", "Button"},
                {"on_click",
                 {call(kMenu, "buttonaudio"), call(mdp + ":modeselction", "mode_select", m.number),
                  call(mdp + ":modeanimator", "mode_select", k + 1), call(me + ":PanelButton", "Open")}}},
               {{"type", "PanelButton"}, {"Menu", "/MenuManager"}, {"Panel", m.levels}},
               pulse()};
    J kids = J::array({label(m.label, 26)});
    for (auto& e : extra) kids.push_back(e);
    children.push_back(obj(m.name, comps, kids));
    ++k;
  }
  children.push_back(obj("AllClearBadge", {rect(pair(520, 56), pair(0.5, 0.84)), image({0.2, 0.15, 0.02, 0.8}), pulse()},
                         J::array({obj("Label", {stretch(), text("ALL MODES CLEARED!", 32, kGold)})}), false));
  children.push_back(make_panel_button(mdp, {"BackButton", "BACK", pair(200, 70), pair(0, 1), pair(130, -60),
                                             "/Canvas/MainMenuPanel", "buttonaudio2", kGrey, 30},
                                       kEscape));
  J selection = {{"type", "modeselction"},
                 {"flare1", mdp + "/CarTransportButton/Flare"},
                 {"falre2", mdp + "/BikeTransportButton/Flare"},
                 {"flare3", mdp + "/CarParkingButton/Flare"},
                 {"flare4", mdp + "/BikeParkingButton/Flare"},
                 {"flare5", mdp + "/AllClearBadge"},
                 {"flare6", mdp + "/CarTransportButton/Master"},
                 {"flare7", mdp + "/BikeTransportButton/Master"}};
  J animator = {{"type", "modeanimator"},
                {"mode1", mdp + "/CarTransportButton"},
                {"mode2", mdp + "/BikeTransportButton"},
                {"mode3", mdp + "/CarParkingButton"},
                {"mode4", mdp + "/BikeParkingButton"},
                {"mode5", mdp + "/AllClearBadge"},
                {"mode6", mdp + "/CarTransportButton/Master"},
                {"mode7", mdp + "/BikeTransportButton/Master"}};
  return obj("ModePanel", {stretch(), selection, animator}, children, false);
}

J level_list(const std::string& panel, const std::string& title, int count, const std::string& op) {
  const std::string pp = "/Canvas/" + panel;
  const std::string lp = pp + "/List";
  J buttons = J::array(), locks = J::array();
  for (int k = 0; k < count; ++k) {
    const std::string name = "Level" + std::to_string(k + 1);
    J over;
    over[""]["fields"]["Button"]["on_click"] = {call(kMenu, "buttonaudio"), call(kMenu, op, k),
                                                call("/Canvas/LoadingPanel:WaitingPanel", "Open")};
    over["Number"]["fields"]["Text"]["text"] = std::to_string(k + 1);
    if (k == 0) {  // the first level is open from the start
      over[""]["fields"]["Button"]["interactable"] = true;
      over["Lock"] = {{"active", false}};
    }
    buttons.push_back({{"prefab", "frontend/level_button"}, {"name", name}, {"overrides", over}});
    locks.push_back(lp + "/Content/" + name + "/Lock");
  }
  return obj(
      panel, J::array({stretch()}),
      {obj("Title", {rect(pair(900, 90), pair(0.5, 0.1)), text(title, 52, kWhite)}),
       obj("List",
           {rect(pair(1050, 420), pair(0.5, 0.53)),
            {{"type", "SlideList"},
             {"Slide_Locks", locks},
             {"Content", lp + "/Content"},
             {"Columns", 5},
             {"Rows", 2},
             {"Spacing", pair(200, 200)}}},
           J::array({obj("Content", J::array({rect(pair(1050, 420), pair(0, 0), pair(0, 0), pair(0, 0))}), buttons)})),
       button("PreviousButton", "<", pair(80, 120), pair(0, 0.53), pair(55, 0),
              {call(kMenu, "buttonaudio2"), call(lp + ":SlideList", "PreviousPage")}, kGrey, nullptr, 48),
       button("NextButton", ">", pair(80, 120), pair(1, 0.53), pair(-55, 0),
              {call(kMenu, "buttonaudio2"), call(lp + ":SlideList", "NextPage")}, kGrey, nullptr, 48),
       make_panel_button(pp, {"BackButton", "BACK", pair(200, 70), pair(0, 1), pair(130, -60), kModePanel,
                              "buttonaudio2", kGrey, 30},
                         kEscape)},
      false);
}

J shop_panel() {
  return obj("ShopPanel", J::array({stretch()}),
             {obj("Title", {rect(pair(900, 90), pair(0.5, 0.1)), text("SHOP", 56, kWhite)}), coins(),
              button("CloseButton", "BACK", pair(200, 70), pair(0, 1), pair(130, -60),
                     {call(kMenu, "buttonaudio2"), call(kMenu, "mainmenu")}, kGrey, nullptr, 30, kEscape)},
             false);
}

J loading_panel() {
  return obj("LoadingPanel",
             {stretch(), image({0.02, 0.04, 0.08, 0.92}),
              {{"type", "WaitingPanel"}, {"Menu", "/MenuManager"}, {"Bar", "/Canvas/LoadingPanel/BarBack/Bar:Image"}}},
             {obj("Label", {rect(pair(900, 80), pair(0.5, 0.42)), text("LOADING...", 54, kWhite)}),
              obj("BarBack", {rect(pair(720, 36), pair(0.5, 0.56)), image({0.2, 0.22, 0.28, 1})},
                  J::array({obj("Bar", {stretch(), {{"type", "Image"},
                                                     {"color", {0.3, 0.8, 0.35, 1}},
                                                     {"fill_method", "horizontal"}}})}))},
             false);
}

J exit_panel() {
  const std::string ep = "/Canvas/ExitPanel";
  return obj("ExitPanel", J::array({stretch()}),
             {obj("Dim", {stretch(), image({0, 0, 0, 0.6})}),
              obj("Box", {rect(pair(640, 320)), image({0.12, 0.16, 0.26, 1})}),
              obj("Question", {rect(pair(600, 80), pair(0.5, 0.42)), text("Leave the game?", 42, kWhite)}),
              button("YesButton", "YES", pair(200, 80), pair(0.5, 0.58), pair(-120, 0),
                     {call(kMenu, "buttonaudio2"), call(kMenu, "QuitGame")}, {0.8, 0.25, 0.2, 1}),
              make_panel_button(ep, {"NoButton", "NO", pair(200, 80), pair(0.5, 0.58), pair(120, 0), ep,
                                     "buttonaudio2", kBlue, 30},
                                kEscape)},
             false);
}

J camera() { return obj("Main Camera", J::array({{{"type", "Camera"}, {"background", {0.07, 0.11, 0.19}}}})); }

J main_scene() {
  J canvas_children = {obj("Background", {stretch(), image({0.07, 0.11, 0.19, 1})}), main_panel(), mode_panel(),
                       level_list("CarTransportLevels", "CAR TRANSPORT", 20, "SelectLevel"),
                       level_list("BikeTransportLevels", "BIKE TRANSPORT", 20, "SelectLevelBike"),
                       level_list("CarParkingLevels", "CAR PARKING", 50, "SelectLevelParking"),
                       level_list("BikeParkingLevels", "BIKE PARKING", 50, "SelectLevelBikeParking"),
                       shop_panel(), loading_panel(), exit_panel()};
  J canvas = obj("Canvas", J::array({stretch()}), canvas_children);
  J menu_manager = obj(
      "MenuManager",
      J::array({{{"type", "MainMenuHandler"},
                 {"Menus",
                  {"/Canvas/MainMenuPanel", "/Canvas/ShopPanel", "/Canvas/ExitPanel", "/Canvas/ModePanel",
                   "/Canvas/CarTransportLevels", "/Canvas/BikeTransportLevels", "/Canvas/CarParkingLevels",
                   "/Canvas/BikeParkingLevels"}},
                 {"loadingScreen", "/Canvas/LoadingPanel"},
                 {"coinTxt",
                  {"/Canvas/MainMenuPanel/Coins/Amount:Text", "/Canvas/ModePanel/Coins/Amount:Text",
                   "/Canvas/ShopPanel/Coins/Amount:Text"}},
                 {"exitpanel", "/Canvas/ExitPanel"},
                 {"mainmenu_panel", "/Canvas/MainMenuPanel"},
                 {"shop_panel", "/Canvas/ShopPanel"},
                 {"buttonsound", "/Sounds/ButtonSound"},
                 {"buttonsound1", "/Sounds/ButtonSound1"}}}));
  J sounds = obj("Sounds", nullptr,
                 {obj("ButtonSound", J::array({{{"type", "AudioSource"}, {"clip", "menu_click"}}})),
                  obj("ButtonSound1", J::array({{{"type", "AudioSource"}, {"clip", "menu_click2"}}}))});
  return {{"name", "Main"}, {"objects", {camera(), menu_manager, sounds, canvas}}};
}

J level_button_prefab() {
  return {{"object",
           obj("LevelButton", {rect(pair(170, 170)), image(kOrange), {{"type", "Button"}, {"interactable", false}}},
               {obj("Number", {stretch(), text("1", 56, kWhite)}),
                obj("Lock", {stretch(), image({0.05, 0.06, 0.1, 0.78})},
                    J::array({obj("Label", {rect(pair(170, 40), pair(0.5, 0.8)),
                                            text("LOCKED", 24, {0.85, 0.85, 0.9, 1})})}))})}};
}

J splash_scene() {
  return {{"name", "Splash"},
          {"objects",
           {camera(),
            obj("Canvas", J::array({stretch()}),
                {obj("Background", {stretch(), image({0.07, 0.11, 0.19, 1})}),
                 obj("Title", {rect(pair(900, 140), pair(0.5, 0.45)), text("LOADSPOT", 96, kWhite)}),
                 obj("Tagline", {rect(pair(900, 50), pair(0.5, 0.58)),
                                 text("Load them up. Park them right.", 30, {0.8, 0.85, 0.95, 1})})}),
            obj("Splash", J::array({{{"type", "SplashScreen"}, {"Seconds", 2.0}}}))}}};
}

// The build list: the scenes by position (the splash first, then the menu, then the modes).
J build_list() {
  using loadspot::SceneCatalogue;
  return {{"scenes", J::array({"Splash", SceneCatalogue::Main, SceneCatalogue::CarTransfer,
                               SceneCatalogue::BikeTransport, SceneCatalogue::Parking,
                               SceneCatalogue::BikeParking})}};
}

void generate(const std::filesystem::path& out) {
  scenegen::write_compact_json(out / "scenes" / "build.json", build_list());
  scenegen::write_compact_json(out / "scenes" / "Main.json", main_scene());
  scenegen::write_compact_json(out / "scenes" / "prefabs" / "frontend" / "level_button.json",
                               level_button_prefab());
  scenegen::write_compact_json(out / "scenes" / "Splash.json", splash_scene());
}

const scenegen::Register reg("menu", generate);

}  // namespace
