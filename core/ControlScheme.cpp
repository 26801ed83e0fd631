/*
 * Turns the stored steering word into a scheme and sets it on the DrivingControls of the same
 * object each time the component is enabled. A word it does not know falls back to the arrows and
 * is logged once per component.
 */
#include "core/ControlScheme.h"

#include "core/PrefKeys.h"

namespace loadspot {

const char* ControlScheme::word_of(vehicles::Steering s) {
  switch (s) {
    case vehicles::Steering::wheel: return "wheel";
    case vehicles::Steering::tilt: return "tilt";
    case vehicles::Steering::arrows: break;
  }
  return "arrows";
}

vehicles::Steering ControlScheme::stored() {
  const std::string w = engine::runtime().prefs().get_text(PrefKeys::SteeringScheme, "arrows");
  if (w == "wheel") return vehicles::Steering::wheel;
  if (w == "tilt") return vehicles::Steering::tilt;
  return vehicles::Steering::arrows;
}

void ControlScheme::on_enable() {
  auto* controls = object().get_component<vehicles::DrivingControls>();
  if (!controls) return;
  const vehicles::Steering s = stored();
  controls->set_steering(s);
  const std::string w = engine::runtime().prefs().get_text(PrefKeys::SteeringScheme, "arrows");
  // Turning the scheme back into its word shows whether the text was known: "boat" reads as
  // arrows, and "boat" differs from "arrows", so it warns. With nothing stored both are "arrows".
  if (!told_ && w != word_of(s)) {
    engine::log().warning(std::string("stored ") + PrefKeys::SteeringScheme + " \"" + w +
                          "\" is none of arrows, wheel, tilt: " + object().path() +
                          " steers with the arrows");
    told_ = true;
  }
}

ENGINE_REGISTER_COMPONENT(ControlScheme, t) { (void)t; }

}  // namespace loadspot
