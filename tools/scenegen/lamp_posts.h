#pragma once
// Street lamps beside the roads and round the car parks: the modelled lamp post (a prefab of
// the props, "props/lamp_post", a pole with a thin collider) placed outside the driving area,
// its arm reaching over towards the road.

#include <functional>
#include <string>
#include <vector>

#include "tools/scenegen/objects.h"

namespace scenegen::lamp_posts {

// A straight stretch of road's centre line.
struct Stretch {
  double x0, z0, x1, z1;
};

// Lamps along both sides of each stretch, `edge` metres out from the centre line, one every
// `spacing` metres, alternating sides; a place for which `keep(x, z)` is false is skipped. A
// holder "LampPosts" with "LampPost1", "LampPost2", ...
J along(const std::vector<Stretch>& stretches, double edge, double spacing,
        const std::function<bool(double x, double z)>& keep);

// One lamp at (x, z) with its arm towards (tx, tz).
J lamp(const std::string& name, double x, double z, double tx, double tz);

// The prefab (props/lamp_post.json); the props' prefab writer calls it.
J prefab_object();

}  // namespace scenegen::lamp_posts
