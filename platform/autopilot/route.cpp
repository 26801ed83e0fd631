/*
 * Walks the active branches of the running scenes and turns each vehicle's child objects under a
 * "Route" into waypoints. Every route_for call rebuilds that list and takes the first entry with
 * the vehicle's name.
 */
#include "platform/autopilot/route.h"

namespace autopilot {

namespace {

void collect(engine::Object& o, std::vector<Route>& out) {
  for (const auto& c : o.children()) {
    engine::Object& child = *c;
    if (child.name() == "Route" && o.active_in_scene()) {
      for (const auto& v : child.children()) {
        Route r;
        r.vehicle = v->name();
        r.level = o.path();
        for (const auto& w : v->children()) {
          const std::string& n = w->name();
          r.points.push_back({w->position(), n == "Reverse" || n == "BayReversing"});
          // Each waypoint overwrites this, so the last one's name stays.
          r.end = n;
        }
        // A vehicle without waypoints gives no route.
        if (!r.points.empty()) out.push_back(std::move(r));
      }
      // Nothing below a Route object is searched again.
      continue;
    }
    // Routes sit under level objects: only active branches can hold a shown one.
    if (child.active_in_scene()) collect(child, out);
  }
}

}  // namespace

std::vector<Route> shown_routes() {
  std::vector<Route> out;
  for (engine::Object* root : engine::runtime().scenes().roots())
    if (root->active_in_scene()) collect(*root, out);
  return out;
}

std::optional<Route> route_for(const engine::Object& vehicle) {
  for (Route& r : shown_routes())
    if (r.vehicle == vehicle.name()) return std::move(r);
  return std::nullopt;
}

}  // namespace autopilot
