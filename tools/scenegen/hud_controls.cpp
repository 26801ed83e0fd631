/*
 * Builds the HUD's driving aids as JSON in matching pairs: functions that return the objects, and
 * functions that return the component driving them. The caller hangs both in the scene, and they
 * meet through path strings, some passed in and some fixed, such as "/Canvas/Sensors" and
 * "/GoalArrow". An object placed elsewhere or renamed is therefore no longer where its component
 * looks for it.
 */
#include "tools/scenegen/hud_controls.h"

#include <utility>

#include "tools/scenegen/ui.h"

namespace scenegen::hud_controls {

namespace {

J sprite_image(const char* sprite, J color) {
  J look = ui::image(std::move(color));
  look["sprite"] = sprite;
  return look;
}

// A flat bar 0.16 thick, `w` across and `l` along its own z, turned by `yaw` about its middle.
J box_part(const std::string& name, double x, double z, double yaw, double w, double l) {
  J o = named(name);
  place(o, x, 0, z);
  turn(o, 0, yaw);
  resize(o, w, 0.16, l);
  return add(o, renderer("box", "Vehicle_Marker", false));
}

}  // namespace

J driving_extras(J& c, const std::string& path) {
  // The wheel: a slider across it that the thumb turns; the mark on its rim shows the turn.
  J wheel = ui::element("Wheel", ui::rect(300, 300, 0, 1, 30, -30, 0, 1));
  // The middle of the range is straight ahead, so the wheel starts unturned.
  add(wheel, J{{"type", "Slider"},
               {"min_value", -1},
               {"max_value", 1},
               {"value", 0}});
  add(wheel, J{{"type", "SteeringWheel"},
               {"slider", path + "/Wheel:Slider"},
               {"mark", path + "/Wheel/Mark"}});
  J rim = ui::element("Rim", ui::stretch());
  child(wheel, add(rim, sprite_image("ring.png", rgba(1, 1, 1, 0.4))));
  J hub = ui::element("Hub", ui::rect(96, 96));
  child(wheel, add(hub, sprite_image("circle.png", rgba(1, 1, 1, 0.25))));
  J mark = ui::element("Mark", ui::rect(56, 56, 0.5, 0.08));
  child(wheel, add(mark, sprite_image("circle.png", rgba(0.98, 0.78, 0.2, 0.95))));
  child(c, hide(wheel));

  // The gear selector beside the pedals, the lit one the gear GO drives in.
  auto gear = [&](const std::string& name, double x, const std::string& caption, const char* op) {
    // The offsets are from the bottom right corner to the button's own bottom right corner, so the
    // two gears stand 170 apart, 240 above the screen's bottom edge.
    J b = ui::element(name, ui::rect(ui::kFinger, ui::kFinger, 1, 1, x, -240, 1, 1));
    add(b, ui::styled_image(ui::pad_colour(), ui::kPadLook));
    add(b, J{{"type", "Button"}, {"on_click", list({call(path + ":DrivingControls", op)})}});
    child(c, child(b, ui::label("Label", ui::stretch(), caption, 40)));
  };
  gear("GearDrive", -58, "D", "Drive");
  gear("GearReverse", -228, "R", "Reverse");

  J speed = ui::element("Speed", ui::rect(320, 60, 1, 1, -30, -350, 1, 1));
  child(c, add(speed, ui::text("0 km/h", 34, rgba(1, 0.95, 0.6), "right")));

  // These fields belong in the DrivingControls component on the object at `path`, which is also
  // where the gear buttons send their calls.
  return J{{"wheel", path + "/Wheel:SteeringWheel"},
           {"drive_button", path + "/GearDrive:Button"},
           {"reverse_button", path + "/GearReverse:Button"},
           {"speed_text", path + "/Speed:Text"}};
}

J camera_button(const std::string& hud, const std::string& me) {
  J b = ui::button("CameraButton", ui::rect(180, ui::kFinger, 0, 0, 24, 210, 0, 0), "VIEW\nCHASE", rgba(0.05, 0.07, 0.12, 0.62),
                   list({call(me + ":CameraSwitch", "NextView")}), 28);
  // Caption relies on ui::button naming its text child "Label"; the component rewrites that text
  // when the view changes.
  return add(b, J{{"type", "CameraSwitch"}, {"hud", hud}, {"Caption", me + "/Label:Text"}});
}

J goal_arrow_object() {
  // A chevron on a shaft, pointing along +Z.
  J a = named("GoalArrow");
  hide(a);
  // The shaft runs from z = -0.7 to 0.4. Each head bar is turned 40 degrees inwards, which brings
  // their front ends together near x = 0, z = 0.89 as the tip.
  child(a, box_part("Shaft", 0, -0.15, 0, 0.32, 1.1));
  child(a, box_part("HeadLeft", -0.26, 0.58, 40, 0.32, 0.82));
  child(a, box_part("HeadRight", 0.26, 0.58, -40, 0.32, 0.82));
  return a;
}

J goal_arrow(const std::string& hud) {
  return J{{"type", "GoalArrow"}, {"hud", hud}, {"arrow", "/GoalArrow"}};
}

// Must hang directly under "/Canvas" with these child names, because sensors() addresses the bar,
// its fill and its label by fixed paths.
J sensors_bar() {
  J bar = ui::element("Sensors", ui::rect(440, 56, 0.5, 0.3));
  hide(bar);
  add(bar, ui::styled_image(rgba(0.05, 0.07, 0.12, 0.62), ui::kRoundLook));
  J fill = ui::element("Fill", ui::stretch());
  J look = ui::styled_image(rgba(0.3, 0.85, 0.35, 0.95), ui::kRoundLook);
  look["fill_method"] = "horizontal";
  // Empty at the start; the fill grows sideways across the bar as the amount rises towards 1.
  look["fill_amount"] = 0;
  child(bar, add(fill, std::move(look)));
  return child(bar, ui::label("Label", ui::stretch(), "", 30));
}

J sensor_beep() {
  J o = named("SensorBeep");
  return add(o, J{{"type", "AudioSource"}, {"clip", "menu_click"}, {"pitch", 1.3}, {"volume", 0.7}});
}

// Front and rear are both half the length, so the vehicle's origin must be at the middle of its
// footprint. The half width stops 0.1 short of each side: a width of 2.5 gives 1.15. The ray
// height is relative to the origin: an origin 0.5 up gives -0.3.
J sensors(const std::string& hud, const std::string& vehicle, double length, double width,
          double origin_height) {
  return J{{"type", "ParkingSensors"},
           {"hud", hud},
           {"vehicle", vehicle},
           {"bar", "/Canvas/Sensors"},
           {"fill", "/Canvas/Sensors/Fill:Image"},
           {"label", "/Canvas/Sensors/Label:Text"},
           {"beep", "/Sounds/SensorBeep:AudioSource"},
           {"front", num(length / 2)},
           {"rear", num(length / 2)},
           {"half_width", num(width / 2 - 0.1)},
           {"ray_height", num(0.2 - origin_height)}};
}

J first_hints(const std::string& me) {
  J o = ui::element("FirstHints", ui::stretch());
  hide(o);
  J box = ui::element("Box", ui::rect(820, 440, 0.5, 0.5));
  add(box, ui::plate(rgba(0.04, 0.05, 0.09, 0.86)));
  child(box, ui::label("Title", ui::rect(780, 56, 0.5, 0, 0, 40), "HOW TO DRIVE", 40, rgba(1, 0.85, 0.2)));
  const char* lines[] = {"STEER: hold ◀ and ▶ (wheel or tilt: SETTINGS)",
                         "GO drives, BRAKE stops",
                         "REVERSE: tap R, then hold GO (D: forwards again)",
                         "VIEW (top left) switches the camera"};
  int n = 0;
  // The lines sit at 100, 146, 192 and 238 from the top of the box. A fifth would land at 284, on
  // top of the keys line at 296.
  for (const char* line : lines) {
    child(box, ui::label("Line" + std::to_string(n + 1), ui::rect(780, 40, 0.5, 0, 0, 100 + n * 46), line,
                         28));
    ++n;
  }
  child(box, ui::label("Keys", ui::rect(780, 36, 0.5, 0, 0, 296),
                       "Keys: arrows or WASD, R the gear, space the handbrake", 26,
                       rgba(0.8, 0.85, 0.95)));
  // The press goes to the FirstLevelHint on the object at `me`, so the component from first_hint()
  // has to be added to that same object, with `overlay` naming this one.
  child(box, ui::button("Ok", ui::rect(220, ui::kFinger, 0.5, 1, 0, -62, 0.5, 0.5), "GOT IT", ui::hud_go(),
                        list({call(me + ":FirstLevelHint", "Close")}), 30));
  return child(o, std::move(box));
}

J first_hint(const std::string& hud, const std::string& overlay) {
  return J{{"type", "FirstLevelHint"}, {"hud", hud}, {"overlay", overlay}};
}

}  // namespace scenegen::hud_controls
