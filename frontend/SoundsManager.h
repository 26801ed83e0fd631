#pragma once
// The game's music and sound effects: a music player with a random clip of the menu or level
// list, an effects player for the button click and the nitro, and the volumes of both from the
// preference store ("MusicVolume", "SoundsVolume", 1.0 when absent). The manager only reads the
// stored volumes; the settings panel writes them. Once started, its object survives scene loads.
// The effects volume is also the sound system's (engine::AudioSystem::effects_volume), which
// every other sound of the game is heard at: the vehicles' engines, sirens, clicks, coins.

#include <string>
#include <vector>

#include "platform/engine/engine.h"

namespace loadspot {

class SoundsManager : public engine::Component {
  ENGINE_COMPONENT(SoundsManager)
 public:
  // The manager in use: the first one looked up stays until its object is destroyed.
  static engine::Handle<SoundsManager> _instance;

  engine::Handle<engine::AudioSource> SourceAudio_sounds;
  engine::Handle<engine::AudioSource> SourceAudio_music;
  std::string ButtonClip;
  std::string NITRO;
  std::vector<std::string> InGameBGs;
  std::vector<std::string> MainMenuBGs;

  // The manager in use; when there is none (or its object is gone), the first active manager of
  // the loaded objects becomes it. nullptr when there is no manager at all.
  static SoundsManager* Instance();

  SoundsManager() { ++live_; }
  ~SoundsManager() override { --live_; }
  SoundsManager(const SoundsManager&) = delete;
  SoundsManager& operator=(const SoundsManager&) = delete;

  void on_start() override;

  // Volumes from the store on the manager in use, then menu music on this one.
  void Init();
  void ToGamePlay();
  void ToMainMenu();
  void PlaySound(std::string clip);
  void PlayButtonSound();
  void PlayNitroSound();
  void StopNitroSound();
  // Set a player's volume at once; neither is stored.
  void SoundsVolume(float volume);
  void MusicVolume(float volume);

 private:
  void own_volumes();
  void play_music(const std::vector<std::string>& clips, const char* list);

  // Managers that exist: with none, there is nothing to look for (a level scene played on its
  // own asks every frame, and the look-up walks every object of the scene).
  static inline int live_ = 0;
};

}  // namespace loadspot
