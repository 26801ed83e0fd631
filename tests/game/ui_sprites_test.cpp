// Every picture the game's scenes and prefabs name is a file of assets/textures: a name the
// generator gets wrong (a nine-piece look spelt without its ".9", a picture the maker no longer
// writes) would draw a plain rectangle and only say so in the log.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/texture.h"

namespace {

namespace fs = std::filesystem;

// The sprite of every Image in `j`: of an Image component, or of an Image's fields a prefab's
// instance overrides.
void collect_sprites(const nlohmann::json& j, std::set<std::string>& out, bool image = false) {
  if (j.is_object()) {
    const bool is_image = image || (j.contains("type") && j["type"] == "Image");
    if (is_image && j.contains("sprite") && j["sprite"].is_string()) out.insert(j["sprite"].get<std::string>());
    for (auto it = j.begin(); it != j.end(); ++it) collect_sprites(*it, out, it.key() == "Image");
  } else if (j.is_array()) {
    for (const auto& v : j) collect_sprites(v, out);
  }
}

bool texture_exists(const fs::path& textures, const std::string& name) {
  // As the game looks them up: the name as given, else with ".png".
  return fs::is_regular_file(textures / name) ||
         (!name.ends_with(".png") && fs::is_regular_file(textures / (name + ".png")));
}

TEST(UiSprites, EverySpriteTheScenesNameIsAPictureOfTheGame) {
  const fs::path root = LOADSPOT_SOURCE_DIR;
  const fs::path textures = root / "assets" / "textures";
  std::size_t files = 0;
  std::set<std::string> nine_piece;
  for (const auto& e : fs::recursive_directory_iterator(root / "scenes")) {
    if (!e.is_regular_file() || e.path().extension() != ".json") continue;
    ++files;
    std::ifstream in(e.path());
    nlohmann::json scene = nlohmann::json::parse(in, nullptr, false);
    ASSERT_FALSE(scene.is_discarded()) << e.path() << " is not JSON";
    std::set<std::string> sprites;
    collect_sprites(scene, sprites);
    for (const std::string& s : sprites) {
      EXPECT_TRUE(texture_exists(textures, s)) << e.path().lexically_relative(root) << " names \"" << s
                                               << "\", which is not in assets/textures";
      if (s.find(".9") != std::string::npos) nine_piece.insert(s);
    }
  }
  EXPECT_GT(files, 0u) << "no scenes under " << (root / "scenes");
  // The buttons, panels and touch pads are drawn in the rounded looks.
  for (const char* look : {"button.9.png", "panel.9.png", "band.9.png", "pad.9.png"})
    EXPECT_EQ(nine_piece.count(look), 1u) << "no scene uses " << look;
}

// A nine-piece picture is square, its side a multiple of four (the renderer cuts it at a quarter
// from each edge and takes a corner's size from its width), its outermost corner pixel clear (a
// rounded shape) and its middle drawn: a picture made wrong would draw square or lopsided
// corners, or a hole.
TEST(UiSprites, NinePiecePicturesAreSquareWithClearCorners) {
  const fs::path textures = fs::path(LOADSPOT_SOURCE_DIR) / "assets" / "textures";
  std::size_t checked = 0;
  for (const auto& e : fs::directory_iterator(textures)) {
    const std::string name = e.path().filename().string();
    if (!name.ends_with(".9.png")) continue;
    ++checked;
    std::ifstream in(e.path(), std::ios::binary);
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    engine::DecodedPicture picture;
    std::string error;
    ASSERT_TRUE(engine::decode_picture(bytes, picture, error)) << name << ": " << error;
    const int w = picture.width;
    EXPECT_EQ(w, picture.height) << name;
    EXPECT_EQ(w % 4, 0) << name;
    auto alpha = [&](int x, int y) { return picture.rgba[(static_cast<std::size_t>(y) * w + x) * 4 + 3]; };
    for (auto [x, y] : {std::pair{0, 0}, std::pair{w - 1, 0}, std::pair{0, w - 1}, std::pair{w - 1, w - 1}}) {
      EXPECT_EQ(alpha(x, y), 0) << name << ": corner pixel " << x << ", " << y << " is not clear";
    }
    // Left and right, top and bottom mirror each other where the shape has no shadow or shading:
    // a corner's width is the same on both sides.
    for (int y = 0; y < w; y += w / 8) {
      for (int x = 0; x < w / 4; ++x) {
        EXPECT_EQ(alpha(x, y) > 0, alpha(w - 1 - x, y) > 0) << name << ": lopsided at " << x << ", " << y;
      }
    }
    if (name != "frame.9.png") {
      EXPECT_GT(alpha(w / 2, w / 2), 0) << name << ": its middle is clear";
    }
  }
  EXPECT_GE(checked, 5u) << "the rounded looks are missing from " << textures;
}

}  // namespace
