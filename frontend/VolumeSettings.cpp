/*
 * Keeps each volume in step in three places: the preference store, the sound manager's player, and
 * the slider with its text. on_enable only reads the store into the display, while a setter holds
 * the value to the range, then stores, applies and shows it. Music and effects take the same path
 * with their own keys and widgets.
 */
#include "frontend/VolumeSettings.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/PrefKeys.h"
#include "frontend/SoundsManager.h"

namespace loadspot {

namespace {
float volume_in_range(float v) { return v >= 0.0f ? std::min(v, 1.0f) : 0.0f; }  // NaN: 0
}  // namespace

void VolumeSettings::show(const engine::Handle<engine::Slider>& slider,
                          const engine::Handle<engine::Text>& value, float volume) {
  // The setters are bound to the slider's change, so a notifying update here would call them again
  // from within themselves.
  if (engine::Slider* s = slider.get()) s->set_value_without_notify(volume);
  // Rounded to the nearest per cent: 0.296 shows as "30%", where a plain cast would give 29.
  if (engine::Text* t = value.get())
    t->text = std::to_string(static_cast<int>(std::lround(volume * 100.0f))) + "%";
}

void VolumeSettings::on_enable() {
  engine::Preferences& prefs = engine::runtime().prefs();
  show(MusicSlider, MusicValue, volume_in_range(prefs.get_float(PrefKeys::MusicVolume, 1.0f)));
  show(SoundsSlider, SoundsValue, volume_in_range(prefs.get_float(PrefKeys::SoundsVolume, 1.0f)));
}

void VolumeSettings::SetMusicVolume(float volume) {
  volume = volume_in_range(volume);
  // Stored before the manager is looked up, so the choice is kept even when there is none and a
  // later Init can apply it.
  engine::runtime().prefs().set_float(PrefKeys::MusicVolume, volume);
  if (SoundsManager* m = SoundsManager::Instance()) m->MusicVolume(volume);
  show(MusicSlider, MusicValue, volume);
}

void VolumeSettings::SetSoundsVolume(float volume) {
  volume = volume_in_range(volume);
  engine::runtime().prefs().set_float(PrefKeys::SoundsVolume, volume);
  // SoundsCue copies the effects player's volume on each frame, so this call reaches the scene's
  // own effect players as well.
  if (SoundsManager* m = SoundsManager::Instance()) m->SoundsVolume(volume);
  show(SoundsSlider, SoundsValue, volume);
}

ENGINE_REGISTER_COMPONENT(VolumeSettings, t) {
  t.field("MusicSlider", &VolumeSettings::MusicSlider)
      .field("SoundsSlider", &VolumeSettings::SoundsSlider)
      .field("MusicValue", &VolumeSettings::MusicValue)
      .field("SoundsValue", &VolumeSettings::SoundsValue)
      .op("SetMusicVolume", &VolumeSettings::SetMusicVolume)
      .op("SetSoundsVolume", &VolumeSettings::SetSoundsVolume);
}

}  // namespace loadspot
