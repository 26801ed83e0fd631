#pragma once
// The HUD's driving aids, the same in every mode: the steering wheel, the gear selector and the
// speed read-out beside the pedals, the camera button, the arrow to the goal, the parking
// sensors' bar and the first level's hints.

#include <string>

#include "tools/scenegen/objects.h"

namespace scenegen::hud_controls {

// Adds the wheel (hidden unless the wheel scheme is chosen), the gear selector (D above GO, R
// above BRAKE) and the speed read-out to the driving-controls element `controls` at `path`;
// returns the fields they give its DrivingControls component.
J driving_extras(J& controls, const std::string& path);

// "CameraButton" at the top left, under the parking stars' row: VIEW and the chosen view;
// `hud` is the HUD component's target ("/Canvas:LevelHud"), `me` the button's own path.
J camera_button(const std::string& hud, const std::string& me);

// The arrow to the goal: a scene object (hidden until the arrow component shows it) and the
// component, for the canvas, that moves and shows it.
J goal_arrow_object();
J goal_arrow(const std::string& hud);

// The parking sensors: their bar ("Sensors", hidden until an obstacle is near), their beep (an
// object for the scene's "Sounds") and their component for the canvas, on `vehicle` of that
// footprint (metres).
J sensors_bar();
J sensor_beep();
// The rays run 0.2 m above the ground (kerbs count), the vehicle's origin `origin_height` above it.
J sensors(const std::string& hud, const std::string& vehicle, double length, double width,
          double origin_height);

// The first level's hints ("FirstHints", hidden) and the component that shows them once.
J first_hints(const std::string& me);
J first_hint(const std::string& hud, const std::string& overlay);

}  // namespace scenegen::hud_controls
