#pragma once
// Audio: sources with a clip and volume, the effects volume, the master volume and the global
// pause. The engine keeps the playing state (headless runs read it back); an output backend
// mixes the sound. Every source is heard at the effects volume (the player's setting) unless it
// says otherwise (`effects` false: a player whose own volume is the setting, such as the music).

#include <istream>
#include <map>
#include <string>
#include <string_view>

#include "platform/engine/component.h"

namespace engine {

class AudioSource;

// Sound clips by name ("click" is assets/sounds/click.wav): length known once decoded.
struct ClipInfo {
  double seconds = 0.0;  // 0: unknown (not found): then it plays until stopped
  bool found = false;
  bool later = false;  // not there yet but on its way: asked for again, not remembered
};

// Clips the game plays: from a millisecond to ten minutes. A file outside is not played.
inline constexpr double min_clip_seconds = 0.001;
inline constexpr double max_clip_seconds = 600.0;

// The length of a PCM WAV file from its header (its "fmt " byte rate and "data" size); not
// found when the header is not one or the length is outside the clips the game plays.
ClipInfo read_wav_info(std::istream& in);

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  virtual void source_started(AudioSource& s) { (void)s; }
  virtual void source_stopped(AudioSource& s) { (void)s; }
  // Where in the clip the source is, in seconds (a real device tells; headless counts time).
  virtual ClipInfo clip_info(std::string_view clip);
};

class AudioSystem {
 public:
  float master_volume() const { return master_volume_; }
  void set_master_volume(float v);
  // What every effect source is heard at (0 to 1; 1 at start).
  float effects_volume() const { return effects_volume_; }
  void set_effects_volume(float v);
  bool paused() const { return paused_; }
  void set_paused(bool p) { paused_ = p; }
  void set_backend(AudioBackend* b) { backend_ = b; }
  AudioBackend& backend();
  ClipInfo clip(std::string_view name);
  void reset();

 private:
  float master_volume_ = 1.0f;
  float effects_volume_ = 1.0f;
  bool paused_ = false;
  AudioBackend* backend_ = nullptr;
  AudioBackend fallback_;
  std::map<std::string, ClipInfo, std::less<>> clips_;
};

class AudioSource : public Component {
  ENGINE_COMPONENT(AudioSource)
 public:
  // The fastest playback: a scene or script asking more gets this.
  static constexpr float max_pitch = 3.0f;

  std::string clip;
  float volume = 1.0f;
  float pitch = 1.0f;  // playback rate, used held between 0 and max_pitch
  bool loop = false;
  bool play_on_awake = false;
  bool mute = false;
  // Heard at the effects volume (false: its own volume is all, as the music player's is).
  bool effects = true;

  void play();
  void stop();
  void pause_source();
  bool is_playing() const { return playing_; }
  // Seconds into the clip.
  double time() const { return position_; }
  // The volume it is heard at before the master volume: 0 when muted, else its own volume (held
  // to 0 or more; 0 for NaN), times the effects volume for an effect.
  float heard_volume() const;

  // The rate a pitch plays at: held between 0 and max_pitch, 0 for NaN.
  static float playback_rate(float pitch);

  void on_enable() override;
  void on_disable() override;
  void on_frame() override;

 private:
  bool playing_ = false;
  double position_ = 0.0;
};

}  // namespace engine
