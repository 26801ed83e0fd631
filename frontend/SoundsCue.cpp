/*
 * Passes a scene's music choice and button sounds on to the sound manager. The manager is looked
 * up afresh at each call and never kept, so the calls do nothing when there is none. Each frame
 * also brings the audio system's effects volume up to date and marks the listed players as
 * effects.
 */
#include "frontend/SoundsCue.h"

#include "core/PrefKeys.h"
#include "frontend/SoundsManager.h"

namespace loadspot {

void SoundsCue::on_start() {
  if (Music != "menu" && Music != "level" && !Music.empty()) {
    warn("unknown Music \"" + Music + "\" (menu, level or empty)");
    return;
  }
  SoundsManager* m = SoundsManager::Instance();
  if (!m) return;  // a scene played on its own, without the start-up scene's manager
  if (Music == "menu") m->Init();
  if (Music == "level") m->ToGamePlay();
}

void SoundsCue::on_frame() {
  SoundsManager* m = SoundsManager::Instance();
  engine::AudioSource* player = m ? m->SourceAudio_sounds.get() : nullptr;
  const float volume =
      player ? player->volume : engine::runtime().prefs().get_float(PrefKeys::SoundsVolume, 1.0f);
  // Set again every frame, so a volume changed on the manager's player reaches the scene's other
  // sounds without any notification.
  engine::runtime().audio().set_effects_volume(volume);
  for (const auto& e : Effects)
    if (engine::AudioSource* s = e.get()) s->effects = true;
}

void SoundsCue::PlayButtonSound() {
  if (SoundsManager* m = SoundsManager::Instance()) m->PlayButtonSound();
}

void SoundsCue::PlayNitroSound() {
  if (SoundsManager* m = SoundsManager::Instance()) m->PlayNitroSound();
}

void SoundsCue::StopNitroSound() {
  if (SoundsManager* m = SoundsManager::Instance()) m->StopNitroSound();
}

ENGINE_REGISTER_COMPONENT(SoundsCue, t) {
  t.field("Music", &SoundsCue::Music)
      .field("Effects", &SoundsCue::Effects)
      .op("PlayButtonSound", &SoundsCue::PlayButtonSound)
      .op("PlayNitroSound", &SoundsCue::PlayNitroSound)
      .op("StopNitroSound", &SoundsCue::StopNitroSound);
}

}  // namespace loadspot
