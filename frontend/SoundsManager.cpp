/*
 * Plays music and effects through two separate players and lets scenes share one manager.
 * Instance() is the way in: it returns the remembered manager, or searches the active objects for
 * one and remembers it. Music is a random clip from a list, while an effect replaces whatever the
 * effects player holds. The volume settings live on the players themselves, and the effects volume
 * goes to the audio system as well.
 */
#include "frontend/SoundsManager.h"

#include "core/PrefKeys.h"

namespace loadspot {

engine::Handle<SoundsManager> SoundsManager::_instance;

namespace {

// Searches depth first in child order: an object's own manager comes before those below it, and an
// inactive object rules out its whole branch.
SoundsManager* first_active(const engine::Object& o) {
  if (!o.active_in_scene()) return nullptr;
  if (auto* m = o.get_component<SoundsManager>()) return m;
  for (const auto& child : o.children())
    if (SoundsManager* m = first_active(*child)) return m;
  return nullptr;
}

}  // namespace

SoundsManager* SoundsManager::Instance() {
  // An object waiting to be destroyed can still be reached through the handle, so it is checked
  // for here; otherwise callers would be given a manager that is about to vanish.
  if (SoundsManager* m = _instance.get(); m && !m->object().destroy_pending()) return m;
  _instance.reset();
  if (live_ == 0) return nullptr;
  for (engine::Object* root : engine::runtime().scenes().roots()) {
    if (root->destroy_pending()) continue;
    if (SoundsManager* m = first_active(*root)) {
      _instance = m;
      return m;
    }
  }
  return nullptr;
}

void SoundsManager::on_start() {
  engine::runtime().scenes().keep_across_loads(object());
  own_volumes();
}

// With the flag left on, a setting of 0.5 would be heard at 0.5 times 0.5, or 0.25.
void SoundsManager::own_volumes() {
  // The players' own volumes are the settings: the effects volume is not applied twice.
  if (engine::AudioSource* sounds = SourceAudio_sounds.get()) sounds->effects = false;
  // Music marked as an effect would also follow the effects volume.
  if (engine::AudioSource* music = SourceAudio_music.get()) music->effects = false;
}

namespace {

// A stored volume; one outside 0 to 1 (a damaged store) is said and held to the range.
float stored_volume(const char* key) {
  const float v = engine::runtime().prefs().get_float(key, 1.0f);
  // NaN fails this test as well, so it is reported like any other bad value; 1.5 is then held to 1
  // and -0.2 to 0.
  if (v >= 0.0f && v <= 1.0f) return v;
  const float held = v > 1.0f ? 1.0f : 0.0f;  // NaN: silent
  engine::log().warning(std::string("SoundsManager: the stored \"") + key + "\" " +
                        std::to_string(v) + " is not a volume from 0 to 1; playing at " +
                        std::to_string(held));
  return held;
}

}  // namespace

void SoundsManager::Init() {
  // The volumes are set before the music starts, so the clip does not begin at an old level.
  if (SoundsManager* m = Instance()) {
    m->SoundsVolume(stored_volume(PrefKeys::SoundsVolume));
    m->MusicVolume(stored_volume(PrefKeys::MusicVolume));
  }
  play_music(MainMenuBGs, "MainMenuBGs");
}

void SoundsManager::ToGamePlay() { play_music(InGameBGs, "InGameBGs"); }

void SoundsManager::ToMainMenu() { play_music(MainMenuBGs, "MainMenuBGs"); }

void SoundsManager::play_music(const std::vector<std::string>& clips, const char* list) {
  engine::AudioSource* music = SourceAudio_music.get();
  if (!music) {
    warn("SourceAudio_music is not set");
    return;
  }
  if (clips.empty()) {
    warn(std::string(list) + " has no clips");
    return;
  }
  const int n = static_cast<int>(clips.size());
  // The draw needs a list that is not empty, which the check above ensures; with three clips the
  // valid indices are 0, 1 and 2.
  music->clip = clips[static_cast<std::size_t>(engine::runtime().random().range(0, n))];
  music->play();
}

void SoundsManager::PlaySound(std::string clip) {
  engine::AudioSource* sounds = SourceAudio_sounds.get();
  if (!sounds) {
    warn("SourceAudio_sounds is not set");
    return;
  }
  // One clip at a time: a new effect cuts the one playing.
  sounds->clip = std::move(clip);
  sounds->play();
}

void SoundsManager::PlayButtonSound() { PlaySound(ButtonClip); }

void SoundsManager::PlayNitroSound() { PlaySound(NITRO); }

void SoundsManager::StopNitroSound() {
  engine::AudioSource* sounds = SourceAudio_sounds.get();
  // The player is shared with the other effects: if a button click has replaced the nitro clip,
  // stopping here would cut off the click.
  if (sounds && sounds->clip == NITRO) sounds->stop();
}

void SoundsManager::SoundsVolume(float volume) {
  // Instance() does not check that a manager has started, so a volume can arrive before on_start;
  // the flags are therefore cleared here too.
  own_volumes();
  if (engine::AudioSource* sounds = SourceAudio_sounds.get()) sounds->volume = volume;
  // Every other sound of the game is heard at this volume too.
  engine::runtime().audio().set_effects_volume(volume);
}

void SoundsManager::MusicVolume(float volume) {
  own_volumes();
  if (engine::AudioSource* music = SourceAudio_music.get()) music->volume = volume;
}

ENGINE_REGISTER_COMPONENT(SoundsManager, t) {
  t.static_field("_instance", &SoundsManager::_instance)
      .field("SourceAudio_sounds", &SoundsManager::SourceAudio_sounds)
      .field("SourceAudio_music", &SoundsManager::SourceAudio_music)
      .field("ButtonClip", &SoundsManager::ButtonClip)
      .field("NITRO", &SoundsManager::NITRO)
      .field("InGameBGs", &SoundsManager::InGameBGs)
      .field("MainMenuBGs", &SoundsManager::MainMenuBGs)
      .op("Init", &SoundsManager::Init)
      .op("ToGamePlay", &SoundsManager::ToGamePlay)
      .op("ToMainMenu", &SoundsManager::ToMainMenu)
      .op("PlaySound", &SoundsManager::PlaySound)
      .op("PlayButtonSound", &SoundsManager::PlayButtonSound)
      .op("PlayNitroSound", &SoundsManager::PlayNitroSound)
      .op("StopNitroSound", &SoundsManager::StopNitroSound)
      .op("SoundsVolume", &SoundsManager::SoundsVolume)
      .op("MusicVolume", &SoundsManager::MusicVolume);
}

}  // namespace loadspot
