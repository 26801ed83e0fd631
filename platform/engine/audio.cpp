/*
 * Keeps the playing state of sound sources and finds clip lengths from WAV headers. Each frame a
 * playing source moves its own position on and compares it with the clip length, which the audio
 * system asks of the backend and remembers; at the end it wraps or stops. The backend is told of
 * starts and stops, while the position is counted here.
 */
#include "platform/engine/audio.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <sstream>

#include "platform/engine/file_read.h"
#include "platform/engine/reflection.h"
#include "platform/engine/runtime.h"

namespace engine {

ClipInfo read_wav_info(std::istream& in) {
  char riff[12];
  if (!in.read(riff, 12) || std::memcmp(riff, "RIFF", 4) != 0 || std::memcmp(riff + 8, "WAVE", 4) != 0)
    return {};
  uint32_t byte_rate = 0;
  // Walks the chunks until "data"; the bound of 64 ends the search in a file made of endless small
  // chunks.
  for (int guard = 0; guard < 64; ++guard) {
    char id[4];
    uint32_t size = 0;
    if (!in.read(id, 4) || !in.read(reinterpret_cast<char*>(&size), 4)) return {};
    if (std::memcmp(id, "fmt ", 4) == 0 && size >= 16) {
      char fmt[16];
      if (!in.read(fmt, 16)) return {};
      std::memcpy(&byte_rate, fmt + 8, 4);
      // Skips what is left of a longer format chunk, plus the pad byte that follows an odd size: a
      // size of 18 skips 2 more bytes.
      in.seekg(size - 16 + (size & 1), std::ios::cur);
    } else if (std::memcmp(id, "data", 4) == 0) {
      // The length needs the byte rate, so a "data" chunk ahead of "fmt " counts as not found.
      // With a rate of 88200, 176400 bytes give 2 s.
      if (byte_rate == 0) return {};
      const double seconds = static_cast<double>(size) / byte_rate;
      if (seconds < min_clip_seconds || seconds > max_clip_seconds) return {};
      return ClipInfo{seconds, true};
    } else {
      in.seekg(size + (size & 1), std::ios::cur);
    }
  }
  return {};
}

namespace {
ClipInfo wav_info(const std::filesystem::path& file) {
  // As the mixer reads it: a regular file of bounded size, or none.
  std::string bytes;
  if (read_regular_file(file, std::size_t{240} << 20, bytes) != 0) return {};
  std::istringstream in(bytes);
  return read_wav_info(in);
}
}  // namespace

float AudioSource::playback_rate(float pitch) {
  if (!(pitch > 0.0f)) return 0.0f;  // also NaN
  return std::min(pitch, max_pitch);
}

ClipInfo AudioBackend::clip_info(std::string_view clip) {
  return wav_info(runtime().scenes().data_root() / "assets" / "sounds" / (std::string(clip) + ".wav"));
}

void AudioSystem::set_master_volume(float v) {
  // NaN is tested first because clamp would let it through.
  master_volume_ = std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f);
}

void AudioSystem::set_effects_volume(float v) {
  effects_volume_ = std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f);
}

AudioBackend& AudioSystem::backend() { return backend_ ? *backend_ : fallback_; }

ClipInfo AudioSystem::clip(std::string_view name) {
  auto it = clips_.find(name);
  if (it != clips_.end()) return it->second;
  ClipInfo info = backend().clip_info(name);
  // Clips that were not found are remembered too, so a missing file is not looked up every frame;
  // reset() forgets them.
  if (!info.later) clips_.emplace(std::string(name), info);
  return info;
}

void AudioSystem::reset() {
  master_volume_ = 1.0f;
  effects_volume_ = 1.0f;
  paused_ = false;
  clips_.clear();
}

float AudioSource::heard_volume() const {
  if (mute || !(volume > 0.0f)) return 0.0f;
  // Infinity counts as silence; a finite volume above 1 is passed on as it is.
  const float own = std::isfinite(volume) ? volume : 0.0f;
  return effects ? own * runtime().audio().effects_volume() : own;
}

void AudioSource::play() {
  position_ = 0.0;
  playing_ = true;
  runtime().audio().backend().source_started(*this);
}

void AudioSource::stop() {
  if (!playing_) return;
  // Cleared before the backend is told, so is_playing() is already false inside that call.
  playing_ = false;
  position_ = 0.0;
  runtime().audio().backend().source_stopped(*this);
}

void AudioSource::pause_source() {
  if (!playing_) return;
  playing_ = false;
  runtime().audio().backend().source_stopped(*this);
}

void AudioSource::on_enable() {
  if (play_on_awake && !clip.empty()) play();
}

void AudioSource::on_disable() { stop(); }

void AudioSource::on_frame() {
  if (!playing_) return;
  AudioSystem& audio = runtime().audio();
  if (audio.paused()) return;
  position_ += runtime().time().unscaled_delta * playback_rate(pitch);
  ClipInfo info = audio.clip(clip);
  // The position still grows here, so a length that becomes known later applies to the time
  // already played.
  if (!(info.seconds > 0.0) || !std::isfinite(info.seconds)) return;  // unknown length: plays until stopped
  if (position_ >= info.seconds) {
    if (loop) {
      // One step, however short the clip and long the frame.
      position_ = std::fmod(position_, info.seconds);
    } else {
      stop();
    }
  }
}

ENGINE_REGISTER_COMPONENT(AudioSource, t) {
  t.role("audio")
      .field("clip", &AudioSource::clip)
      .field("volume", &AudioSource::volume)
      .field("pitch", &AudioSource::pitch)
      .field("loop", &AudioSource::loop)
      .field("play_on_awake", &AudioSource::play_on_awake)
      .field("mute", &AudioSource::mute)
      .field("effects", &AudioSource::effects)
      .op("Play", &AudioSource::play)
      .op("Stop", &AudioSource::stop);
}

}  // namespace engine
