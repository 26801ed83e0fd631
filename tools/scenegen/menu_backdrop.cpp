#include "tools/scenegen/menu_backdrop.h"

#include <string>

#include "tools/scenegen/objects.h"

namespace scenegen {

namespace {

J shape(const std::string& name, J position, J scale, const char* mesh, std::vector<std::string> materials) {
  J o = named(name);
  o["position"] = std::move(position);
  o["scale"] = std::move(scale);
  return add(o, renderer(mesh, materials));
}

}  // namespace

ordered_json menu_backdrop() {
  // The menu's camera stands at the origin looking along +z: the stand lies ahead and below, the
  // car to the right of the buttons so that it shows beside them.
  J root = named("Backdrop");
  J sun = named("Sun");
  sun["rotation"] = ordered_json::array({40, -50, 0});
  add(sun, J{{"type", "Light"}, {"intensity", num(0.95)}, {"ambient", num(0.45)}, {"color", vec3(1.0, 0.9, 0.8)}});
  child(root, std::move(sun));
  child(root, shape("Floor", vec3(0, -2.9, 30), vec3(80, 1, 80), "lot.glb", {"Parking_Ground"}));
  child(root, shape("Stand", vec3(10.0, -2.35, 14), vec3(6.0, 0.1, 6.0), "cylinder", {"Parking_Concrete"}));
  // The car: the sedan's body and wheels, painted in the player's paint, turning slowly.
  J car = named("Car");
  car["position"] = vec3(10.0, -2.3, 14);
  const double w = 1.8, h = 1.3, l = 4.4, r = 0.36;
  J body = shape("Body", vec3(0, r * 0.7 + h / 2, 0), vec3(w, h, l), "sedan.glb", {"Vehicle_Red"});
  child(car, std::move(body));
  for (int k = 0; k < 4; ++k) {
    const double x = k % 2 == 0 ? -0.78 : 0.78, z = k < 2 ? 1.35 : -1.35;
    child(car, shape("Wheel" + std::to_string(k), vec3(x, r, z), vec3(0.26, r * 2, r * 2), "wheel.glb",
                     {"Vehicle_Tyre", "Vehicle_Silver"}));
  }
  add(car, J{{"type", "PlayerPaint"}, {"body", "/Backdrop/Car/Body:MeshRenderer"}});
  J turn{{"property", "rotation"}, {"from", vec3(0, 0, 0)}, {"to", vec3(0, 360, 0)},
         {"duration", num(16)}, {"mode", "loop"}};
  add(car, J{{"type", "Animator"}, {"clips", ordered_json::array({turn})}});
  child(root, std::move(car));
  return root;
}

}  // namespace scenegen
