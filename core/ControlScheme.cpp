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
  if (w != "arrows") {
    static bool told = false;
    if (!told)
      engine::log().warning(std::string("stored ") + PrefKeys::SteeringScheme + " \"" + w +
                            "\" is none of arrows, wheel, tilt: steering with the arrows");
    told = true;
  }
  return vehicles::Steering::arrows;
}

void ControlScheme::on_enable() {
  if (auto* controls = object().get_component<vehicles::DrivingControls>()) {
    controls->set_steering(stored());
  }
}

ENGINE_REGISTER_COMPONENT(ControlScheme, t) { (void)t; }

}  // namespace loadspot
