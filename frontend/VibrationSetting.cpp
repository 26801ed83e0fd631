/*
 * Flips the vibration setting and captions it, asking Haptics each time and keeping no copy.
 */
#include "frontend/VibrationSetting.h"

#include "core/Haptics.h"

namespace loadspot {

void VibrationSetting::show() {
  if (engine::Text* t = Caption.get()) t->text = Haptics::enabled() ? "VIBRATION: ON" : "VIBRATION: OFF";
}

void VibrationSetting::on_enable() { show(); }

void VibrationSetting::Toggle() {
  // Must come first: the buzz and the caption both go by the new value.
  Haptics::set_enabled(!Haptics::enabled());
  Haptics::buzz();  // felt only when it is on now
  show();
}

ENGINE_REGISTER_COMPONENT(VibrationSetting, t) {
  t.field("Caption", &VibrationSetting::Caption).op("Toggle", &VibrationSetting::Toggle);
}

}  // namespace loadspot
