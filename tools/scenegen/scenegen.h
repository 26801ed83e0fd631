#pragma once
// The scene generator: writes the level layouts of the mode scenes from compact tables.
// Its output is committed under scenes/; a test checks that generating again gives the same
// files. Each family of scenes lives in its own file and registers here.

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace scenegen {

using nlohmann::ordered_json;

// Writes the files of one family under `out` (the repository's root: scenes/..., assets/...).
using Generator = std::function<void(const std::filesystem::path& out)>;

struct Family {
  std::string name;
  Generator generate;
};

std::vector<Family>& families();

struct Register {
  Register(std::string name, Generator g) { families().push_back({std::move(name), std::move(g)}); }
};

// Writes JSON the same way every time (two-space indent, keys in insertion order, newline at end).
void write_json(const std::filesystem::path& file, const ordered_json& j);

// Small builders for scene objects.
ordered_json object(const std::string& name, std::initializer_list<float> position = {0, 0, 0});
ordered_json& with_component(ordered_json& o, ordered_json component);
ordered_json& with_child(ordered_json& o, ordered_json child);

}  // namespace scenegen

namespace scenegen {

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
