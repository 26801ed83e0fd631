// The modelled meshes: every committed model loads with the looks the scenes rely on (paint
// first, then the parts the paint must not reach), and a damaged file is refused with a reason,
// never read past its end.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <glm/geometric.hpp>
#include <nlohmann/json.hpp>

#include "platform/desktop/assets.h"
#include "platform/desktop/gltf_mesh.h"

namespace {

namespace fs = std::filesystem;

const fs::path models = fs::path(LOADSPOT_SOURCE_DIR) / "assets" / "models";

std::string bytes_of(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::size_t triangles(const desktop::MeshData& m, std::size_t submesh) {
  return m.submeshes.at(submesh).count / 3;
}

TEST(GltfMesh, EveryCommittedModelLoads) {
  int seen = 0;
  for (const auto& e : fs::directory_iterator(models)) {
    SCOPED_TRACE(e.path().string());
    std::string error;
    auto mesh = desktop::load_glb(bytes_of(e.path()), e.path().filename().string(), error);
    ASSERT_TRUE(mesh) << error;
    EXPECT_GT(triangles(*mesh, 0), 0u) << "the first look (the one a scene recolours) is empty";
    EXPECT_EQ(mesh->indices.size() % 3, 0u);
    for (uint32_t i : mesh->indices) ASSERT_LT(i, mesh->vertices.size());
    for (const auto& v : mesh->vertices) ASSERT_NEAR(glm::length(v.normal), 1.0f, 1e-3f);
    ++seen;
  }
  EXPECT_GE(seen, 7);
}

// What the prefabs bind: a car body's paint is submesh 0 and its windows, lamps and trim come
// after it in their own colours; a wheel's tyre is 0 and its rim 1; bodies fit the unit box the
// prefab stretches to the car's size.
TEST(GltfMesh, CarBodiesKeepTheirLooksApart) {
  for (const char* name : {"sedan.glb", "pickup.glb", "suv.glb", "police_car.glb", "sports_car.glb"}) {
    SCOPED_TRACE(name);
    std::string error;
    const desktop::MeshData* m = desktop::model_mesh(name, error);
    ASSERT_TRUE(m) << error;
    ASSERT_GE(m->submeshes.size(), 5u);
    for (std::size_t k = 0; k < 5; ++k) EXPECT_GT(triangles(*m, k), 0u) << "submesh " << k;
    EXPECT_LT(m->submeshes[1].default_color.r, 0.3f);            // the glass is dark
    EXPECT_GT(m->submeshes[2].default_emission.r, 0.3f);         // head lamps glow
    EXPECT_GT(m->submeshes[3].default_color.r, m->submeshes[3].default_color.g * 4);  // tail red
    for (int axis = 0; axis < 3; ++axis) {
      // The mirrors stand out at the sides.
      EXPECT_GE(m->min[axis], axis == 0 ? -0.6f : -0.53f);
      EXPECT_LE(m->max[axis], axis == 0 ? 0.6f : 0.53f);
      EXPECT_GT(m->max[axis] - m->min[axis], 0.9f);
    }
  }
  std::string error;
  const desktop::MeshData* wheel = desktop::model_mesh("wheel.glb", error);
  ASSERT_TRUE(wheel) << error;
  EXPECT_LT(wheel->submeshes.at(0).default_color.r, 0.2f);  // tyre
  EXPECT_GT(wheel->submeshes.at(1).default_color.r, 0.5f);  // rim
}

TEST(GltfMesh, DamagedFilesAreRefusedWithAReason) {
  const std::string sound = bytes_of(models / "wheel.glb");
  ASSERT_GT(sound.size(), 1000u);
  // The first accessor (the positions) made to hold more than its buffer view.
  std::string past_end = sound;
  const std::size_t at = past_end.find("\"count\":");
  ASSERT_NE(at, std::string::npos);
  for (std::size_t k = at + 8; k < past_end.size() && std::isdigit(static_cast<unsigned char>(past_end[k])); ++k)
    past_end[k] = '9';
  struct Case {
    const char* what;
    std::string bytes;
  };
  const Case cases[] = {
      {"empty", ""},
      {"not glTF", "hello, this is not a model at all"},
      {"cut in the header", sound.substr(0, 10)},
      {"cut in the JSON", sound.substr(0, 200)},
      {"cut in the geometry", sound.substr(0, sound.size() / 2)},
      {"an accessor past its view", past_end},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string error;
    EXPECT_FALSE(desktop::load_glb(c.bytes, "test.glb", error));
    EXPECT_FALSE(error.empty());
  }
}

// A .glb file's JSON chunk as JSON, and the file with that chunk replaced (padded to four bytes
// as the format wants), for files damaged on purpose.
nlohmann::json json_of(const std::string& glb) {
  uint32_t length = 0;
  std::memcpy(&length, glb.data() + 12, 4);
  return nlohmann::json::parse(glb.substr(20, length));
}
std::string with_json(const std::string& glb, const nlohmann::json& j) {
  uint32_t old_length = 0;
  std::memcpy(&old_length, glb.data() + 12, 4);
  std::string text = j.dump();
  while (text.size() % 4) text += ' ';
  const auto length = static_cast<uint32_t>(text.size());
  std::string out = glb.substr(0, 12);
  out.append(reinterpret_cast<const char*>(&length), 4);
  out.append(glb, 16, 4);  // the chunk's type, "JSON"
  out += text;
  out.append(glb, 20 + old_length, std::string::npos);
  const auto total = static_cast<uint32_t>(out.size());
  std::memcpy(out.data() + 8, &total, 4);
  return out;
}

// The baked occlusion comes in as the vertices' colours: a model made with it has creases darker
// than its open faces; a model without colours is white all over (as before colours were read).
TEST(GltfMesh, VertexColoursAreReadWhereTheFileHasThem) {
  std::string error;
  auto sedan = desktop::load_glb(bytes_of(models / "sedan.glb"), "sedan.glb", error);
  ASSERT_TRUE(sedan) << error;
  ASSERT_TRUE(json_of(bytes_of(models / "sedan.glb"))["meshes"][0]["primitives"][0]["attributes"].contains("COLOR_0"));
  int darker = 0, lightest = 0;
  for (const auto& v : sedan->vertices) {
    EXPECT_EQ(v.color[0], v.color[1]);  // grey: occlusion, not a tint
    EXPECT_EQ(v.color[3], 255);
    darker += v.color[0] < 160;
    lightest = std::max<int>(lightest, v.color[0]);
  }
  EXPECT_GT(darker, 20) << "nothing is in a crease";
  EXPECT_GT(lightest, 240) << "nothing is open to the sky";

  // The same file without its colours reads white.
  nlohmann::json j = json_of(bytes_of(models / "sedan.glb"));
  for (auto& p : j["meshes"][0]["primitives"]) p["attributes"].erase("COLOR_0");
  auto plain = desktop::load_glb(with_json(bytes_of(models / "sedan.glb"), j), "sedan.glb", error);
  ASSERT_TRUE(plain) << error;
  ASSERT_EQ(plain->vertices.size(), sedan->vertices.size());
  for (const auto& v : plain->vertices) ASSERT_EQ(v.color, (std::array<uint8_t, 4>{255, 255, 255, 255}));
}

// Colours of the wrong kind or number are refused, and the message names the file and says what
// is wrong with them.
TEST(GltfMesh, DamagedVertexColoursAreRefusedNamingTheFile) {
  const std::string good = bytes_of(models / "wheel.glb");
  const nlohmann::json j = json_of(good);
  const int colours = j["meshes"][0]["primitives"][0]["attributes"]["COLOR_0"].get<int>();
  struct Case {
    const char* what;
    const char* field;
    nlohmann::json value;
    const char* says;
  };
  const Case cases[] = {
      {"one colour short", "count", j["accessors"][colours]["count"].get<int>() - 1, "number"},
      {"bytes not normalised", "normalized", false, "not three or four"},
      {"signed shorts", "componentType", 5122, "layout"},
      {"two components", "type", "VEC2", "not three or four"},
  };
  const std::filesystem::path root = std::filesystem::temp_directory_path() / "loadspot-gltf-colours";
  std::filesystem::create_directories(root / "models");
  desktop::Assets::instance().set_extra_roots({root});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    nlohmann::json damaged = j;
    damaged["accessors"][colours][c.field] = c.value;
    const std::string name = std::string("colours-") + c.field + ".glb";
    std::ofstream(root / "models" / name, std::ios::binary) << with_json(good, damaged);
    std::string error;
    EXPECT_EQ(desktop::model_mesh(name, error), nullptr);
    EXPECT_NE(error.find(name), std::string::npos) << error;
    EXPECT_NE(error.find("COLOR_0"), std::string::npos) << error;
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
  }
  desktop::Assets::instance().set_extra_roots({});
  std::filesystem::remove_all(root);
}

TEST(GltfMesh, AMissingModelNamesWhereItWasLookedFor) {
  std::string error;
  EXPECT_EQ(desktop::model_mesh("no_such_model.glb", error), nullptr);
  EXPECT_NE(error.find("no_such_model.glb"), std::string::npos) << error;
  EXPECT_NE(error.find("models"), std::string::npos) << error;
  EXPECT_TRUE(desktop::is_model_name("sedan.glb"));
  EXPECT_FALSE(desktop::is_model_name("car_body"));
  EXPECT_FALSE(desktop::is_model_name(".glb"));
}

}  // namespace
