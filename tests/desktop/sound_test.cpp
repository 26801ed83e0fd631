// The mixer (no sound card needed) and the game's own sounds.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>

#include "platform/desktop/audio_mixer.h"

namespace {

std::shared_ptr<const desktop::Clip> constant_clip(int samples, float value, int rate) {
  auto c = std::make_shared<desktop::Clip>();
  c->rate = rate;
  c->samples.assign(static_cast<std::size_t>(samples), value);
  return c;
}

TEST(Mixer, VolumesPitchLoopsAndPause) {
  desktop::Mixer m(22050);
  std::vector<float> out(2 * 100);
  // Volume and master volume scale the voice; both channels carry it.
  m.start(1, constant_clip(1000, 0.8f, 22050), 0.5f, 1.0f, false);
  m.set_master(0.5f);
  m.mix(out.data(), 100);
  EXPECT_FLOAT_EQ(out[0], 0.2f);
  EXPECT_FLOAT_EQ(out[199], 0.2f);

  // Paused: silence, and the voice waits where it was.
  m.set_paused(true);
  m.mix(out.data(), 100);
  EXPECT_FLOAT_EQ(out[10], 0.0f);
  m.set_paused(false);
  // 1000 samples, 100 played: 900 left; after 950 frames the voice is over and gone.
  std::vector<float> long_out(2 * 950);
  m.mix(long_out.data(), 950);
  EXPECT_FLOAT_EQ(long_out[2 * 899], 0.2f);
  EXPECT_FLOAT_EQ(long_out[2 * 900], 0.0f);
  EXPECT_FALSE(m.playing(1));

  // Pitch 2 plays twice as fast; a clip at another rate is resampled to the output's.
  m.start(2, constant_clip(100, 1.0f, 22050), 1.0f, 2.0f, false);
  m.start(3, constant_clip(100, 1.0f, 44100), 1.0f, 1.0f, false);
  m.set_master(1.0f);
  std::vector<float> o(2 * 60);
  m.mix(o.data(), 60);
  EXPECT_FLOAT_EQ(o[2 * 49], desktop::Mixer::limiter_ceiling);  // the sum of both, limited
  EXPECT_FALSE(m.playing(2));
  EXPECT_FALSE(m.playing(3));

  // A loop goes round for ever, until stopped (on a mixer whose limiter has not just turned a
  // loud sum down).
  m = desktop::Mixer(22050);
  m.start(4, constant_clip(10, 0.25f, 22050), 1.0f, 1.0f, true);
  m.mix(out.data(), 100);
  EXPECT_FLOAT_EQ(out[2 * 99], 0.25f);
  EXPECT_TRUE(m.playing(4));
  m.stop(4);
  m.mix(out.data(), 100);
  EXPECT_FLOAT_EQ(out[0], 0.0f);

  // The sum never passes the limiter's ceiling.
  m = desktop::Mixer(22050);
  m.start(5, constant_clip(100, 0.9f, 22050), 1.0f, 1.0f, false);
  m.start(6, constant_clip(100, 0.9f, 22050), 1.0f, 1.0f, false);
  m.mix(out.data(), 10);
  EXPECT_FLOAT_EQ(out[0], desktop::Mixer::limiter_ceiling);
}

// The limiter: a quiet mix passes untouched; many loud voices at once are turned down to the
// ceiling from their first sample (no sample at full scale, none over the ceiling), keeping
// their shape (a louder input stays the louder output); once the loud voices end, the mix comes
// back up to where it was within a second, without a jump.
TEST(Mixer, TheLimiterKeepsAnySumUnderFullScaleAndLetsGoAfter) {
  desktop::Mixer m(22050);
  auto sine = [](int samples, float amplitude, double hz) {
    auto c = std::make_shared<desktop::Clip>();
    c->rate = 22050;
    for (int k = 0; k < samples; ++k)
      c->samples.push_back(amplitude * static_cast<float>(std::sin(2.0 * M_PI * hz * k / 22050.0)));
    return c;
  };
  std::vector<float> out(2 * 2205);
  m.start(1, sine(22050 * 4, 0.3f, 220.0), 1.0f, 1.0f, true);
  m.mix(out.data(), 2205);
  float quiet_peak = 0.0f;
  for (float v : out) quiet_peak = std::max(quiet_peak, std::abs(v));
  EXPECT_NEAR(quiet_peak, 0.3f, 0.01f);
  EXPECT_DOUBLE_EQ(m.limiter_gain(), 1.0) << "a quiet mix passes as it is";

  // Twelve loud voices for half a second: a sum of up to 9.
  for (uint64_t k = 0; k < 12; ++k)
    m.start(10 + k, sine(11025, 0.7f, 300.0 + 37.0 * static_cast<double>(k)), 1.0f, 1.0f, false);
  float loud_peak = 0.0f;
  for (int block = 0; block < 5; ++block) {
    m.mix(out.data(), 2205);
    for (float v : out) {
      loud_peak = std::max(loud_peak, std::abs(v));
      EXPECT_LE(std::abs(v), desktop::Mixer::limiter_ceiling);
    }
  }
  EXPECT_GT(loud_peak, 0.8f) << "turned down to the ceiling, not to silence";
  EXPECT_LT(m.limiter_gain(), 0.3);

  // The loud voices are over: the quiet one comes back up over a quarter of a second, in steps
  // no bigger than its own.
  float last = 0.0f, biggest_step = 0.0f;
  for (int block = 0; block < 10; ++block) {
    m.mix(out.data(), 2205);
    for (int f = 0; f < 2205; ++f) {
      biggest_step = std::max(biggest_step, std::abs(out[2 * f] - last));
      last = out[2 * f];
    }
  }
  EXPECT_GT(m.limiter_gain(), 0.98);
  float back = 0.0f;
  for (float v : out) back = std::max(back, std::abs(v));
  EXPECT_NEAR(back, 0.3f, 0.01f);
  EXPECT_LT(biggest_step, 0.3f * 2.0f * static_cast<float>(M_PI) * 220.0f / 22050.0f * 1.5f + 0.01f);
}

// Pitches and volumes no scene should hold still mix to a sound inside -1..1, and a voice whose
// position is no number starts again instead of indexing with it.
TEST(Mixer, PitchesAndVolumesPastAnyUseStayBounded) {
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float pitches[] = {inf, nan, 1e30f, -5.0f, 3.0f};
  const float volumes[] = {1.0f, nan, inf};
  for (float pitch : pitches) {
    for (float volume : volumes) {
      SCOPED_TRACE(std::to_string(pitch) + " " + std::to_string(volume));
      desktop::Mixer m(44100);
      m.start(1, constant_clip(50, 0.5f, 22050), volume, pitch, true);
      std::vector<float> out(2 * 4096);
      for (int round = 0; round < 4; ++round) m.mix(out.data(), 4096);
      for (float v : out) {
        ASSERT_TRUE(std::isfinite(v));
        ASSERT_LE(std::abs(v), 1.0f);
      }
      EXPECT_TRUE(m.playing(1));
    }
  }
}

TEST(GameSounds, AFifoInPlaceOfASoundIsRefusedAtOnce) {
  const std::filesystem::path fifo = std::filesystem::temp_directory_path() / "loadspot-sound-fifo.wav";
  std::filesystem::remove(fifo);
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
  std::string error;
  EXPECT_EQ(desktop::load_wav(fifo, error), nullptr);
  EXPECT_NE(error.find("cannot be read as WAV (it is not a regular file)"), std::string::npos) << error;
  std::filesystem::remove(fifo);
}

TEST(GameSounds, WavBytesThatAreNoClipAreRefused) {
  std::string error;
  EXPECT_EQ(desktop::load_wav_bytes("RIFF", 4, error), nullptr);
  EXPECT_NE(error.find("cannot be read as WAV"), std::string::npos) << error;
  std::ifstream in(std::filesystem::path(LOADSPOT_SOUNDS) / "click.wav", std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_FALSE(bytes.empty());
  error.clear();
  EXPECT_NE(desktop::load_wav_bytes(bytes.data(), bytes.size(), error), nullptr) << error;
  // The same header with only two bytes of sound: under a millisecond.
  std::string tiny = bytes.substr(0, 44);
  std::memcpy(tiny.data() + 40, "\x02\0\0\0", 4);
  tiny += "\0\0";
  EXPECT_EQ(desktop::load_wav_bytes(tiny.data(), tiny.size(), error), nullptr);
  // Without its RIFF header the file starts at "WAVE", which SDL reads as well: its chunks are
  // checked against the file all the same, so a data chunk stating 4 GB is refused before SDL
  // asks for the memory.
  std::string bare = bytes.substr(8);
  error.clear();
  EXPECT_NE(desktop::load_wav_bytes(bare.data(), bare.size(), error), nullptr) << error;
  std::memcpy(bare.data() + 32, "\xf0\xff\xff\xff", 4);  // the data chunk's size, after "fmt " and its 16 bytes
  EXPECT_EQ(desktop::load_wav_bytes(bare.data(), bare.size(), error), nullptr);
  EXPECT_NE(error.find("larger than the file"), std::string::npos) << error;
}

TEST(GameSounds, SmallMonoClipsAndSeamlessLoops) {
  struct Expect {
    const char* name;
    bool loop;
  };
  const Expect sounds[] = {{"engine_hum", true}, {"click", false},   {"coin", false},
                           {"crash", false},     {"siren", true},    {"success", false},
                           {"failure", false},   {"nitro", false},   {"music_menu", true},
                           {"music_game", true}, {"music_menu2", true}, {"music_game2", true},
                           {"tyre_squeal", true}};
  std::uintmax_t total = 0;
  for (const auto& s : sounds) {
    std::filesystem::path file = std::filesystem::path(LOADSPOT_SOUNDS) / (std::string(s.name) + ".wav");
    SCOPED_TRACE(file.string());
    // Mono, 16-bit, 22050 Hz, as written by tools/assets/sounds/make_sounds.py.
    std::ifstream in(file, std::ios::binary);
    ASSERT_TRUE(in);
    char header[36];
    in.read(header, 36);
    uint16_t channels, bits;
    uint32_t rate;
    std::memcpy(&channels, header + 22, 2);
    std::memcpy(&rate, header + 24, 4);
    std::memcpy(&bits, header + 34, 2);
    EXPECT_EQ(channels, 1);
    EXPECT_EQ(rate, 22050u);
    EXPECT_EQ(bits, 16);
    total += std::filesystem::file_size(file);

    std::string error;
    auto clip = desktop::load_wav(file, error);
    ASSERT_NE(clip, nullptr) << error;
    EXPECT_GT(clip->seconds(), 0.03);
    EXPECT_LT(clip->seconds(), 9.0);
    float peak = 0.0f;
    for (float v : clip->samples) peak = std::max(peak, std::abs(v));
    EXPECT_GT(peak, 0.3f) << "too quiet";
    EXPECT_LE(peak, 0.95f) << "clips";
    const auto& v = clip->samples;
    if (s.loop) {
      // The jump from the last sample back to the first is no bigger than the clip's usual
      // step between neighbours: no click at the seam.
      double steps = 0;
      for (std::size_t k = 1; k < v.size(); ++k) steps += std::abs(v[k] - v[k - 1]);
      double usual = steps / static_cast<double>(v.size() - 1);
      EXPECT_LT(std::abs(v.front() - v.back()), 4.0 * usual + 0.01);
      // Nor bigger than twice the biggest step next to the seam: no note cut off at the end
      // (the last bar's notes end there) against one that starts from silence.
      float near = 0.0f;
      for (std::size_t k = 1; k <= 16; ++k)
        near = std::max({near, std::abs(v[k] - v[k - 1]), std::abs(v[v.size() - k] - v[v.size() - k - 1])});
      EXPECT_LE(std::abs(v.front() - v.back()), 2.0f * near + 1e-4f);
    } else {
      // One-shots start and end in silence.
      EXPECT_LT(std::abs(v.front()), 0.02f);
      EXPECT_LT(std::abs(v.back()), 0.02f);
    }
  }
  EXPECT_LT(total, 1800u * 1024u) << "the sounds should stay small";
}

}  // namespace
