/*
 * Turns Ogg Vorbis data into an in-memory clip of float samples. The file loader reads the whole
 * file under a byte limit and hands its bytes to the memory loader, which checks the stream's rate
 * and stated length, then decodes block by block. Failures return null and put a phrase in the
 * error text that reads on from a file name.
 */
#include "platform/desktop/vorbis_clip.h"

#include <cstdlib>
#include <limits>

#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

#include "platform/engine/audio.h"
#include "platform/engine/file_read.h"

namespace desktop {

namespace {
// The largest sound file read (ten minutes of music is a few megabytes in Vorbis) and the most
// sound decoded from it: ten minutes at 48 kHz.
constexpr std::size_t max_vorbis_bytes = 64u << 20;
// Counted in frames, not seconds: 28,800,000 frames last 600 s at 48 kHz but only 300 s at 96 kHz.
constexpr long max_vorbis_frames = 10L * 60 * 48000;
}  // namespace

std::shared_ptr<const Clip> load_vorbis(const std::filesystem::path& file, std::string& error) {
  std::string bytes;
  if (const int read = engine::read_regular_file(file, max_vorbis_bytes, bytes); read == EFBIG) {
    error = "is longer than the game plays (" + std::to_string(max_vorbis_bytes >> 20) + " MiB at most)";
    return nullptr;
  } else if (read != 0) {
    error = "cannot be read as Ogg Vorbis (" + engine::read_problem(read, max_vorbis_bytes) + ")";
    return nullptr;
  }
  return load_vorbis_bytes(bytes.data(), bytes.size(), error);
}

std::shared_ptr<const Clip> load_vorbis_bytes(const void* data, std::size_t size, std::string& error) {
  // stb_vorbis takes the length as an int, so the size must fit one before the cast below.
  if (size > max_vorbis_bytes || size > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
    error = "is longer than the game plays (" + std::to_string(max_vorbis_bytes >> 20) + " MiB at most)";
    return nullptr;
  }
  int vorbis_error = 0;
  stb_vorbis* v = stb_vorbis_open_memory(static_cast<const unsigned char*>(data), static_cast<int>(size),
                                         &vorbis_error, nullptr);
  if (!v) {
    error = "cannot be read as Ogg Vorbis (error " + std::to_string(vorbis_error) + ")";
    return nullptr;
  }
  const stb_vorbis_info info = stb_vorbis_get_info(v);
  const long frames = static_cast<long>(stb_vorbis_stream_length_in_samples(v));
  // From here on the decoder is open, so each exit has to close it.
  if (info.channels < 1 || info.sample_rate < 1 || info.sample_rate > 192000) {
    stb_vorbis_close(v);
    error = "cannot be read as Ogg Vorbis (no channels or no rate)";
    return nullptr;
  }
  if (frames > max_vorbis_frames) {
    stb_vorbis_close(v);
    error = "is longer than the game plays (ten minutes at most)";
    return nullptr;
  }
  auto clip = std::make_shared<Clip>();
  clip->rate = static_cast<int>(info.sample_rate);
  clip->samples.reserve(frames > 0 ? static_cast<std::size_t>(frames) : 0);
  // Mono as the mixer plays it; the stated length only reserves, what decodes is what counts.
  float buffer[4096];
  for (;;) {
    const int got = stb_vorbis_get_samples_float_interleaved(v, 1, buffer, 4096);
    if (got <= 0) break;
    clip->samples.insert(clip->samples.end(), buffer, buffer + got);
    // The stated length may be wrong, so the cap is checked again on what was decoded; the clip
    // can pass it by less than one block.
    if (static_cast<long>(clip->samples.size()) > max_vorbis_frames) break;
  }
  stb_vorbis_close(v);
  // Written as a negated comparison so that a NaN length is refused too.
  if (clip->samples.empty() || !(clip->seconds() >= engine::min_clip_seconds)) {
    error = "holds less than a millisecond of sound";
    return nullptr;
  }
  return clip;
}

}  // namespace desktop
