#pragma once
// Small builders for scene files, shared by every family: numbers and vectors as the game reads
// them, scene objects, renderers, colliders, prefab instances and button bindings. Each returns
// the JSON of one thing; the families put them together (docs/scenes.md gives the format).

#include <string>
#include <vector>

#include "tools/scenegen/scenegen.h"

namespace scenegen {

using J = ordered_json;

// A number as the game reads it (a 32-bit float): the shortest text that gives the same float,
// and whole numbers written as integers (the game takes an integer wherever a number goes).
J num(double x);
J vec2(double x, double y);
J vec3(double x, double y, double z);
J rgba(double r, double g, double b, double a = 1.0);

// An object with only its name; the setters below add to it and return it.
J named(const std::string& name);
J& add(J& object, J component);  // appends to its components
J& child(J& object, J c);        // appends to its children
J& hide(J& object);              // starts inactive
J& tag(J& object, const std::string& tag);
J& place(J& object, double x, double y, double z);
J& turn(J& object, double pitch, double yaw, double roll = 0);  // degrees; left out when all 0
J& resize(J& object, double x, double y, double z);

// A visible mesh with one or more materials; `shadow` false: it casts none (lamps, markers).
J renderer(const std::string& mesh, const std::string& material, bool shadow = true);
J renderer(const std::string& mesh, const std::vector<std::string>& materials, bool shadow = true);
// A box collider; `size` and `center` (vectors) only where they differ from the object's box.
J box_collider(bool trigger = false, J size = nullptr, J center = nullptr);

// An instance of scenes/prefabs/PATH.json named `name`.
J prefab(const std::string& path, const std::string& name);

// A button binding: on a click, call operation `op` of the component at `target`
// ("/Path:Type"), with `arg` where given.
J call(const std::string& target, const std::string& op, J arg = nullptr);

// A JSON array of the given values.
J list(std::vector<J> items);

// A level's route, as tools and tests read it from the scene (docs/scenes.md, "Routes"): an
// inactive object "Route" under the level's object, with one child per vehicle named after the
// vehicle's object, whose children are the waypoints in driving order. A waypoint's name says
// how the leg that ends there is driven: "Drive" (forwards) or "Reverse" (backwards); the last
// one is where the vehicle comes to rest, named after the final manoeuvre: "BayForwards",
// "BayReversing" (a parking bay) or "Spot" (a loading spot, driven onto over the ramp).
struct RoutePoint {
  double x = 0, y = 0, z = 0;
  bool reverse = false;
};
enum class RouteEnd { bay, spot };

ordered_json route_of(const std::string& vehicle, const std::vector<RoutePoint>& points, RouteEnd end);
// The "Route" holder, inactive, with the vehicles' routes as children.
ordered_json route_holder(std::vector<ordered_json> vehicle_routes);

}  // namespace scenegen
