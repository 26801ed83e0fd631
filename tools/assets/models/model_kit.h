#pragma once
// A small kit for low-poly models: bevelled prisms and boxes, round solids along an axis and
// flat panels laid on faces, each in one of the model's materials, written as a glTF binary
// file. Forward is +Z, up +Y, right +X; models fit the unit box around the origin unless they say
// otherwise, and the object's scale in the scene shapes them.

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace models {

struct Look {
  std::string name;
  glm::vec4 color{0.8f, 0.8f, 0.8f, 1.0f};
  glm::vec3 emission{0.0f};
  float roughness = 0.8f;  // 1 - shininess
};

class Model {
 public:
  // The looks in order: material k is the one a scene's material k replaces (paint first).
  explicit Model(std::vector<Look> looks) : looks_(std::move(looks)), parts_(looks_.size()) {}

  // A prism: the convex outline `profile` (z, y), counter-clockwise seen from +x, extruded from
  // x0 to x1, its edges along the sides chamfered by `bevel`; towards the top the sides draw in
  // by `taper` (a fraction of the half width at the top of the outline).
  void prism(int look, const std::vector<glm::vec2>& profile, float x0, float x1, float bevel,
             float taper = 0.0f);
  // A box from lo to hi with chamfered edges.
  void box(int look, glm::vec3 lo, glm::vec3 hi, float bevel = 0.0f);
  // A round solid along X from x0 to x1 centred at (y, z), with `segments` sides, smooth.
  void cylinder_x(int side, int caps, float radius, float x0, float x1, float y, float z,
                  int segments, float inner = 0.0f);
  // The same along Y and along Z.
  void cylinder_y(int side, int caps, float radius, float y0, float y1, float x, float z, int segments);
  void cylinder_z(int side, int caps, float radius, float z0, float z1, float x, float y, int segments);
  // A tapering round limb from a (radius ra) to b (radius rb), smooth, its ends closed.
  void tube(int look, glm::vec3 a, glm::vec3 b, float ra, float rb, int segments);
  // A sphere (an ellipsoid of half sizes `radii`), smooth.
  void ellipsoid(int look, glm::vec3 centre, glm::vec3 radii, int rings, int segments);
  // A flat four-cornered panel facing away from `inside`, lifted off its face by `lift`.
  void panel(int look, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec3 inside,
             float lift = 0.004f);
  // A flat fan round `centre` through `rim` (a closed outline), facing `normal`.
  void fan(int look, glm::vec3 centre, const std::vector<glm::vec3>& rim, glm::vec3 normal);
  // A triangle, turned to face away from `inside`.
  void triangle(int look, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 inside);
  void quad(int look, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec3 inside);
  // A flat quad on the ground (y constant) whose texture coordinates are its x and z (from -0.5
  // to 0.5) times `repeats`, from 0 at the -x -z corner.
  void quad_uv(int look, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec3 inside,
               glm::vec2 repeats);

  // A flat ground at height y facing up, its vertices shared, on the grid of lines `xs` by `zs`
  // (each from low to high); texture coordinates as quad_uv's.
  void ground_grid(int look, const std::vector<float>& xs, const std::vector<float>& zs, float y,
                   glm::vec2 repeats);

  // Everything of `other`, stretched by `scale` and moved by `offset`, its look k drawn in look
  // k + first_look of this model.
  void add(const Model& other, glm::vec3 scale, glm::vec3 offset, int first_look = 0);

  // Bakes, when written, how open each vertex is to the sky into its colour (COLOR_0): rays over
  // the hemisphere round its normal, a fixed set, against the model's own triangles and, for a
  // model that stands on the ground, the ground at height `ground` (the model's own units). The
  // rays are cast with the model stretched to `size` metres, as the scenes stretch it, and reach
  // `reach` metres: what is nearer darkens more. Flat faces longer than `detail` metres (at that
  // size) are cut into smaller ones first, so that the darkening can change across them: the
  // foot of a wall, the edge of a window (0: as modelled).
  void bake_occlusion(glm::vec3 size, float reach, std::optional<float> ground = std::nullopt,
                      float detail = 0.0f);
  // Colours every vertex, when written, by its position (the model's units), times what the
  // occlusion leaves; without either the file has no vertex colours.
  void tint(std::function<glm::vec3(glm::vec3)> colour) { tint_ = std::move(colour); }
  // How opaque every vertex is written, by its position (1 without it): a mark that fades out.
  void fade(std::function<float(glm::vec3)> alpha) { fade_ = std::move(alpha); }
  // The model as written: its flat faces cut to the occlusion's detail.
  Model refined() const;
  // The colour each vertex is written with (white without occlusion or tint), as the bytes the
  // file stores (of this model as it stands: refined() first for the written one's).
  std::vector<std::array<uint8_t, 3>> vertex_colors() const;
  // The vertices' positions (the model's units) and normals.
  const std::vector<glm::vec3>& positions() const { return positions_; }
  const std::vector<glm::vec3>& normals() const { return normals_; }
  // The triangles of look k (three indices a triangle).
  const std::vector<uint32_t>& triangles(std::size_t look) const { return parts_.at(look); }

  // Writes the model as one mesh of one primitive per look. False with `error` on failure.
  bool write(const std::filesystem::path& file, const std::string& name, std::string& error) const;

 private:
  bool write_file(const std::filesystem::path& file, const std::string& name, std::string& error) const;
  uint32_t vertex(glm::vec3 p, glm::vec3 n, glm::vec2 uv);
  void flat(int look, const std::vector<glm::vec3>& points, glm::vec3 inside);

  std::vector<Look> looks_;
  std::vector<glm::vec3> positions_, normals_;
  std::vector<glm::vec2> uvs_;
  std::vector<std::vector<uint32_t>> parts_;
  struct Occlusion {
    glm::vec3 size{1.0f};
    float reach = 0.0f;
    std::optional<float> ground;
    float detail = 0.0f;
  };
  // A flat face as flat() made it: its outline's vertices (in order, consecutive) and its
  // triangles (a fan from the first, consecutive in its look's list).
  struct Face {
    std::size_t look;
    uint32_t first_vertex, vertices;
    std::size_t first_index, indices;
    bool flipped;
  };
  std::vector<Face> faces_;
  std::optional<Occlusion> occlusion_;
  std::function<glm::vec3(glm::vec3)> tint_;
  std::function<float(glm::vec3)> fade_;
};

// Everything make_models writes: file name and what makes it.
struct Entry {
  const char* file;
  Model (*make)();
};
std::vector<Entry> vehicle_models();
std::vector<Entry> scenery_models();
std::vector<Entry> trailer_models();

}  // namespace models
