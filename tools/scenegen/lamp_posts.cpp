#include "tools/scenegen/lamp_posts.h"

#include <cmath>

#include "tools/scenegen/ground_contact.h"

namespace scenegen::lamp_posts {

namespace {
constexpr double kPi = 3.14159265358979;
}

J prefab_object() {
  // The pole 5 m tall with its arm and lamp towards +Z (the model's metres, unscaled); a slim
  // collider round the pole, so that a vehicle that leaves the road stops at it rather than
  // through it. It casts its shadow; the lamp's glass glows.
  J o = named("LampPost");
  add(o, renderer("lamp_post.glb", std::vector<std::string>{}));
  add(o, box_collider(false, vec3(0.3, 5.0, 0.3), vec3(0, 2.5, 0)));
  child(o, ground_contact::mark(0, 0, 0.3, 0.3, 0.45));
  return o;
}

J lamp(const std::string& name, double x, double z, double tx, double tz) {
  J o = prefab("props/lamp_post", name);
  place(o, std::round(x * 100) / 100, 0, std::round(z * 100) / 100);
  const double yaw = std::atan2(tx - x, tz - z) * 180.0 / kPi;
  turn(o, 0, std::round(yaw));
  return o;
}

J along(const std::vector<Stretch>& stretches, double edge, double spacing,
        const std::function<bool(double x, double z)>& keep) {
  J holder = named("LampPosts");
  int n = 0, side_flip = 0;
  for (const Stretch& s : stretches) {
    const double dx = s.x1 - s.x0, dz = s.z1 - s.z0;
    const double len = std::hypot(dx, dz);
    if (len < spacing * 0.5) continue;
    const double ux = dx / len, uz = dz / len;
    const int count = std::max(1, static_cast<int>(len / spacing));
    for (int k = 0; k < count; ++k) {
      const double t = (k + 0.5) * len / count;
      const double cx = s.x0 + ux * t, cz = s.z0 + uz * t;
      // Alternating sides; the right of the way along is (uz, -ux).
      const double side = (side_flip++ % 2) ? 1.0 : -1.0;
      const double x = cx + side * uz * edge, z = cz - side * ux * edge;
      if (!keep(x, z)) continue;
      child(holder, lamp("LampPost" + std::to_string(++n), x, z, cx, cz));
    }
  }
  return holder;
}

}  // namespace scenegen::lamp_posts
