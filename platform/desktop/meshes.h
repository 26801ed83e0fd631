#pragma once
// The built-in meshes, as geometry on the CPU (no OpenGL here). Every mesh fits the unit box
// around its origin, x, y and z from -0.5 to 0.5, and the object's scale shapes it. Forward is +Z,
// up is +Y, right is +X.
//
//   box        the unit cube
//   plane      a 1x1 square at y = 0, facing up (+Y)
//   cylinder   diameter 1 (x, z), height 1 along Y
//   sphere     diameter 1
//   capsule    a pill along Y: diameter 0.5, height 1 (scale x and z by 2 for a fat one)
//   wedge      a ramp: full footprint, rising from the bottom at z = -0.5 to the top at z = +0.5
//              (drive onto it going forward), vertical back face at z = +0.5
//   wheel      axle along X: diameter 1 (y, z), width 1 (x); submeshes: tyre, hub
//   car_body   a car without wheels, nose at +Z: lower body up to y = 0.02, cabin above;
//              submeshes: paint, glass, head lights, tail lights, bumpers
//   bike_body  a motorbike without wheels, nose at +Z; submeshes: paint, frame and seat, head light
//
// A renderer's material k colours submesh k; a submesh without a material uses its default look.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace desktop {

struct MeshVertex {
  glm::vec3 position;
  glm::vec3 normal;
  glm::vec2 uv;
  // What the vertex's colour multiplies into the material's, 0 to 255 for 0 to 1: the light a
  // crease or a corner lets in (the models' baked occlusion) and a ground's patches of tone.
  // White (nothing changed) for the built-in meshes and for models without vertex colours.
  std::array<uint8_t, 4> color{255, 255, 255, 255};
};

struct Submesh {
  uint32_t first = 0;  // into indices
  uint32_t count = 0;
  glm::vec4 default_color{0.8f, 0.8f, 0.8f, 1.0f};
  glm::vec3 default_emission{0.0f};
  float default_shininess = 0.2f;
};

struct MeshData {
  std::string name;
  std::vector<MeshVertex> vertices;
  std::vector<uint32_t> indices;  // triangles, counter-clockwise seen from outside (right-handed)
  std::vector<Submesh> submeshes;
  glm::vec3 min{0.0f}, max{0.0f};

  // min and max made to hold every vertex (both 0 for a mesh without vertices).
  void fit_bounds();
};

// The mesh of that name, built on first use; nullptr for a name that is not built in.
const MeshData* builtin_mesh(std::string_view name);
// "box, cylinder, ..." for messages.
std::string builtin_mesh_list();

struct RayHit {
  float distance;
  glm::vec3 normal;  // of the triangle hit, in the mesh's space
};
// The nearest triangle of `mesh` that a ray from `origin` along `direction` hits
// within `max_distance` (in units of `direction`, which need not be normalised); triangles
// facing away from the ray are skipped.
std::optional<RayHit> ray_cast(const MeshData& mesh, glm::vec3 origin, glm::vec3 direction,
                               float max_distance);

}  // namespace desktop
