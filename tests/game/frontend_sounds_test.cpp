// The sound manager (lookup rule, volumes from the store, random clips, the effects player), the
// settings panel's sliders storing and applying the volumes, and the volumes on the next start.

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "core/PrefKeys.h"
#include "frontend/SoundsManager.h"
#include "frontend/VolumeSettings.h"
#include "tests/engine/fixture.h"

namespace {

using loadspot::PrefKeys;
using loadspot::SoundsManager;

// Drives the sound manager inside the running engine: most tests load the "Sounds" scene, run some
// frames and read the two audio sources the manager points to. manager() looks the instance up
// afresh at every call, so music() and effects() follow whichever manager is current. The
// preference store is the second shared state: Init reads it, the sliders of "FrontEnd" write it,
// and the manager's own volume calls leave it alone. Order matters, since a manager has to run a
// frame before its object outlives the next scene load.
class SoundsTest : public EngineTest {
 protected:
  // Throws rather than returning null, so a missing manager ends the test with a message and
  // music() and effects() never dereference null.
  SoundsManager& manager() {
    SoundsManager* m = SoundsManager::Instance();
    if (!m) throw std::runtime_error("no sound manager");
    return *m;
  }
  engine::AudioSource& music() { return *manager().SourceAudio_music; }
  engine::AudioSource& effects() { return *manager().SourceAudio_sounds; }
};

TEST_F(SoundsTest, InstanceFindsTheFirstActiveManagerAndKeepsItAcrossLoads) {
  EXPECT_EQ(SoundsManager::Instance(), nullptr) << "no manager loaded";
  rt().scenes().load_now("Sounds");
  SoundsManager* first = SoundsManager::Instance();
  ASSERT_NE(first, nullptr);
  frames(1);  // started: the manager's object now survives loads

  rt().scenes().load_now("Sounds");  // a scene with another manager
  frames(1);
  int managers = 0;
  // The roots include the object kept across loads: one from the first load plus one from the
  // second makes 2.
  for (engine::Object* root : rt().scenes().roots())
    if (root->get_component<SoundsManager>()) ++managers;
  EXPECT_EQ(managers, 2) << "both are kept";
  EXPECT_EQ(SoundsManager::Instance(), first) << "the first one stays in use";

  first->object().destroy();
  frames(1);
  SoundsManager* second = SoundsManager::Instance();
  ASSERT_NE(second, nullptr);
  EXPECT_NE(second, first);
  // The lookup stores what it finds, so the static handle has moved on to the second manager.
  EXPECT_EQ(SoundsManager::_instance.get(), second);
}

TEST_F(SoundsTest, InactiveManagersAreNotFound) {
  rt().scenes().load_now("Sounds");
  find("/SoundsManager").set_active(false);
  // Dropping the stored handle forces a new search; the null below then tells about the search
  // itself and not about a manager remembered from before.
  SoundsManager::_instance.reset();
  EXPECT_EQ(SoundsManager::Instance(), nullptr);
}

TEST_F(SoundsTest, InitTakesTheStoredVolumesOrFullVolumeAndStartsMenuMusic) {
  struct Case {
    bool stored;
    float music, sounds;
  };
  for (Case c : {Case{false, 1.0f, 1.0f}, Case{true, 0.25f, 0.6f}}) {
    SCOPED_TRACE(c.stored ? "stored volumes" : "nothing stored");
    // Each pass starts without the previous manager and its stored values; otherwise the second
    // pass could find the first one's manager still in use.
    rt().reset();
    rt().prefs().clear();
    if (c.stored) {
      rt().prefs().set_float(PrefKeys::MusicVolume, c.music);
      rt().prefs().set_float(PrefKeys::SoundsVolume, c.sounds);
    }
    rt().scenes().load_now("Sounds");
    // 0.1 is none of the expected volumes, so both players show whether Init really set them.
    music().volume = effects().volume = 0.1f;
    manager().Init();
    EXPECT_FLOAT_EQ(music().volume, c.music);
    EXPECT_FLOAT_EQ(effects().volume, c.sounds);
    EXPECT_TRUE(music().is_playing());
    EXPECT_TRUE(music().clip == "menu_a" || music().clip == "menu_b") << music().clip;
    // The fallback of 1.0 must stay out of the store, so an absent key is still absent after Init.
    EXPECT_EQ(rt().prefs().has(PrefKeys::MusicVolume), c.stored) << "Init writes nothing";
    EXPECT_EQ(rt().prefs().has(PrefKeys::SoundsVolume), c.stored);
  }
}

TEST_F(SoundsTest, MusicComesAtRandomFromTheWholeListAndRestartsFromTheBeginning) {
  rt().scenes().load_now("Sounds");
  std::set<std::string> level, menu;
  // With even, independent draws, the chance that one of three clips is missed 60 times is
  // (2/3)^60, about 3 in 10^11, so the sets below are in practice complete.
  for (int k = 0; k < 60; ++k) {
    manager().ToGamePlay();
    level.insert(music().clip);
    manager().ToMainMenu();
    menu.insert(music().clip);
  }
  EXPECT_EQ(level, (std::set<std::string>{"level_a", "level_b", "level_c"}));
  EXPECT_EQ(menu, (std::set<std::string>{"menu_a", "menu_b"}));
  // Moves the playing position to about one second, so that the 0.0 after the next call proves a
  // restart.
  frames(60);
  EXPECT_GT(music().time(), 0.5);
  manager().ToGamePlay();
  EXPECT_EQ(music().time(), 0.0);
  EXPECT_TRUE(music().is_playing());

  manager().InGameBGs.clear();
  std::string before = music().clip;
  manager().ToGamePlay();
  EXPECT_EQ(music().clip, before) << "an empty list changes nothing";
}

TEST_F(SoundsTest, EffectsShareOnePlayerAndOnlyTheNitroIsStoppedByStopNitroSound) {
  rt().scenes().load_now("Sounds");
  frames(1);  // the scene's cue starts the menu music
  manager().PlayButtonSound();
  EXPECT_EQ(effects().clip, "click");
  // StopNitroSound acts on the shared player, so it has to leave any clip but the nitro running.
  manager().StopNitroSound();
  EXPECT_TRUE(effects().is_playing()) << "the click keeps playing";

  manager().PlayNitroSound();
  EXPECT_EQ(effects().clip, "nitro") << "a new effect cuts the one playing";
  EXPECT_TRUE(effects().is_playing());
  manager().StopNitroSound();
  EXPECT_FALSE(effects().is_playing());

  manager().PlaySound("coin");
  EXPECT_EQ(effects().clip, "coin");
  EXPECT_TRUE(music().is_playing()) << "the music player is another player";
}

TEST_F(SoundsTest, VolumeOperationsSetThePlayersAndStoreNothing) {
  rt().scenes().load_now("Sounds");
  manager().MusicVolume(0.3f);
  EXPECT_FLOAT_EQ(music().volume, 0.3f);
  EXPECT_FALSE(rt().prefs().has(PrefKeys::MusicVolume));
  manager().SoundsVolume(0.4f);
  EXPECT_FLOAT_EQ(effects().volume, 0.4f);
  EXPECT_FLOAT_EQ(music().volume, 0.3f);
  EXPECT_FALSE(rt().prefs().has(PrefKeys::SoundsVolume));
}

TEST_F(SoundsTest, TheSettingsSlidersStoreAndApplyAndHoldOnTheNextStart) {
  // The process id in the name keeps test runs going on at the same time out of each other's
  // store.
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("loadspot-volumes-" + std::to_string(::getpid()));
  // A leftover file from a run with the same id would break the "nothing stored" check further
  // down.
  std::filesystem::remove_all(dir);
  ASSERT_TRUE(rt().prefs().open(dir / "prefs.json"));

  rt().scenes().load_now("Sounds");
  frames(2);
  rt().scenes().load_now("FrontEnd");  // the settings panel; the manager lives on
  frames(1);
  auto* music_slider = find("/Canvas/Settings/Music").get_component<engine::Slider>();
  auto* sounds_slider = find("/Canvas/Settings/Sounds").get_component<engine::Slider>();
  EXPECT_FLOAT_EQ(music_slider->value(), 1.0f) << "nothing stored: full volume";

  // The two sliders are moved by different calls, set_value and drag_to, so both ways are shown to
  // reach the store and the players.
  music_slider->set_value(0.3f);
  sounds_slider->drag_to(0.75f);
  // The default of -1 lies outside the sliders' range, so a key that was never written cannot
  // pass.
  EXPECT_FLOAT_EQ(rt().prefs().get_float(PrefKeys::MusicVolume, -1), 0.3f);
  EXPECT_FLOAT_EQ(rt().prefs().get_float(PrefKeys::SoundsVolume, -1), 0.75f);
  EXPECT_FLOAT_EQ(music().volume, 0.3f) << "applied at once";
  EXPECT_FLOAT_EQ(effects().volume, 0.75f);
  EXPECT_FLOAT_EQ(find("/Canvas/Settings/Music/Fill").get_component<engine::Image>()->fill_amount(),
                  0.3f);
  frames(1);  // the frame saves the changed store

  // The next start: a new process reads the store from disk.
  rt().reset();
  // Reopening after the reset makes the values come from the file and not from memory; the manager
  // must load after this, because it takes its volumes from the store.
  ASSERT_TRUE(rt().prefs().open(dir / "prefs.json"));
  rt().scenes().load_now("Sounds");
  frames(2);
  EXPECT_FLOAT_EQ(music().volume, 0.3f);
  EXPECT_FLOAT_EQ(effects().volume, 0.75f);
  rt().scenes().load_now("FrontEnd");
  frames(1);
  EXPECT_FLOAT_EQ(find("/Canvas/Settings/Music").get_component<engine::Slider>()->value(), 0.3f)
      << "the panel shows the stored volume";
  EXPECT_FLOAT_EQ(find("/Canvas/Settings/Sounds").get_component<engine::Slider>()->value(), 0.75f);

  // The store outlives the test, so it is emptied and pointed away from the directory before that
  // is deleted.
  rt().reset();
  rt().prefs().clear();
  rt().prefs().open({});
  std::filesystem::remove_all(dir);
}

}  // namespace

namespace {

TEST_F(SoundsTest, TheScenesOwnEffectsPlayAtTheEffectsVolume) {
  // Stored before the scene loads, so that the manager's Init finds it.
  rt().prefs().set_float(PrefKeys::SoundsVolume, 0.4f);
  rt().scenes().load_now("Sounds");
  auto* click = find("/Cue/Click").get_component<engine::AudioSource>();
  frames(2);
  EXPECT_FLOAT_EQ(click->heard_volume(), 0.4f) << "the stored volume, through the manager's Init";
  EXPECT_FLOAT_EQ(click->volume, 1.0f) << "its own volume stays the scene's";
  manager().SoundsVolume(0.1f);
  frames(1);
  EXPECT_FLOAT_EQ(click->heard_volume(), 0.1f) << "follows the manager at once";

  find("/SoundsManager").destroy();
  frames(1);
  SoundsManager::_instance.reset();
  frames(1);
  // SoundsVolume(0.1f) stored nothing, so the fallback is the 0.4 from the start of the test and
  // not the last volume heard.
  EXPECT_FLOAT_EQ(click->heard_volume(), 0.4f) << "without a manager: the stored volume";
}

}  // namespace
