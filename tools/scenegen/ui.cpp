#include "tools/scenegen/ui.h"

#include <utility>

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
  add(o, image(std::move(color)));
  add(o, J{{"type", "Button"}, {"on_click", std::move(on_click)}});
  return child(o, label("Label", stretch(), caption, font));
}

J& on_escape(J& button) { return tag(button, "EscapeButton"); }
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
  auto pedal = [&](const std::string& n, J r, const std::string& caption) {
    J b = element(n, std::move(r));
    add(b, image(rgba(1, 1, 1, 0.25)));
    add(b, J{{"type", "Button"}});
    child(c, child(b, label("Label", stretch(), caption, 34)));
  };
  pedal("Left", rect(150, 150, 0, 1, 30, -30, 0, 1), "<");
  pedal("Right", rect(150, 150, 0, 1, 200, -30, 0, 1), ">");
  pedal("Brake", rect(150, 150, 1, 1, -200, -30, 1, 1), "BRAKE");
  pedal("Throttle", rect(150, 190, 1, 1, -30, -30, 1, 1), "GO");
  pedal("Handbrake", rect(130, 110, 1, 1, -370, -30, 1, 1), "HB");
  return add(c, J{{"type", "DrivingControls"},
                  {"throttle_button", path + "/Throttle:Button"},
                  {"brake_button", path + "/Brake:Button"},
                  {"left_button", path + "/Left:Button"},
                  {"right_button", path + "/Right:Button"},
                  {"handbrake_button", path + "/Handbrake:Button"},
                  {"bikes", bikes}});
}

J level_goal(const std::string& message) {
  J banner = element("GoalPanel", rect(600, 60, 0.5, 0.17));
  add(banner, image(rgba(0, 0, 0, 0.55)));
  J goal = label("Goal", stretch(), "", 30, rgba(1, 0.95, 0.6));
  add(goal, J{{"type", "Typing"},
              {"message", message},
              {"startdelay", num(0.5)},
              {"typingDelay", num(0.04)}});
  add(goal, J{{"type", "TypeOnStart"}, {"typing", "/Canvas/GoalPanel/Goal:Typing"}});
  return child(banner, std::move(goal));
}

J sounds_cue(const std::string& music, J effects) {
  return J{{"type", "SoundsCue"}, {"Music", music}, {"Effects", std::move(effects)}};
}

J player_paint() { return J{{"type", "PlayerPaint"}, {"body", "./Body:MeshRenderer"}}; }

J level_hud(const std::string& type) {
  return J{{"type", type},
           {"Pause", "/Canvas/Pause"},
           {"Reset", "/Canvas/Reset"},
           {"PausePannel", "/Canvas/PausePannel"},
           {"CompletePannel", "/Canvas/CompletePannel"},
           {"FailPannel", "/Canvas/FailPannel"},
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
