// The route objects of the mode scenes (see objects.h).

#include <cmath>

#include "tools/scenegen/objects.h"

namespace scenegen {

namespace {

// Turns each vehicle's route points into an object with one child per point, in driving order, and
// gathers these under one hidden "Route" holder.
double to_mm(double x) { return std::round(x * 1000.0) / 1000.0; }

}  // namespace

J route_of(const std::string& vehicle, const std::vector<RoutePoint>& points, RouteEnd end) {
  J route = named(vehicle);
  for (std::size_t k = 0; k < points.size(); ++k) {
    const RoutePoint& p = points[k];
    // The last point is named by how the route ends, the others by direction: three forward points
    // ending at a spot give Drive, Drive, Spot. With a spot ending, the last point's reverse flag
    // has no effect.
    const char* name = k + 1 < points.size()  ? (p.reverse ? "Reverse" : "Drive")
                       : end == RouteEnd::spot ? "Spot"
                       : p.reverse            ? "BayReversing"
                                              : "BayForwards";
    J w = named(name);
    place(w, to_mm(p.x), to_mm(p.y), to_mm(p.z));
    child(route, std::move(w));
  }
  return route;
}

J route_holder(std::vector<J> vehicle_routes) {
  J holder = named("Route");
  hide(holder);
  for (J& r : vehicle_routes) child(holder, std::move(r));
  return holder;
}

}  // namespace scenegen
