#include "frontend/SoundsCue.h"

#include "frontend/SoundsManager.h"

namespace loadspot {

void SoundsCue::on_start() {
  if (Music != "menu" && Music != "level" && !Music.empty()) {
    engine::log().warning("SoundsCue " + object().path() + ": unknown Music \"" + Music +
                          "\" (menu, level or empty)");
    return;
  }
  SoundsManager* m = SoundsManager::Instance();
  if (!m) return;  // a scene played on its own, without the start-up scene's manager
  if (Music == "menu") m->Init();
  if (Music == "level") m->ToGamePlay();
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
      .op("PlayButtonSound", &SoundsCue::PlayButtonSound)
      .op("PlayNitroSound", &SoundsCue::PlayNitroSound)
      .op("StopNitroSound", &SoundsCue::StopNitroSound);
}

}  // namespace loadspot
