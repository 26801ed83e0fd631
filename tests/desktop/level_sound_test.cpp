// What a player hears in the levels, mixed by the game's own mixer without a sound card: every
// sound a level's scene holds playing at once stays under full scale (the mixer's limiter), and
// the first level of every mode, played for twelve seconds as the game plays it (the sound
// manager's music, the vehicle's engine, the police siren where there is one), mixes to about
// the same loudness, none of it at full scale.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "core/Modes.h"
#include "platform/desktop/assets.h"
#include "platform/desktop/audio_mixer.h"
#include "platform/engine/engine.h"

namespace {

struct Loudness {
  double rms_db = -200.0;
  float peak = 0.0f;
  long at_full_scale = 0;  // samples at 1.0 or beyond
  void take(const std::vector<float>& out) {
    for (float v : out) {
      peak = std::max(peak, std::abs(v));
      if (std::abs(v) >= 0.9999f) ++at_full_scale;
      sum_ += static_cast<double>(v) * v;
      ++n_;
    }
    rms_db = n_ > 0 && sum_ > 0.0 ? 10.0 * std::log10(sum_ / static_cast<double>(n_)) : -200.0;
  }

 private:
  double sum_ = 0.0;
  long n_ = 0;
};

void each_object(engine::Object& o, const std::function<void(engine::Object&)>& f) {
  f(o);
  for (const auto& c : o.children()) each_object(*c, f);
}

class LevelSound : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::runtime().reset();
    engine::runtime().prefs().clear();
    engine::runtime().scenes().set_data_root(LOADSPOT_SOURCE_DIR);
    engine::runtime().scenes().load_build_list();
  }
  void TearDown() override {
    engine::runtime().audio().set_backend(nullptr);
    engine::runtime().reset();
  }
  // Loads the start-up scene (which makes the sound manager), then the mode scene at level 0.
  void start_level(const loadspot::ModeInfo& mode) {
    engine::Runtime& rt = engine::runtime();
    rt.prefs().set_int("ConsentAd", 0);
    rt.prefs().set_int(mode.selected_level_key, 0);
    rt.scenes().load(0);
    rt.frame(1.0f / 60.0f);
    rt.scenes().load(mode.scene);
    rt.frame(1.0f / 60.0f);
  }
};

TEST_F(LevelSound, EverySoundOfALevelAtOnceStaysUnderFullScale) {
  for (const loadspot::ModeInfo& mode : loadspot::modes) {
    SCOPED_TRACE(mode.scene);
    start_level(mode);
    // Every audio source the scene holds, shown or not, looping at the volume it is heard at
    // (an engine at the top of its range).
    desktop::Mixer mixer(44100);
    uint64_t key = 0;
    std::vector<std::string> clips;
    for (engine::Object* root : engine::runtime().scenes().roots()) {
      each_object(*root, [&](engine::Object& o) {
        for (engine::AudioSource* s : o.get_components<engine::AudioSource>()) {
          if (s->clip.empty()) continue;
          std::string error;
          auto file = desktop::Assets::instance().find("sounds", s->clip, {".wav"});
          ASSERT_TRUE(file) << s->clip;
          auto clip = desktop::load_wav(*file, error);
          ASSERT_NE(clip, nullptr) << error;
          mixer.start(++key, clip, std::max(s->heard_volume(), 0.7f), 1.0f, true);
          clips.push_back(s->clip);
        }
      });
    }
    ASSERT_GE(clips.size(), 5u) << "a level has its music, engines, clicks, crashes";
    Loudness l;
    std::vector<float> out(2 * 1024);
    for (int block = 0; block < 12 * 44100 / 1024; ++block) {
      mixer.mix(out.data(), 1024);
      l.take(out);
    }
    EXPECT_EQ(l.at_full_scale, 0);
    EXPECT_LE(l.peak, desktop::Mixer::limiter_ceiling + 1e-6f);
    EXPECT_LT(mixer.limiter_gain(), 1.0) << "this many sounds at once need the limiter";
  }
}

TEST_F(LevelSound, TheFirstLevelOfEveryModeIsAboutAsLoudAndNeverClips) {
  std::vector<double> rms;
  for (const loadspot::ModeInfo& mode : loadspot::modes) {
    SCOPED_TRACE(mode.scene);
    desktop::SdlAudio audio;
    audio.open(false);
    engine::runtime().audio().set_backend(&audio);
    start_level(mode);
    Loudness l;
    std::vector<float> out(2 * 735);  // 1/60 s at 44100 Hz
    for (int frame = 0; frame < 12 * 60; ++frame) {
      engine::runtime().frame(1.0f / 60.0f);
      audio.sync();
      audio.with_mixer([&](desktop::Mixer& m) { m.mix(out.data(), 735); });
      l.take(out);
    }
    engine::runtime().audio().set_backend(nullptr);
    engine::runtime().reset();
    SetUp();
    EXPECT_EQ(l.at_full_scale, 0);
    EXPECT_LT(l.rms_db, -12.0) << "loud enough to hurt";
    EXPECT_GT(l.rms_db, -40.0) << "next to silent";
    std::printf("%-14s level 1: RMS %.1f dBFS, peak %.3f\n", mode.scene, l.rms_db, l.peak);
    rms.push_back(l.rms_db);
  }
  const auto [quietest, loudest] = std::minmax_element(rms.begin(), rms.end());
  EXPECT_LT(*loudest - *quietest, 3.0) << "the modes' first levels should sound about as loud";
}

}  // namespace
