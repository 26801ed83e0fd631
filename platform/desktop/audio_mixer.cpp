/*
 * Decodes sound files into mono float clips and mixes them into the stereo output, one voice for
 * each source that sounds. Sources and voices are tied by a number packed from the component's id,
 * so neither side holds a pointer to the other. A starting source gets its clip from the cache and
 * hands it to the mixer; the sync step then carries volume, pitch, loop and pauses over and drops
 * voices whose source no longer plays. SDL's audio thread pulls blocks from the same mixer, so the
 * game's side takes the device lock around its changes while a device is open.
 */
#include "platform/desktop/audio_mixer.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <limits>

#include "platform/desktop/assets.h"
#include "platform/desktop/library_chatter.h"
#include "platform/desktop/vorbis_clip.h"
#include "platform/engine/file_read.h"
#include "platform/engine/log.h"
#include "platform/engine/object.h"
#include "platform/engine/runtime.h"

namespace desktop {

namespace {
// Index in the high half, generation in the low: index 3, generation 2 gives 12884901890. A
// component in the same slot with another generation gets another key. id_of() must undo exactly
// this packing.
uint64_t key_of(const engine::Component& c) {
  return (static_cast<uint64_t>(c.id().index) << 32) | c.id().generation;
}
engine::Id id_of(uint64_t key) {
  return engine::Id{static_cast<uint32_t>(key >> 32), static_cast<uint32_t>(key & 0xffffffffu)};
}
}  // namespace

namespace {
std::shared_ptr<const Clip> decode_wav(SDL_RWops* source, std::string& error) {
  if (!source) {
    error = std::string("cannot be read as WAV (") + SDL_GetError() + ")";
    return nullptr;
  }
  SDL_AudioSpec format;
  Uint8* buffer = nullptr;
  Uint32 length = 0;
  // The 1 makes SDL close `source` itself, on failure too, so no path here closes it.
  if (!SDL_LoadWAV_RW(source, 1, &format, &buffer, &length)) {
    error = std::string("cannot be read as WAV (") + SDL_GetError() + ")";
    return nullptr;
  }
  const double bytes_per_second = static_cast<double>(format.freq) * format.channels *
                                  (SDL_AUDIO_BITSIZE(format.format) / 8.0);
  // The first test keeps a zero rate out of the division. The last keeps the byte count, and its
  // fourfold growth from 8-bit samples to floats, within the int fields of SDL_AudioCVT.
  if (!(bytes_per_second > 0.0) || length / bytes_per_second > engine::max_clip_seconds ||
      length > static_cast<Uint32>(std::numeric_limits<int>::max() / 8)) {
    error = "is longer than the game plays (" + std::to_string(static_cast<int>(engine::max_clip_seconds)) +
            " s at most)";
    SDL_FreeWAV(buffer);
    return nullptr;
  }
  if (length == 0) {
    error = "holds no sound";
    SDL_FreeWAV(buffer);
    return nullptr;
  }
  SDL_AudioCVT cvt;
  // Only the sample format and the channel count change here; the rate stays the file's own, and
  // mix() makes up the difference through its step.
  if (SDL_BuildAudioCVT(&cvt, format.format, format.channels, format.freq, AUDIO_F32SYS, 1, format.freq) < 0) {
    error = std::string("unsupported sample format (") + SDL_GetError() + ")";
    SDL_FreeWAV(buffer);
    return nullptr;
  }
  // SDL converts in place, so the buffer must have room for the largest intermediate stage,
  // len_mult times the input.
  std::vector<Uint8> work(static_cast<std::size_t>(length) * static_cast<std::size_t>(std::max(cvt.len_mult, 1)));
  std::memcpy(work.data(), buffer, length);
  SDL_FreeWAV(buffer);
  cvt.buf = work.data();
  cvt.len = static_cast<int>(length);
  if (cvt.needed && SDL_ConvertAudio(&cvt) < 0) {
    error = std::string("cannot be converted (") + SDL_GetError() + ")";
    return nullptr;
  }
  // len_cvt is set only by a conversion. For example 1000 bytes of 16-bit stereo are 250 frames,
  // which become 250 mono floats.
  int bytes = cvt.needed ? cvt.len_cvt : static_cast<int>(length);
  auto clip = std::make_shared<Clip>();
  clip->rate = format.freq;
  clip->samples.resize(bytes > 0 ? static_cast<std::size_t>(bytes) / sizeof(float) : 0);
  if (!clip->samples.empty())
    std::memcpy(clip->samples.data(), work.data(), clip->samples.size() * sizeof(float));
  if (clip->samples.empty() || !(clip->seconds() >= engine::min_clip_seconds)) {
    error = "holds less than a millisecond of sound";
    return nullptr;
  }
  return clip;
}
}  // namespace

// The largest sound file read: ten minutes of 48 kHz stereo 32-bit float, and a little.
constexpr std::size_t max_wav_bytes = 240u << 20;

std::shared_ptr<const Clip> load_wav(const std::filesystem::path& file, std::string& error) {
  // A regular file only, within the bound: a FIFO or a device in its place is refused at once.
  std::string bytes;
  if (const int read = engine::read_regular_file(file, max_wav_bytes, bytes); read == EFBIG) {
    error = "is longer than the game plays (" + std::to_string(max_wav_bytes >> 20) + " MiB at most)";
    return nullptr;
  } else if (read != 0) {
    error = "cannot be read as WAV (" + engine::read_problem(read, max_wav_bytes) + ")";
    return nullptr;
  }
  return load_wav_bytes(bytes.data(), bytes.size(), error);
}

std::shared_ptr<const Clip> load_wav_bytes(const void* data, std::size_t size, std::string& error) {
  if (size > max_wav_bytes) {
    error = "is longer than the game plays (" + std::to_string(max_wav_bytes >> 20) + " MiB at most)";
    return nullptr;
  }
  // SDL takes a chunk's stated size for the memory it asks: a header stating gigabytes in a
  // small file is refused before. The chunks follow the RIFF header, or come right after "WAVE"
  // in a file without one (SDL reads those too).
  const auto* bytes = static_cast<const unsigned char*>(data);
  const bool headless_riff = size >= 4 && std::memcmp(bytes, "WAVE", 4) == 0;
  const std::size_t first_chunk = headless_riff ? 4 : 12;
  // Each chunk is a 4-byte name, a 4-byte size and its contents. With a 16-byte "fmt " chunk at 12
  // the next header is at 12 + 8 + 16 = 36. The loop condition keeps `size - at - 8` from wrapping
  // below zero.
  for (std::size_t at = first_chunk; size >= first_chunk && at + 8 <= size;) {
    uint32_t chunk = 0;
    std::memcpy(&chunk, bytes + at + 4, 4);
    if (chunk > size - at - 8) {
      error = "cannot be read as WAV (a chunk is larger than the file)";
      return nullptr;
    }
    // Comes after the size test, so the sound's own chunk is checked as well; what follows it is
    // not walked.
    if (std::memcmp(bytes + at, "data", 4) == 0) break;
    // Chunks are padded to an even length: one of 5 bytes takes 8 + 5 + 1 = 14.
    at += 8 + static_cast<std::size_t>(chunk) + (chunk & 1u);
  }
  // The bytes are not copied, but decoding ends before the return, so the caller need keep them
  // only for this call. No bytes at all give a null source, which decode_wav() reports.
  return decode_wav(SDL_RWFromConstMem(data, static_cast<int>(size)), error);
}

// ---------------------------------------------------------------------------------------------

void Mixer::start(uint64_t key, std::shared_ptr<const Clip> clip, float volume, float pitch,
                  bool loop) {
  // mix() relies on every voice having at least one sample: it wraps by the length and indexes up
  // to size - 1.
  if (!clip || clip->samples.empty()) return;
  // A key already sounding is replaced and starts again from the first sample.
  voices_[key] = Voice{std::move(clip), 0.0, volume, pitch, loop};
}

void Mixer::stop(uint64_t key) { voices_.erase(key); }

// A voice that has played to its end is gone from the map, and this does not bring it back.
void Mixer::update(uint64_t key, float volume, float pitch, bool loop) {
  auto it = voices_.find(key);
  if (it == voices_.end()) return;
  it->second.volume = volume;
  it->second.pitch = pitch;
  it->second.loop = loop;
}

std::vector<uint64_t> Mixer::keys() const {
  std::vector<uint64_t> out;
  for (const auto& [k, v] : voices_) out.push_back(k);
  return out;
}

void Mixer::mix(float* out, int frames) {
  std::fill(out, out + static_cast<std::ptrdiff_t>(frames) * 2, 0.0f);
  // Leaves silence in the block and every position where it was, so the voices go on from there.
  if (paused_) return;
  for (auto it = voices_.begin(); it != voices_.end();) {
    Voice& v = it->second;
    const std::vector<float>& s = v.clip->samples;
    const double n = static_cast<double>(s.size());
    // Clip samples per output frame: at a playback rate of 1, a 22050 Hz clip in a 44100 Hz mixer
    // steps by 0.5.
    double step = engine::AudioSource::playback_rate(v.pitch) * static_cast<double>(v.clip->rate) / rate_;
    if (!std::isfinite(step) || step < 0.0) step = 0.0;
    const float gain = std::isfinite(v.volume) ? std::max(0.0f, v.volume) * master_ : 0.0f;
    // A position that is no number (never a valid index) starts the clip again.
    if (!std::isfinite(v.position) || v.position < 0.0) v.position = 0.0;
    bool ended = false;
    for (int f = 0; f < frames; ++f) {
      if (v.position >= n) {
        if (!v.loop) {
          ended = true;
          break;
        }
        // Keeps the overshoot so that the loop has no jump: with 100 samples, 100.5 becomes 0.5.
        // The remainder also copes with a step longer than the whole clip.
        v.position = std::fmod(v.position, n);
      }
      auto i = std::min(static_cast<std::size_t>(v.position), s.size() - 1);
      double frac = v.position - static_cast<double>(i);
      // The neighbour to blend with: past the last sample a loop takes the first, a single play
      // repeats the last. At position 2.25 between 0.4 and 0.8 the blend is 0.5.
      std::size_t j = i + 1 < s.size() ? i + 1 : (v.loop ? 0 : i);
      float sample = static_cast<float>(s[i] + (s[j] - s[i]) * frac) * gain;
      out[2 * f] += sample;
      out[2 * f + 1] += sample;
      v.position += step;
    }
    if (ended || (!v.loop && v.position >= n)) {
      it = voices_.erase(it);
    } else {
      ++it;
    }
  }
  limit(out, frames);
}

void Mixer::limit(float* out, int frames) {
  // Falls at once to what keeps this frame at the ceiling, climbs back over `release` seconds.
  const double release = 1.0 - std::exp(-1.0 / (limiter_release * rate_));
  for (int f = 0; f < frames; ++f) {
    float& l = out[2 * f];
    float& r = out[2 * f + 1];
    // gain_ lasts from call to call, so it must be worked out from finite samples only.
    if (!std::isfinite(l)) l = 0.0f;
    if (!std::isfinite(r)) r = 0.0f;
    const float peak = std::max(std::abs(l), std::abs(r));
    // One gain serves both channels, which keeps their balance. A peak of twice the ceiling at
    // gain 1 wants 0.5 and gets it in the same frame.
    const double wanted = peak * gain_ > limiter_ceiling ? limiter_ceiling / peak : 1.0;
    gain_ = wanted < gain_ ? wanted : gain_ + (std::min(1.0, wanted) - gain_) * release;
    // While the gain climbs back, a frame can pass the ceiling slightly before the next one pulls
    // it down; the clamp cuts that off.
    l = std::clamp(static_cast<float>(l * gain_), -limiter_ceiling, limiter_ceiling);
    r = std::clamp(static_cast<float>(r * gain_), -limiter_ceiling, limiter_ceiling);
  }
}

// ---------------------------------------------------------------------------------------------

SdlAudio::~SdlAudio() { close(); }

void SdlAudio::open(bool with_device) {
  close();
  mixer_ = Mixer(44100);
  if (!with_device) return;
  // ALSA and PulseAudio's client print their own complaints while the device opens.
  LibraryChatter chatter("sound back-end");
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    chatter.finish();
    warn_once(std::string("no sound output (") + SDL_GetError() + "); the game plays silently");
    return;
  }
  SDL_AudioSpec want{};
  want.freq = 44100;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = 1024;
  want.callback = &SdlAudio::callback;
  want.userdata = this;
  SDL_AudioSpec have{};
  // Only the rate may differ from what was asked; SDL converts the rest, so the callback can count
  // on stereo floats.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  chatter.finish();
  if (!device_) {
    warn_once(std::string("no sound output (") + SDL_GetError() + "); the game plays silently");
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return;
  }
  // The device opens paused, so the mixer can be replaced without the lock, at the rate really
  // obtained, before the callback first runs.
  mixer_ = Mixer(have.freq);
  SDL_PauseAudioDevice(device_, 0);
}

