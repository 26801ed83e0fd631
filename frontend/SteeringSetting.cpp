/*
 * Shows the stored steering scheme in a caption and steps through the schemes in a circle. No copy
 * of the scheme is kept here: the caption and the step both read the store.
 */
#include "frontend/SteeringSetting.h"

#include <string>

#include "core/ControlScheme.h"
#include "core/PrefKeys.h"

namespace loadspot {

void SteeringSetting::show() {
  engine::Text* t = Caption.get();
  if (!t) return;
  const vehicles::Steering s = ControlScheme::stored();
  std::string caption = "STEERING: ";
  switch (s) {
    case vehicles::Steering::wheel: caption += "WHEEL"; break;
    case vehicles::Steering::tilt:
      caption += engine::input().tilt_available ? "TILT" : "TILT (NO SENSOR)";
      break;
    case vehicles::Steering::arrows: caption += "ARROWS"; break;
  }
  t->text = caption;
}

// Read again at each opening, so a scheme stored elsewhere in the meantime is shown.
void SteeringSetting::on_enable() { show(); }

void SteeringSetting::Toggle() {
  const vehicles::Steering now = ControlScheme::stored();
  // Arrows lead to wheel, wheel to tilt and tilt back to arrows; tilt is not skipped without a
  // sensor.
  const vehicles::Steering next = now == vehicles::Steering::arrows  ? vehicles::Steering::wheel
                                  : now == vehicles::Steering::wheel ? vehicles::Steering::tilt
                                                                     : vehicles::Steering::arrows;
  // Stored before show(), which reads the scheme back from the store.
  engine::runtime().prefs().set_text(PrefKeys::SteeringScheme, ControlScheme::word_of(next));
  show();
}

ENGINE_REGISTER_COMPONENT(SteeringSetting, t) {
  t.field("Caption", &SteeringSetting::Caption).op("Toggle", &SteeringSetting::Toggle);
}

}  // namespace loadspot
