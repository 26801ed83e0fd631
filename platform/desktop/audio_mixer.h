#pragma once
// Sound output: a small mixer over the engine's audio sources. A source's clip "NAME" is the file
// assets/sounds/NAME.wav (any WAV that SDL reads; the game's own are mono 16-bit 22050 Hz),
// decoded once. Every playing source is a voice with its volume (0 when muted), pitch (playback
// rate) and loop flag, read from the source each frame (the volume as heard: times the effects
// volume for an effect); the master volume scales the sum, and the engine's audio pause (or the
// window losing focus) holds every voice where it is. A limiter on the sum keeps it under full
// scale however many sounds play at once: it turns the whole mix down at once where the sum
// would pass its ceiling, and back up over a quarter of a second.

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <SDL2/SDL.h>

#include "platform/engine/audio.h"

namespace desktop {

struct Clip {
  std::vector<float> samples;  // mono
  int rate = 22050;
  double seconds() const { return rate > 0 ? static_cast<double>(samples.size()) / rate : 0.0; }
};

// Decodes a WAV file into a mono float clip; nullptr with `error` on failure.
std::shared_ptr<const Clip> load_wav(const std::filesystem::path& file, std::string& error);
// The same from a WAV file's bytes in memory.
std::shared_ptr<const Clip> load_wav_bytes(const void* data, std::size_t size, std::string& error);

// The mixing itself, free of any device (the audio thread calls mix(); its owner locks).
class Mixer {
 public:
  // The loudest sample the mixer writes (1 dB under full scale), and how long the limiter takes
  // to turn the mix back up after a peak.
  static constexpr float limiter_ceiling = 0.891f;
  static constexpr double limiter_release = 0.25;

  explicit Mixer(int output_rate) : rate_(output_rate) {}
  int rate() const { return rate_; }
  void start(uint64_t key, std::shared_ptr<const Clip> clip, float volume, float pitch, bool loop);
  void stop(uint64_t key);
  void update(uint64_t key, float volume, float pitch, bool loop);
  bool playing(uint64_t key) const { return voices_.count(key) != 0; }
  std::vector<uint64_t> keys() const;
  void set_master(float volume) { master_ = volume; }
  void set_paused(bool paused) { paused_ = paused; }
  bool paused() const { return paused_; }
  // Adds nothing, writes `frames` stereo frames (left, right) into `out`.
  void mix(float* out, int frames);
  // The limiter's gain now (1: the mix passes as it is).
  double limiter_gain() const { return gain_; }

 private:
  struct Voice {
    std::shared_ptr<const Clip> clip;
    double position = 0.0;  // in clip samples
    float volume = 1.0f, pitch = 1.0f;
    bool loop = false;
  };
  void limit(float* out, int frames);

  int rate_;
  double gain_ = 1.0;
  float master_ = 1.0f;
  bool paused_ = false;
  std::map<uint64_t, Voice> voices_;
};

class SdlAudio : public engine::AudioBackend {
 public:
  ~SdlAudio() override;
  // Opens the sound card; without one, sources still run (silently) and a warning says why.
  void open(bool with_device);
  void close();
  bool has_device() const { return device_ != 0; }

  void source_started(engine::AudioSource& s) override;
  void source_stopped(engine::AudioSource& s) override;
  engine::ClipInfo clip_info(std::string_view clip) override;

  // Each frame: volumes, pitches and loops from the sources; sources that went away stop.
  void sync();
  void set_focus_paused(bool paused) { focus_paused_ = paused; }
  // For tests: runs `fn` on the mixer with the device locked.
  template <typename F>
  void with_mixer(F fn) {
    lock();
    fn(mixer_);
    unlock();
  }

 private:
  std::shared_ptr<const Clip> clip(std::string_view name, const std::string& who);
  void lock();
  void unlock();
  static void callback(void* self, Uint8* stream, int length);

  SDL_AudioDeviceID device_ = 0;
  Mixer mixer_{44100};
  bool focus_paused_ = false;
  std::map<std::string, std::shared_ptr<const Clip>, std::less<>> clips_;
  // Sources that started while their clip was still on its way (Assets::on_its_way): they
  // start when it arrives, if they still play.
  std::set<uint64_t> waiting_;
  uint64_t arrivals_seen_ = 0;
};

}  // namespace desktop
