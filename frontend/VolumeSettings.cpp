#include "frontend/VolumeSettings.h"

#include <algorithm>

#include "core/PrefKeys.h"
#include "frontend/SoundsManager.h"

namespace loadspot {

namespace {
float volume_in_range(float v) { return v >= 0.0f ? std::min(v, 1.0f) : 0.0f; }  // NaN: 0
}  // namespace

void VolumeSettings::on_enable() {
  engine::Preferences& prefs = engine::runtime().prefs();
  if (engine::Slider* s = MusicSlider.get())
    s->set_value_without_notify(prefs.get_float(PrefKeys::MusicVolume, 1.0f));
  if (engine::Slider* s = SoundsSlider.get())
    s->set_value_without_notify(prefs.get_float(PrefKeys::SoundsVolume, 1.0f));
}

void VolumeSettings::SetMusicVolume(float volume) {
  volume = volume_in_range(volume);
  engine::runtime().prefs().set_float(PrefKeys::MusicVolume, volume);
  if (SoundsManager* m = SoundsManager::Instance()) m->MusicVolume(volume);
}

void VolumeSettings::SetSoundsVolume(float volume) {
  volume = volume_in_range(volume);
  engine::runtime().prefs().set_float(PrefKeys::SoundsVolume, volume);
  if (SoundsManager* m = SoundsManager::Instance()) m->SoundsVolume(volume);
}

ENGINE_REGISTER_COMPONENT(VolumeSettings, t) {
  t.field("MusicSlider", &VolumeSettings::MusicSlider)
      .field("SoundsSlider", &VolumeSettings::SoundsSlider)
      .op("SetMusicVolume", &VolumeSettings::SetMusicVolume)
      .op("SetSoundsVolume", &VolumeSettings::SetSoundsVolume);
}

}  // namespace loadspot
