#pragma once
// Routes as the mode scenes carry them: under each level's object an inactive "Route" object
// with one child per vehicle (named after the vehicle's object) whose children are the
// waypoints in driving order. A waypoint's name says how the leg ending there is driven:
// "Drive" forwards, "Reverse" backwards; the last waypoint is where the vehicle comes to rest,
// named after the final manoeuvre ("BayForwards", "BayReversing", "Spot").

#include <optional>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/engine/engine.h"

namespace autopilot {

struct Waypoint {
  glm::vec3 at{0.0f};
  bool reverse = false;
};

struct Route {
  std::string vehicle;  // the vehicle object's name
  std::string level;    // the path of the level object that holds it
  std::vector<Waypoint> points;
  std::string end;  // the final manoeuvre
};

// The routes of the levels shown now: every "Route" object whose parent is active in the scene.
std::vector<Route> shown_routes();
// The route of `vehicle` in the level shown now, if the scene has one.
std::optional<Route> route_for(const engine::Object& vehicle);

}  // namespace autopilot
