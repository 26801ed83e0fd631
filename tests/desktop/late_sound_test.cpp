// Sounds whose files arrive after the scene that plays them (the browser build fetches its
// files in packages while the game runs): a source started while its clip was on its way starts
// once the file has arrived, if it still plays; a clip that is simply missing stays unheard and
// is not asked for again.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/desktop/assets.h"
#include "platform/desktop/audio_mixer.h"
#include "platform/engine/engine.h"

namespace {

namespace fs = std::filesystem;

class LateSound : public ::testing::Test {
 protected:
  void SetUp() override {
    // A copy of the game's files whose sounds lack the music: the scenes and assets of the
    // source tree through links, the music held back.
    root_ = fs::temp_directory_path() / ("loadspot-late-sound-" + std::to_string(::getpid()));
    fs::remove_all(root_);
    const fs::path source(LOADSPOT_SOURCE_DIR);
    fs::create_directories(root_ / "assets" / "sounds");
    fs::create_directory_symlink(source / "scenes", root_ / "scenes");
    for (const auto& e : fs::directory_iterator(source / "assets")) {
      if (e.path().filename() == "sounds") continue;
      fs::create_symlink(e.path(), root_ / "assets" / e.path().filename());
    }
    for (const auto& e : fs::directory_iterator(source / "assets" / "sounds")) {
      const std::string name = e.path().filename().string();
      (name.starts_with("music") ? held_ : sounds_).push_back(e.path());
    }
    for (const auto& p : sounds_) fs::create_symlink(p, root_ / "assets" / "sounds" / p.filename());
    desktop::Assets::instance().set_source_tree(false);
    engine::runtime().reset();
    engine::runtime().prefs().clear();
    engine::runtime().prefs().set_int("ConsentAd", 1);
    engine::runtime().scenes().set_data_root(root_);
    engine::runtime().scenes().load_build_list();
    audio_.open(false);
    engine::runtime().audio().set_backend(&audio_);
  }
  void TearDown() override {
    engine::runtime().audio().set_backend(nullptr);
    engine::runtime().reset();
    desktop::Assets::instance().set_on_its_way(nullptr);
    desktop::Assets::instance().set_source_tree(true);
    fs::remove_all(root_);
  }
  size_t voices() {
    size_t n = 0;
    audio_.with_mixer([&](desktop::Mixer& m) { n = m.keys().size(); });
    return n;
  }
  void frames(int n) {
    for (int k = 0; k < n; ++k) {
      engine::runtime().frame(1.0f / 60.0f);
      audio_.sync();
    }
  }
  // The first scene (which makes the sound manager), then the menu, which starts its music.
  void start_menu() {
    engine::runtime().scenes().load(0);
    frames(3);
    engine::runtime().scenes().load(1);
    frames(3);
  }
  // The music arrives (as a package does: all at once).
  void music_arrives() {
    for (const auto& p : held_) fs::create_symlink(p, root_ / "assets" / "sounds" / p.filename());
    desktop::Assets::instance().files_arrived();
  }

  fs::path root_;
  std::vector<fs::path> sounds_, held_;
  desktop::SdlAudio audio_;
};

TEST_F(LateSound, MusicOnItsWayStartsWhenItArrives) {
  ASSERT_FALSE(held_.empty()) << "the game ships music";
  desktop::Assets::instance().set_on_its_way([](std::string_view folder, std::string_view name) {
    return folder == "sounds" && name.starts_with("music");
  });
  start_menu();
  const size_t before = voices();
  frames(30);
  EXPECT_EQ(voices(), before) << "nothing arrived: the music waits";
  music_arrives();
  frames(2);
  EXPECT_EQ(voices(), before + 1) << "the menu's music plays once its file is there";
}

TEST_F(LateSound, AMissingClipIsNotAskedForAgain) {
  start_menu();
  const size_t before = voices();
  music_arrives();
  frames(2);
  EXPECT_EQ(voices(), before) << "the music was missing, not on its way: it stays unheard";
}

}  // namespace
