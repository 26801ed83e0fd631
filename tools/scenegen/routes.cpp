// The route objects of the mode scenes (see scenegen.h).

#include <cmath>

#include "tools/scenegen/scenegen.h"

namespace scenegen {

namespace {

double rounded(double x) {
  double r = std::round(x * 1000.0) / 1000.0;
  return r == 0.0 ? 0.0 : r;
}

}  // namespace

ordered_json route_of(const std::string& vehicle, const std::vector<RoutePoint>& points,
                      RouteEnd end) {
  ordered_json route;
  route["name"] = vehicle;
  ordered_json children = ordered_json::array();
  for (std::size_t k = 0; k < points.size(); ++k) {
    const RoutePoint& p = points[k];
    ordered_json w;
    if (k + 1 < points.size())
      w["name"] = p.reverse ? "Reverse" : "Drive";
    else
      w["name"] = end == RouteEnd::spot ? "Spot" : (p.reverse ? "BayReversing" : "BayForwards");
    w["position"] = ordered_json::array({rounded(p.x), rounded(p.y), rounded(p.z)});
    children.push_back(std::move(w));
  }
  route["children"] = std::move(children);
  return route;
}

ordered_json route_holder(std::vector<ordered_json> vehicle_routes) {
  ordered_json holder;
  holder["name"] = "Route";
  holder["active"] = false;
  ordered_json children = ordered_json::array();
  for (auto& r : vehicle_routes) children.push_back(std::move(r));
  holder["children"] = std::move(children);
  return holder;
}

}  // namespace scenegen
