// The occlusion the maker bakes into the models' vertex colours, on small shapes whose answer is
// plain: a vertex in an inside corner sees less sky than one on an open top face; a wall's foot
// on the ground sees less than its top; a shape alone in the air is open all round.

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "model_kit.h"

namespace {

// The colour byte of the vertex at `p` (within a millimetre) whose face points along `n` (up
// unless said), or -1 when there is none.
int colour_at(const models::Model& m, glm::vec3 p, glm::vec3 n = {0, 1, 0}) {
  const auto colours = m.vertex_colors();
  for (std::size_t k = 0; k < m.positions().size(); ++k)
    if (glm::length(m.positions()[k] - p) < 1e-3f && glm::dot(m.normals()[k], n) > 0.99f)
      return colours[k][0];
  return -1;
}

models::Model corner() {
  // A floor 2 m square and 0.1 m thick, and a wall 1 m tall standing along its -x edge.
  models::Model m({{"Grey", {0.8f, 0.8f, 0.8f, 1}, {}, 0.8f}});
  m.box(0, {-1.0f, -0.1f, -1.0f}, {1.0f, 0.0f, 1.0f});
  m.box(0, {-1.2f, 0.0f, -1.0f}, {-1.0f, 1.0f, 1.0f});
  return m;
}

TEST(Occlusion, AnInsideCornerIsDarkerThanAnOpenTop) {
  models::Model m = corner();
  m.bake_occlusion({1, 1, 1}, 0.8f);
  // The floor's corner at the wall's foot (its top face, up), against the floor's open corner
  // across from it and the wall's top.
  const int inside = colour_at(m, {-1.0f, 0.0f, -1.0f});
  const int open_floor = colour_at(m, {1.0f, 0.0f, -1.0f});
  const int wall_top = colour_at(m, {-1.0f, 1.0f, -1.0f});
  ASSERT_GE(inside, 0);
  ASSERT_GE(open_floor, 0);
  ASSERT_GE(wall_top, 0);
  EXPECT_LT(inside, open_floor - 40) << inside << " against " << open_floor;
  EXPECT_LT(inside, wall_top - 40);
  EXPECT_GT(wall_top, 240);  // nothing above it
}

TEST(Occlusion, TheGroundDarkensTheFootOfWhatStandsOnIt) {
  models::Model m({{"Grey", {0.8f, 0.8f, 0.8f, 1}, {}, 0.8f}});
  m.box(0, {-0.5f, 0.0f, -0.5f}, {0.5f, 2.0f, 0.5f});
  // Without a ground the box's sides are open all the way down; on the ground their feet are not.
  m.bake_occlusion({1, 1, 1}, 0.5f);
  // A side (facing +x): its foot and its top.
  const glm::vec3 side{1, 0, 0}, foot{0.5f, 0.0f, 0.5f}, top{0.5f, 2.0f, 0.5f};
  EXPECT_GT(colour_at(m, foot, side), 240);
  EXPECT_GT(colour_at(m, top, side), 240);
  m.bake_occlusion({1, 1, 1}, 0.5f, 0.0f);
  EXPECT_GE(colour_at(m, foot, side), 0);
  EXPECT_LT(colour_at(m, foot, side), 200);
  EXPECT_GT(colour_at(m, top, side), 240);
}

// The same shape squeezed in the scene: the rays are cast in metres, so the floor's far corner,
// 2 m from the wall in the model's units, comes within reach of it once the scene makes the
// floor half a metre wide.
TEST(Occlusion, TheRaysAreCastAtTheSizeTheSceneGivesTheModel) {
  models::Model m = corner();
  const glm::vec3 far_corner{1.0f, 0.0f, -1.0f};
  m.bake_occlusion({1, 1, 1}, 0.8f);
  const int as_modelled = colour_at(m, far_corner);
  m.bake_occlusion({0.25f, 1, 1}, 0.8f);
  EXPECT_EQ(as_modelled, 255);
  EXPECT_LT(colour_at(m, far_corner), as_modelled);
}

// Faces longer than the detail are cut into smaller ones before the occlusion is baked: the
// surface stays the same (each look's area, every triangle facing as its face did), only the
// vertices get closer together. A prism's caps (more than four corners) and its sides alike.
TEST(Occlusion, CuttingFacesUpKeepsTheSurface) {
  models::Model m({{"A", {0.8f, 0.8f, 0.8f, 1}, {}, 0.8f}, {"B", {0.2f, 0.2f, 0.2f, 1}, {}, 0.8f}});
  m.box(0, {-2.0f, 0.0f, -0.5f}, {2.0f, 1.0f, 0.5f}, 0.05f);
  m.prism(1, {{-1.0f, 2.0f}, {1.0f, 2.0f}, {1.2f, 2.6f}, {0.0f, 3.0f}, {-1.2f, 2.6f}}, -1.5f, 1.5f, 0.04f);
  const models::Model as_made = m;
  m.bake_occlusion({1, 1, 1}, 0.5f, std::nullopt, 0.3f);
  const models::Model cut = m.refined();
  auto surface = [](const models::Model& model, std::size_t look, std::size_t& triangles) {
    const auto& p = model.positions();
    const auto& idx = model.triangles(look);
    float area = 0.0f;
    triangles = idx.size() / 3;
    for (std::size_t k = 0; k + 2 < idx.size(); k += 3) {
      const glm::vec3 n = glm::cross(p[idx[k + 1]] - p[idx[k]], p[idx[k + 2]] - p[idx[k]]);
      area += 0.5f * glm::length(n);
      // Wound as the face is turned: counter-clockwise seen from where its normal points.
      if (glm::length(n) > 1e-7f) {
        EXPECT_GT(glm::dot(n, model.normals()[idx[k]]), 0.0f) << "look " << look;
      }
    }
    return area;
  };
  for (std::size_t look : {0u, 1u}) {
    std::size_t before = 0, after = 0;
    const float a0 = surface(as_made, look, before), a1 = surface(cut, look, after);
    EXPECT_NEAR(a1, a0, a0 * 1e-3f) << "look " << look;
    EXPECT_GT(after, before * 4) << "look " << look;
  }
  // No edge of the cut faces is much longer than the detail asked for (the caps' fan to their
  // middle at most a little more).
  const auto& p = cut.positions();
  for (std::size_t look : {0u, 1u}) {
    const auto& idx = cut.triangles(look);
    for (std::size_t k = 0; k < idx.size(); ++k)
      EXPECT_LT(glm::length(p[idx[k]] - p[idx[k % 3 == 2 ? k - 2 : k + 1]]), 0.45f);
  }
}

}  // namespace
