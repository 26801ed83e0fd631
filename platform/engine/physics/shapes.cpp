/*
 * Holds point outlines for the built-in meshes and turns a collider into the Bullet shape it
 * collides with. The outlines are built once, on first use, and stay within half a unit of the
 * origin on each axis, so size times object scale gives the real dimensions. build_shape uses
 * Bullet primitives for boxes, spheres and capsules; for a mesh it scales the outline and makes
 * either a convex hull or, through hull_triangles, a static triangle mesh. An unknown mesh name
 * does not fail but yields a box and a message.
 */
#include "platform/engine/physics/shapes.h"

#include <LinearMath/btConvexHullComputer.h>
#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <map>

#include "platform/engine/physics/collider.h"

namespace engine {

namespace {

constexpr float pi = 3.14159265358979f;

void add_box(std::vector<glm::vec3>& out, glm::vec3 lo, glm::vec3 hi) {
  // The three low bits of k choose low or high on X, Y and Z: k = 5 (binary 101) gives hi.x, lo.y,
  // hi.z. Where lo equals hi on an axis the corners repeat, which does not change a convex hull.
  for (int k = 0; k < 8; ++k)
    out.push_back({(k & 1) ? hi.x : lo.x, (k & 2) ? hi.y : lo.y, (k & 4) ? hi.z : lo.z});
}

// A ring of `n` points round the Y axis (or round X when `along_x`).
void add_ring(std::vector<glm::vec3>& out, float r, float at, int n, bool along_x = false) {
  for (int k = 0; k < n; ++k) {
    float a = 2.0f * pi * static_cast<float>(k) / static_cast<float>(n);
    if (along_x) {
      out.push_back({at, std::sin(a) * r, std::cos(a) * r});
    } else {
      out.push_back({std::sin(a) * r, at, std::cos(a) * r});
    }
  }
}

// Walks from the top pole to the bottom one in steps of 22.5 degrees. The upper half moves up by
// half of stretch and the lower half down by as much, so r = 0.25 with stretch = 0.5 puts the
// poles at y = 0.5 and -0.5.
void add_round(std::vector<glm::vec3>& out, float r, float stretch) {
  const int rings = 8;
  for (int i = 0; i <= rings; ++i) {
    float polar = pi * static_cast<float>(i) / static_cast<float>(rings);
    float y = std::cos(polar) * r;
    float ring_r = std::sin(polar) * r;
    float shift = stretch * 0.5f * (i <= rings / 2 ? 1.0f : -1.0f);
    // At the poles the ring shrinks to nothing, so one point stands in for twelve coincident ones.
    if (ring_r < 1e-4f) {
      out.push_back({0.0f, y + shift, 0.0f});
    } else {
      add_ring(out, ring_r, y + shift, 12);
      // The equator belongs to both halves of a capsule. The loop places it at the upper end of
      // the straight part, and this adds the lower end.
      if (stretch > 0.0f && i == rings / 2) add_ring(out, ring_r, y - shift, 12);
    }
  }
}

std::map<std::string, std::vector<glm::vec3>, std::less<>> make_outlines() {
  std::map<std::string, std::vector<glm::vec3>, std::less<>> m;
  add_box(m["box"], glm::vec3(-0.5f), glm::vec3(0.5f));
  m["plane"] = {{-0.5f, 0, -0.5f}, {0.5f, 0, -0.5f}, {0.5f, 0, 0.5f}, {-0.5f, 0, 0.5f}};
  add_ring(m["cylinder"], 0.5f, -0.5f, 16);
  add_ring(m["cylinder"], 0.5f, 0.5f, 16);
  add_round(m["sphere"], 0.5f, 0.0f);
  add_round(m["capsule"], 0.25f, 0.5f);
  // The slope rises along Z, from the bottom edge at -0.5 to the full-height side at 0.5.
  m["wedge"] = {{-0.5f, -0.5f, -0.5f}, {0.5f, -0.5f, -0.5f}, {-0.5f, -0.5f, 0.5f},
                {0.5f, -0.5f, 0.5f},   {-0.5f, 0.5f, 0.5f},  {0.5f, 0.5f, 0.5f}};
  add_ring(m["wheel"], 0.5f, -0.5f, 16, true);
  add_ring(m["wheel"], 0.5f, 0.5f, 16, true);
  // The car body: bumpers down to the bottom, the lower body, the cabin with its raked screen.
  auto& car = m["car_body"];
  add_box(car, {-0.5f, -0.5f, -0.5f}, {0.5f, -0.33f, 0.5f});
  for (float x : {-0.49f, 0.49f})
    for (float z : {-0.49f, 0.44f}) car.push_back({x, 0.02f, z});
  for (float x : {-0.39f, 0.39f})
    for (float z : {-0.3f, 0.0f}) car.push_back({x, 0.5f, z});
  // The bike: fork and wheel line at the bottom, engine, tank, seat, tail and handlebar.
  auto& bike = m["bike_body"];
  add_box(bike, {-0.2f, -0.5f, 0.4f}, {0.2f, -0.5f, 0.46f});
  add_box(bike, {-0.3f, -0.3f, -0.18f}, {0.3f, 0.04f, 0.2f});
  add_box(bike, {-0.3f, 0.02f, -0.5f}, {0.3f, 0.02f, -0.3f});
  for (float x : {-0.26f, 0.26f}) bike.push_back({x, 0.28f, -0.5f});
  for (float x : {-0.3f, 0.3f})
    for (float z : {0.02f, 0.26f}) bike.push_back({x, 0.3f, z});
  add_box(bike, {-0.5f, 0.36f, 0.25f}, {0.5f, 0.42f, 0.31f});
  add_box(bike, {-0.22f, -0.08f, 0.32f}, {0.22f, -0.02f, 0.5f});
  return m;
}

// The map is constant and lives until the program ends, so pointers to its entries stay valid for
// callers of builtin_hull_points.
const std::map<std::string, std::vector<glm::vec3>, std::less<>>& outlines() {
  static const auto m = make_outlines();
  return m;
}

// Triangles of the hull of `points`, each facing away from the inside (a flat outline: up).
std::unique_ptr<btTriangleMesh> hull_triangles(const std::vector<btVector3>& points, bool flat) {
  auto mesh = std::make_unique<btTriangleMesh>();
  btVector3 centre(0, 0, 0);
  for (const auto& p : points) centre += p;
  centre /= static_cast<btScalar>(points.size());
  auto add = [&](btVector3 a, btVector3 b, btVector3 c, const btVector3& outward) {
    // The cross product gives the side the triangle faces; swapping two corners turns it round.
    // The unit plane's first triangle gives (0, -1, 0) against an outward direction of (0, 1, 0),
    // so it is swapped.
    if ((b - a).cross(c - a).dot(outward) < 0) std::swap(b, c);
    mesh->addTriangle(a, b, c);
  };
  // A flat outline has no inside, so the direction from centre to face used below could not tell
  // its two sides apart.
  if (flat) {
    // A flat outline (the plane): one face, seen from above.
    for (std::size_t k = 1; k + 1 < points.size(); ++k)
      add(points[0], points[k], points[k + 1], btVector3(0, 1, 0));
    return mesh;
  }
  btConvexHullComputer hull;
  // The stride is the size of a whole btVector3, which stores a fourth scalar after x, y and z.
  // The two zeros ask for no shrinking, so the hull reaches the points themselves.
  hull.compute(&points[0].x(), sizeof(btVector3), static_cast<int>(points.size()), 0, 0);
  for (int f = 0; f < hull.faces.size(); ++f) {
    // A face is stored as one of its edges; following the next edge until the first returns
    // collects its corners in order. The limit of 256 stops the walk if it never closes.
    const btConvexHullComputer::Edge* first = &hull.edges[hull.faces[f]];
    std::vector<btVector3> ring;
    const btConvexHullComputer::Edge* e = first;
    do {
      ring.push_back(hull.vertices[e->getSourceVertex()]);
      e = e->getNextEdgeOfFace();
    } while (e != first && ring.size() < 256);
    if (ring.size() < 3) continue;
    btVector3 face_centre(0, 0, 0);
    for (const auto& p : ring) face_centre += p;
    face_centre /= static_cast<btScalar>(ring.size());
    // Splits the face into a fan from its first corner: 16 corners give 14 triangles.
    for (std::size_t k = 1; k + 1 < ring.size(); ++k)
      add(ring[0], ring[k], ring[k + 1], face_centre - centre);
  }
  return mesh;
}

// NaN and infinity also give min, because they fail the finite test.
float at_least(float v, float min) { return std::isfinite(v) && v > min ? v : min; }

}  // namespace

const std::vector<glm::vec3>* builtin_hull_points(std::string_view mesh) {
  auto it = outlines().find(mesh);
  return it == outlines().end() ? nullptr : &it->second;
}

std::string builtin_mesh_names() {
  std::string names;
  for (const auto& [name, points] : outlines()) names += (names.empty() ? "" : ", ") + name;
  return names;
}

// Works on the absolute scale, so mirrored objects keep positive sizes. The collider's center is
// not applied here; the shape is built round its own origin.
BuiltShape build_shape(const Collider& c, glm::vec3 scale, bool movable) {
  BuiltShape out;
  glm::vec3 s = glm::abs(scale);
  const float tiny = 1e-3f;
  auto box_of = [&](glm::vec3 size) {
    btVector3 half(at_least(std::abs(size.x * s.x) * 0.5f, tiny),
                   at_least(std::abs(size.y * s.y) * 0.5f, tiny),
                   at_least(std::abs(size.z * s.z) * 0.5f, tiny));
    auto box = std::make_unique<btBoxShape>(half);
    // The margin sits inside a box; keep it within thin boxes.
    btScalar smallest = std::min(half.x(), std::min(half.y(), half.z()));
    // A half extent of 0.5 takes the full 0.04, while one of 0.01 gets 0.005.
    box->setMargin(std::min<btScalar>(0.04f, smallest * 0.5f));
    return box;
  };
  switch (c.shape()) {
    case Collider::Shape::box:
      out.shape = box_of(c.size);
      break;
    case Collider::Shape::sphere:
      // A Bullet sphere cannot be stretched, so the largest axis decides: radius 0.5 at scale (1,
      // 2, 1) becomes 1.
      out.shape = std::make_unique<btSphereShape>(
          at_least(c.radius * std::max(s.x, std::max(s.y, s.z)), tiny));
      break;
    case Collider::Shape::capsule: {
      float r = at_least(c.radius * std::max(s.x, s.z), tiny);
      // Bullet's capsule height excludes the round caps, while the collider's includes them.
      // Radius 0.5 and height 2 at scale 1 leave 1; a height below twice the radius leaves 0,
      // which is a sphere.
      float h = std::max(0.0f, at_least(c.height * s.y, tiny) - 2.0f * r);
      out.shape = std::make_unique<btCapsuleShape>(r, h);
      break;
    }
    case Collider::Shape::mesh: {
      const std::vector<glm::vec3>* points = builtin_hull_points(c.mesh);
      if (!points) {
        out.problem = "mesh \"" + c.mesh + "\" is not a built-in mesh (" + builtin_mesh_names() +
                      "); it collides as a box of its size";
        out.shape = box_of(c.size);
        break;
      }
      std::vector<btVector3> scaled;
      scaled.reserve(points->size());
      for (const auto& p : *points)
        scaled.push_back(
            btVector3(p.x * c.size.x * s.x, p.y * c.size.y * s.y, p.z * c.size.z * s.z));
      if (!c.convex && movable)
        out.problem =
            "a triangle mesh cannot move with a rigid body; it collides as its convex hull";
      if (c.convex || movable) {
        auto hull = std::make_unique<btConvexHullShape>(
            &scaled[0].x(), static_cast<int>(scaled.size()), sizeof(btVector3));
        // Bullet adds a hull's margin outside its points, so a small value keeps the shape close
        // to the outline.
        hull->setMargin(0.01f);
        out.shape = std::move(hull);
      } else {
        // The triangles must be stored first and travel with the shape, because Bullet's triangle
        // mesh shape refers to them without copying.
        out.triangles = hull_triangles(scaled, c.mesh == "plane");
        out.shape = std::make_unique<btBvhTriangleMeshShape>(out.triangles.get(), true);
      }
      break;
    }
  }
  return out;
}

}  // namespace engine
