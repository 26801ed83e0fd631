#pragma once
// The settings panel: a music and an effects volume slider. Opening the panel shows the stored
// volumes (1.0 when none are stored); dragging a slider stores its volume ("MusicVolume",
// "SoundsVolume") and applies it at once through the sound manager in use.

#include "platform/engine/engine.h"

namespace loadspot {

class VolumeSettings : public engine::Component {
  ENGINE_COMPONENT(VolumeSettings)
 public:
  engine::Handle<engine::Slider> MusicSlider;
  engine::Handle<engine::Slider> SoundsSlider;
  // Where each volume shows in per cent ("30%"), if anywhere.
  engine::Handle<engine::Text> MusicValue;
  engine::Handle<engine::Text> SoundsValue;

  void on_enable() override;

  // Bound to the sliders' value changes; volumes from 0 to 1.
  void SetMusicVolume(float volume);
  void SetSoundsVolume(float volume);

 private:
  void show(const engine::Handle<engine::Slider>& slider, const engine::Handle<engine::Text>& value,
            float volume);
};

}  // namespace loadspot