// Closing the device first ends the callback, so the voices can then be removed without a lock. A
// non-zero device_ also stands for one audio subsystem start to be undone.
void SdlAudio::close() {
  if (device_) {
    SDL_CloseAudioDevice(device_);
    device_ = 0;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  for (uint64_t k : mixer_.keys()) mixer_.stop(k);
}

// SDL holds the device lock during this call. The length is in bytes, 8 to a stereo frame: 8192
// bytes are 1024 frames.
void SdlAudio::callback(void* self, Uint8* stream, int length) {
  auto* audio = static_cast<SdlAudio*>(self);
  audio->mixer_.mix(reinterpret_cast<float*>(stream), length / static_cast<int>(2 * sizeof(float)));
}

void SdlAudio::lock() {
  if (device_) SDL_LockAudioDevice(device_);
}
void SdlAudio::unlock() {
  if (device_) SDL_UnlockAudioDevice(device_);
}

// A null result has two meanings, told apart by clips_: with an entry the clip is missing or
// unreadable for good, without one its file is still on its way.
std::shared_ptr<const Clip> SdlAudio::clip(std::string_view name, const std::string& who) {
  auto it = clips_.find(name);
  if (it != clips_.end()) return it->second;
  std::shared_ptr<const Clip> c;
  auto file = Assets::instance().find("sounds", name, {".wav", ".ogg"});
  if (!file && Assets::instance().on_its_way("sounds", name)) return nullptr;  // asked again later
  if (!file) {
    warn_once(who + "clip \"" + std::string(name) + "\": no file " + std::string(name) +
              ".wav (or .ogg) in " + Assets::instance().describe("sounds") + "; not heard");
  } else {
    std::string error;
    c = file->extension() == ".ogg" ? load_vorbis(*file, error) : load_wav(*file, error);
    if (!c) warn_once(who + "clip \"" + std::string(name) + "\": " + file->string() + " " + error);
  }
  // Failures are stored too, so a bad file is not searched for and decoded at each request.
  clips_.emplace(std::string(name), c);
  return c;
}

engine::ClipInfo SdlAudio::clip_info(std::string_view name) {
  auto c = clip(name, "");
  if (!c) return engine::ClipInfo{0.0, false, !clips_.contains(name)};
  return engine::ClipInfo{c->seconds(), true};
}

void SdlAudio::source_started(engine::AudioSource& s) {
  if (s.clip.empty()) return;
  // Fetched before the lock, so that reading and decoding a file does not hold up the audio
  // thread.
  auto c = clip(s.clip, "object " + s.object().path() + ": AudioSource: ");
  if (!c) {
    if (!clips_.contains(s.clip)) waiting_.insert(key_of(s));
    return;
  }
  waiting_.erase(key_of(s));
  lock();
  mixer_.start(key_of(s), c, s.heard_volume(), s.pitch, s.loop);
  unlock();
}

void SdlAudio::source_stopped(engine::AudioSource& s) {
  waiting_.erase(key_of(s));
  lock();
  mixer_.stop(key_of(s));
  unlock();
}

void SdlAudio::sync() {
  engine::AudioSystem& system = engine::runtime().audio();
  // Sources whose clip was on its way start once more files have arrived (music a little late).
  if (!waiting_.empty() && arrivals_seen_ != Assets::instance().arrivals()) {
    arrivals_seen_ = Assets::instance().arrivals();
    // Walks a copy, because both the erase below and source_started() change waiting_.
    for (uint64_t k : std::vector<uint64_t>(waiting_.begin(), waiting_.end())) {
      auto* s = dynamic_cast<engine::AudioSource*>(engine::component_table().get(id_of(k)));
      if (!s || !s->is_playing()) {
        waiting_.erase(k);
        continue;
      }
      source_started(*s);
    }
  }
  lock();
  // Also catches sources that were destroyed: their id no longer finds a component, and the voice
  // goes.
  for (uint64_t k : mixer_.keys()) {
    auto* s = dynamic_cast<engine::AudioSource*>(engine::component_table().get(id_of(k)));
    if (!s || !s->is_playing()) {
      mixer_.stop(k);
      continue;
    }
    mixer_.update(k, s->heard_volume(), s->pitch, s->loop);
  }
  mixer_.set_master(system.master_volume());
  mixer_.set_paused(system.paused() || focus_paused_);
  unlock();
}

}  // namespace desktop
