#pragma once
// Collision geometry of the built-in meshes (render.h), unit sized like the meshes themselves,
// and the Bullet shapes the physics world builds for colliders.

#include <glm/vec3.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class btCollisionShape;
class btTriangleMesh;

namespace engine {

class Collider;

// The outline of a built-in mesh as points whose convex hull is its collision shape, or nullptr
// for a name that is not a built-in mesh.
const std::vector<glm::vec3>* builtin_hull_points(std::string_view mesh);
// The names, for messages.
std::string builtin_mesh_names();

struct BuiltShape {
  std::unique_ptr<btCollisionShape> shape;
  std::unique_ptr<btTriangleMesh> triangles;  // kept alive for a triangle mesh shape
  std::string problem;                        // what was wrong with the collider ("" when fine)
};

// The shape of `c` at world scale `scale` (the collider object's scale), centred on the
// collider's centre. `movable`: a body carries it, so a triangle mesh becomes a convex hull.
BuiltShape build_shape(const Collider& c, glm::vec3 scale, bool movable);

}  // namespace engine
