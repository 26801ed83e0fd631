// Sounds in Ogg Vorbis, as the browser build ships them: the same clip as its WAV, and files
// that are no Vorbis refused with a reason.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/desktop/audio_mixer.h"
#include "platform/desktop/vorbis_clip.h"

namespace {

const std::filesystem::path sounds = std::filesystem::path(LOADSPOT_TEST_DATA) / "assets" / "sounds";

double rms(const desktop::Clip& c) {
  double sum = 0;
  for (float s : c.samples) sum += static_cast<double>(s) * s;
  return std::sqrt(sum / static_cast<double>(c.samples.size()));
}

std::string bytes_of(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(VorbisClips, AVorbisFileIsTheClipItsWavIs) {
  std::string error;
  auto wav = desktop::load_wav(sounds / "beep.wav", error);
  ASSERT_NE(wav, nullptr) << error;
  auto ogg = desktop::load_vorbis(sounds / "beep.ogg", error);
  ASSERT_NE(ogg, nullptr) << error;
  EXPECT_EQ(ogg->rate, wav->rate);
  EXPECT_NEAR(ogg->seconds(), wav->seconds(), 0.01);
  // Lossy, but the same sound: its loudness within a tenth.
  EXPECT_NEAR(rms(*ogg), rms(*wav), 0.1 * rms(*wav));
}

TEST(VorbisClips, WhatIsNoVorbisIsRefusedWithAReason) {
  const std::string whole = bytes_of(sounds / "beep.ogg");
  ASSERT_GT(whole.size(), 200u);
  struct Case {
    const char* what;
    std::string bytes;
  };
  const Case cases[] = {
      {"nothing", ""},
      {"a WAV file", bytes_of(sounds / "beep.wav")},
      {"the first 60 bytes of a Vorbis file", whole.substr(0, 60)},
      {"text", std::string(4000, 'x')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string error;
    EXPECT_EQ(desktop::load_vorbis_bytes(c.bytes.data(), c.bytes.size(), error), nullptr);
    EXPECT_FALSE(error.empty());
  }
  // A file cut short after its headers plays what it holds, or is refused; it never crashes.
  std::string error;
  const std::string cut = whole.substr(0, whole.size() / 2);
  auto half = desktop::load_vorbis_bytes(cut.data(), cut.size(), error);
  if (half) {
    EXPECT_LT(half->samples.size(), desktop::load_vorbis(sounds / "beep.ogg", error)->samples.size());
  }
}

TEST(VorbisClips, AFifoInPlaceOfASoundIsRefusedAtOnce) {
  const std::filesystem::path fifo = std::filesystem::temp_directory_path() /
                                     ("loadspot-vorbis-fifo-" + std::to_string(::getpid()) + ".ogg");
  std::filesystem::remove(fifo);
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  std::string error;
  EXPECT_EQ(desktop::load_vorbis(fifo, error), nullptr);
  EXPECT_NE(error.find("Ogg Vorbis"), std::string::npos) << error;
  std::filesystem::remove(fifo);
}

}  // namespace
