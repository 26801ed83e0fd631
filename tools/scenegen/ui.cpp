/*
 * Builds pieces of a game's user interface as JSON objects: a named element gets its rect first,
 * then its components such as an image, text or button, and then its children. The small builders
 * at the top feed the button, label and panel builders, and those in turn feed the HUD pieces and
 * the driving controls. Components find one another through path strings, so an object's name and
 * its place in the tree are part of the contract: renaming or reparenting one means changing the
 * paths that mention it.
 */
#include "tools/scenegen/ui.h"

#include <algorithm>
#include <utility>

#include "tools/scenegen/hud_controls.h"

namespace scenegen::ui {

J rect(double w, double h, double ax, double ay, double ox, double oy, double px, double py) {
  return J{{"type", "UiRect"},
           {"anchor", vec2(ax, ay)},
           {"offset", vec2(ox, oy)},
           {"size", vec2(w, h)},
           {"pivot", vec2(px, py)}};
}

J stretch() { return J{{"type", "UiRect"}, {"stretch", true}}; }

J white() { return rgba(1, 1, 1); }

J image(J color) { return J{{"type", "Image"}, {"color", std::move(color)}}; }

J styled_image(J color, const char* sprite) {
  J look = image(std::move(color));
  look["sprite"] = sprite;
  return look;
}

namespace {
// `color` with its red, green and blue times `factor`, each at most 1; alpha kept.
J brighter(const J& color, double factor) {
  J c = color;
  // Only the first three entries are scaled, so a fourth, the alpha, stays as it was. The cap
  // works per channel: at factor 2.4, 0.3 becomes 0.72 but 0.5 would be 1.2 and stops at 1, so
  // bright colours lose some of their hue.
  for (int k = 0; k < 3; ++k) c[k] = num(std::min(1.0, c[k].get<double>() * factor));
  return c;
}
}  // namespace

// The plate's face is drawn at about 0.4 of its tint (its rim at the whole tint).
J plate(J color) { return styled_image(brighter(color, 2.4), kPlateLook); }

J band_colour(const J& color) { return brighter(color, 1.9); }

J pad_colour() { return rgba(1, 1, 1, 0.5); }

J text(const std::string& t, int size, J color, const char* align) {
  J d{{"type", "Text"}, {"text", t}, {"font_size", size}, {"color", std::move(color)}};
  if (align) d["alignment"] = align;
  return d;
}

J element(const std::string& name, J r) {
  J o = named(name);
  return add(o, std::move(r));
}

J label(const std::string& name, J r, const std::string& t, int size, J color) {
  J o = element(name, std::move(r));
  return add(o, text(t, size, std::move(color)));
}

J button(const std::string& name, J r, const std::string& caption, J color, J on_click, int font) {
  J o = element(name, std::move(r));
  add(o, styled_image(std::move(color), kButtonLook));
  add(o, J{{"type", "Button"}, {"on_click", std::move(on_click)}});
  return child(o, label("Label", stretch(), caption, font));
}

J& on_escape(J& button) { return tag(button, "EscapeButton"); }
// Returns by value because the argument is a temporary: handing on the reference from the other
// overload would leave it dangling once the caller's expression ends.
J on_escape(J&& button) { return std::move(on_escape(button)); }

J panel(const std::string& name, J dim) {
  J p = element(name, stretch());
  hide(p);
  return add(p, image(std::move(dim)));
}

J touch_blocker() { return J{{"type", "Button"}, {"pressed_color", white()}}; }

J driving_controls(const std::string& name, const std::string& path, bool bikes) {
  J c = element(name, stretch());
  hide(c);
  // Adds one pad to `c`. A pad has no on_click list; DrivingControls refers to it by path instead,
  // so each name passed here must match a path in `controls` below.
  auto pedal = [&](const std::string& n, J r, const std::string& caption, int font = 34) {
    J b = element(n, std::move(r));
    add(b, styled_image(pad_colour(), kPadLook));
    add(b, J{{"type", "Button"}});
    child(c, child(b, label("Label", stretch(), caption, font)));
  };
  // The steering pads show arrows (the font's triangles), the pedals their words.
  pedal("Left", rect(150, 150, 0, 1, 30, -30, 0, 1), "◀", 64);
  // Left covers 30 to 180 pixels from the left edge and this one starts at 200, a gap of 20. The
  // pedals keep the same gap from the right edge: Throttle 30 to 180, Brake 200 to 350, Handbrake
  // from 370.
  pedal("Right", rect(150, 150, 0, 1, 200, -30, 0, 1), "▶", 64);
  pedal("Brake", rect(150, 150, 1, 1, -200, -30, 1, 1), "BRAKE");
  pedal("Throttle", rect(150, 190, 1, 1, -30, -30, 1, 1), "GO");
  pedal("Handbrake", rect(130, 110, 1, 1, -370, -30, 1, 1), "HB");
  J controls{{"type", "DrivingControls"},
             {"throttle_button", path + "/Throttle:Button"},
             {"brake_button", path + "/Brake:Button"},
             {"left_button", path + "/Left:Button"},
             {"right_button", path + "/Right:Button"},
             {"handbrake_button", path + "/Handbrake:Button"},
             {"bikes", bikes}};
  const J extras = hud_controls::driving_extras(c, path);
  // Merged before `controls` is moved into the element. An extra with the same key as a field
  // above would replace that field.
  for (auto it = extras.begin(); it != extras.end(); ++it) controls[it.key()] = *it;
  add(c, std::move(controls));
  // The steering scheme of the settings.
  return add(c, J{{"type", "ControlScheme"}});
}

J level_goal(const std::string& message) {
  J banner = element("GoalPanel", rect(600, 60, 0.5, 0.17));
  add(banner, plate(rgba(0.03, 0.04, 0.08, 0.8)));
  // The text starts empty; the message is held by the Typing component on the same object.
  J goal = label("Goal", stretch(), "", 30, rgba(1, 0.95, 0.6));
  add(goal, J{{"type", "Typing"},
              {"message", message},
              {"startdelay", num(0.5)},
              {"typingDelay", num(0.04)}});
  // An absolute path, so the banner has to be put directly under /Canvas and both names must stay
  // as they are.
  add(goal, J{{"type", "TypeOnStart"}, {"typing", "/Canvas/GoalPanel/Goal:Typing"}});
  return child(banner, std::move(goal));
}

J sounds_cue(const std::string& music, J effects) {
  return J{{"type", "SoundsCue"}, {"Music", music}, {"Effects", std::move(effects)}};
}

J sounds_manager() {
  J m = named("SoundsManager");
  // Both player paths start at the scene's root, so this object belongs there, with its children
  // named Effects and Music as below.
  add(m, J{{"type", "SoundsManager"},
           {"SourceAudio_sounds", "/SoundsManager/Effects:AudioSource"},
           {"SourceAudio_music", "/SoundsManager/Music:AudioSource"},
           {"ButtonClip", "menu_click"},
           {"NITRO", "nitro"},
           {"InGameBGs", list({"music_game", "music_game2"})},
           {"MainMenuBGs", list({"music_menu", "music_menu2"})}});
  J effects = named("Effects"), music = named("Music");
  child(m, add(effects, J{{"type", "AudioSource"}}));
  child(m, add(music, J{{"type", "AudioSource"}, {"loop", true}, {"volume", 1}}));
  return m;
}

J player_paint() { return J{{"type", "PlayerPaint"}, {"body", "./Body:MeshRenderer"}}; }

namespace {
J hud_button_colour() { return rgba(0.05, 0.07, 0.12, 0.62); }
}  // namespace

J hud_pause(J on_click) {
  J b = button("Pause", rect(kFinger, kFinger, 0, 0, 24, 20, 0, 0), "II", hud_button_colour(),
               std::move(on_click), 34);
  hide(b);
  return on_escape(std::move(b));
}

J hud_reset(J on_click) {
  // Pause covers 24 to 117 across (93 wide), so starting at 129 leaves 12 pixels between the two
  // buttons.
  return button("Reset", rect(150, kFinger, 0, 0, 129, 20, 0, 0), "RESET", hud_button_colour(),
                std::move(on_click), 30);
}

J hud_timer(const std::string& text_name) {
  J t = element("Timer", rect(220, 70, 0.5, 0, 0, 20, 0.5, 0));
  hide(t);
  add(t, plate(hud_button_colour()));
  return child(t, label(text_name, stretch(), "00:00", 44, rgba(1, 0.95, 0.6)));
}

// The banner's top edge lies 0.2 of the screen's height plus 55 pixels above the middle, and the
// panels' box reaches 310 above it, so the box covers the banner on screens up to 1275 pixels
// high.
J hud_banner(const std::string& name) {
  // Inside the panels' box, which hides it whole once the failure panel is up.
  J b = element(name, rect(600, 110, 0.5, 0.3));
  hide(b);
  add(b, styled_image(rgba(0.8, 0.1, 0.07, 0.88), kBandLook));
  return child(b, label("Text", stretch(), "", 48));
}

J coin_icon(const std::string& name, J r) {
  J coin = element(name, std::move(r));
  // A gold coin in its own colours, with its rim and shine.
  J look = image(white());
  look["sprite"] = "coin.png";
  return add(coin, std::move(look));
}

J hud_coins() {
  J c = element("Coins", rect(220, 70, 1, 0, -24, 20, 1, 0));
  add(c, plate(hud_button_colour()));
  // The coin covers 14 to 60 pixels from the plate's left edge; the text's rect, 150 wide and
  // ending 10 short of the right edge of 220, begins at exactly 60.
  child(c, coin_icon("Coin", rect(46, 46, 0, 0.5, 14, 0, 0, 0.5)));
  return child(c, label("Text", rect(150, 70, 1, 0.5, -10, 0, 1, 0.5), "0", 38, rgba(1, 0.82, 0.2)));
}

J star_image(bool kept) {
  J look = image(kept ? rgba(1, 0.8125, 0.125) : rgba(0.25, 0.25, 0.3125, 0.75));
  look["sprite"] = "star.png";
  return look;
}

J result_row(const std::string& name, double y, const std::string& caption, const std::string& value,
             J value_color) {
  // The pivot is the middle by default, so `y` is the row's centre below the box's top: 200 covers
  // 177 to 223. Caption and value both stretch over the whole row and differ in alignment, so long
  // texts would run into each other.
  J row = element(name, rect(520, 46, 0.5, 0, 0, y));
  J c = element("Caption", stretch());
  child(row, add(c, text(caption, 30, rgba(0.85, 0.9, 1), "left")));
  J v = element("Value", stretch());
  return child(row, add(v, text(value, 34, std::move(value_color), "right")));
}

J result_stars(const std::string& name, J r) {
  // Reads the size before `r` is moved into the element. `r` must come from rect(): a stretch()
  // rect carries no size to read.
  const double w = r["size"][0].get<double>(), h = r["size"][1].get<double>();
  J row = element(name, std::move(r));
  // Stars are square and limited by the row's height or a third of its width. A 300 by 80 row
  // gives stars of 80 with centres at -100, 0 and 100, hence gaps of 20.
  const double side = std::min(h, w / 3);
  for (int k = 0; k < 3; ++k) {
    J s = element("Star" + std::to_string(k + 1), rect(side, side, 0.5, 0.5, (k - 1) * w / 3, 0));
    child(row, add(s, star_image(true)));
  }
  return row;
}

J hud_top_right(int n) { return rect(220, kFinger, 1, 0, -24, 104 + n * 100, 1, 0); }

J hud_go() { return rgba(0.2, 0.65, 0.3); }
J hud_again() { return rgba(0.9, 0.55, 0.12); }
J hud_home() { return rgba(0.3, 0.35, 0.45); }
J hud_fail_colour() { return rgba(0.36, 0.1, 0.1, 1); }

J hud_panel(const std::string& name, const std::string& title, J box_color) {
  J p = panel(name, rgba(0.02, 0.03, 0.06, 0.6));
  add(p, touch_blocker());
  J box = element("Box", rect(640, 620));
  J header = label("Title", rect(600, 80, 0.5, 0, 0, 56), title, 52);
  // The title on its header band, in a lighter shade of the box.
  header["components"].insert(header["components"].begin() + 1, styled_image(band_colour(box_color), kBandLook));
  add(box, plate(std::move(box_color)));
  child(box, std::move(header));
  return child(p, std::move(box));
}

// Relies on the box being the panel's first child, as hud_panel leaves it. The reference points
// into the panel's own child array, so adding another child to the panel can invalidate it; adding
// to the box does not.
J& hud_box(J& panel_object) { return panel_object["children"][0]; }

J hud_panel_button(const std::string& name, int n, const std::string& caption, J color,
                   J on_click) {
  // Centres are 102 apart for buttons 93 high, leaving 9 between them. Place 0 covers about 190 to
  // 283 from the box's top and place 3 ends near 589, so four fit in the box's 620; place 4 would
  // be centred at 644, outside it.
  return button(name, rect(380, kFinger, 0.5, 0, 0, 236 + n * 102, 0.5, 0.5), caption, std::move(color),
                std::move(on_click), 30);
}

J hud_fail_reason() {
  // Clear of the title's band, two lines of it too.
  return label("Reason", rect(600, 60, 0.5, 0, 0, 128), "", 28, rgba(1, 0.9, 0.75));
}

// The paths are fixed, so the pieces must sit directly under /Canvas with these exact names. The
// panels' names passed to hud_panel need the spelling used here, and the failure line must go in
// that panel's "Box".
J level_hud(const std::string& type) {
  return J{{"type", type},
           {"Pause", "/Canvas/Pause"},
           {"Reset", "/Canvas/Reset"},
           {"PausePannel", "/Canvas/PausePannel"},
           {"CompletePannel", "/Canvas/CompletePannel"},
           {"FailPannel", "/Canvas/FailPannel"},
           {"FailReason", "/Canvas/FailPannel/Box/Reason"},
           {"ParkingImage", "/Canvas/ParkingImage"},
           {"Timer", "/Canvas/Timer"},
           {"audio", "/Sounds/Click"}};
}

J countdown(const std::string& type, const std::string& time_text, const std::string& time_up_text,
            J times) {
  return J{{"type", type},
           {"timecounterText", time_text},
           {"TimeUptext", time_up_text},
           {"timeToCompleteLevels", std::move(times)}};
}

}  // namespace scenegen::ui
