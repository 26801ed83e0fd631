#pragma once
// The sound manager's hand in a scene. The manager lives on across scene loads, so a scene's
// buttons cannot name it in their bindings; they call this cue, which passes the call on to the
// manager in use. When its scene starts it puts on the scene's music: "menu" (the stored volumes
// and a menu clip, SoundsManager::Init), "level" (a level clip) or "" (the music goes on).
// Every sound of the scene is heard at the effects volume (engine::AudioSystem::effects_volume),
// which the cue keeps at the manager's, or at the stored one when there is no manager. `Effects`
// names the scene's own effect players (click sounds, sirens); they stay effects.

#include <string>
#include <vector>

#include "platform/engine/engine.h"

namespace loadspot {

class SoundsCue : public engine::Component {
  ENGINE_COMPONENT(SoundsCue)
 public:
  std::string Music;  // "menu", "level" or ""
  std::vector<engine::Handle<engine::AudioSource>> Effects;

  void on_start() override;
  void on_frame() override;

  void PlayButtonSound();
  void PlayNitroSound();
  void StopNitroSound();
};

}  // namespace loadspot
