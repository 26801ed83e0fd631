// Audio sources against what a scene or a WAV file may hold: pitches past any use, clips of no
// length, headers that lie.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <sstream>

#include "tests/engine/fixture.h"

namespace {

// A PCM WAV header: "fmt " with the byte rate, "data" of `data_bytes` (none of them present).
std::string wav_header(uint32_t byte_rate, uint32_t data_bytes) {
  std::string h = "RIFF....WAVEfmt ";
  auto u32 = [&](uint32_t v) { h.append(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](uint16_t v) { h.append(reinterpret_cast<const char*>(&v), 2); };
  u32(16);
  u16(1);  // PCM
  u16(1);  // mono
  u32(byte_rate / 2);
  u32(byte_rate);
  u16(2);
  u16(16);
  h += "data";
  u32(data_bytes);
  return h;
}

TEST(WavHeader, LengthsOutsideWhatTheGamePlaysAreNoClip) {
  struct Case {
    uint32_t byte_rate, data_bytes;
    bool found;
    double seconds;
  };
  const Case cases[] = {
      {44100, 44100, true, 1.0},
      {4000000000u, 2, false, 0.0},        // a nanosecond: wrapping it would take the frame
      {2, 4000000000u, false, 0.0},        // 63 years
      {0, 100, false, 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.byte_rate) + " " + std::to_string(c.data_bytes));
    std::istringstream in(wav_header(c.byte_rate, c.data_bytes));
    engine::ClipInfo info = engine::read_wav_info(in);
    EXPECT_EQ(info.found, c.found);
    EXPECT_DOUBLE_EQ(info.seconds, c.seconds);
  }
  std::istringstream truncated(wav_header(44100, 100).substr(0, 30));
  EXPECT_FALSE(engine::read_wav_info(truncated).found);
}

class AudioTest : public EngineTest {};

// Whatever the pitch, a looping source stays inside its clip and the frame returns.
TEST_F(AudioTest, AnyPitchKeepsALoopInsideItsClip) {
  const double length = rt().audio().clip("beep").seconds;
  ASSERT_GT(length, 0.0);
  const float pitches[] = {1e30f, std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN(),
                           -4.0f, 2.5f};
  for (float pitch : pitches) {
    SCOPED_TRACE(pitch);
    engine::Object* o = rt().scenes().create_object("Speaker");
    auto* s = o->add_component<engine::AudioSource>();
    s->clip = "beep";
    s->loop = true;
    s->pitch = pitch;
    s->play();
    frames(30, 0.25f);
    EXPECT_TRUE(s->is_playing());
    EXPECT_GE(s->time(), 0.0);
    EXPECT_LT(s->time(), length);
    const float rate = engine::AudioSource::playback_rate(pitch);
    EXPECT_GE(rate, 0.0f);
    EXPECT_LE(rate, engine::AudioSource::max_pitch);
    rt().destroy_now(*o);
  }
  EXPECT_FLOAT_EQ(engine::AudioSource::playback_rate(2.5f), 2.5f);
}

}  // namespace
