/*
 * Cycles the driving view and keeps the choice in the preferences. NextView stores and captions
 * the new choice, but on_frame is what hands it to the class-wide VehicleSettings, frame by frame,
 * unless the HUD's phase or the start hold calls for the chase view.
 */
#include "core/CameraSwitch.h"

#include "core/PrefKeys.h"

namespace loadspot {

vehicles::View CameraSwitch::stored() {
  switch (engine::runtime().prefs().get_int(PrefKeys::CameraView, 0)) {
    case 1: return vehicles::View::top;
    case 2: return vehicles::View::inside;
    default: return vehicles::View::chase;
  }
}

const char* CameraSwitch::name_of(vehicles::View v) {
  switch (v) {
    case vehicles::View::top: return "TOP";
    case vehicles::View::inside: return "SEAT";
    case vehicles::View::chase: break;
  }
  return "CHASE";
}

void CameraSwitch::show() {
  if (engine::Text* t = Caption.get()) t->text = std::string("VIEW\n") + name_of(chosen_);
}

void CameraSwitch::on_start() {
  chosen_ = stored();
  started_at_ = engine::runtime().time().game_time;
  show();
}

void CameraSwitch::NextView() {
  // Wraps from 2 back to 0. The number is also what stored() reads, so the enum's values must stay
  // chase 0, top 1, inside 2.
  const int32_t next = (static_cast<int32_t>(chosen_) + 1) % 3;
  chosen_ = static_cast<vehicles::View>(next);
  engine::runtime().prefs().set_int(PrefKeys::CameraView, next);
  engine::log().info("camera view: " + std::string(name_of(chosen_)));
  show();
}

void CameraSwitch::on_frame() {
  const LevelHud* h = hud.get();
  // Paused counts too, so the view does not jump while the pause panel is up; without a HUD the
  // chase view stays.
  const bool playing = h && (h->phase() == LevelHud::Phase::playing ||
                             h->phase() == LevelHud::Phase::paused);
  const bool past_start = engine::runtime().time().game_time - started_at_ >= start_hold;
  vehicles::VehicleSettings::set_view(playing && past_start ? chosen_ : vehicles::View::chase);
}

// The setting is class-wide and would otherwise keep the last view after this component stops.
void CameraSwitch::on_disable() { vehicles::VehicleSettings::set_view(vehicles::View::chase); }

ENGINE_REGISTER_COMPONENT(CameraSwitch, t) {
  t.field("hud", &CameraSwitch::hud)
      .field("Caption", &CameraSwitch::Caption)
      .field("start_hold", &CameraSwitch::start_hold)
      .op("NextView", &CameraSwitch::NextView);
}

}  // namespace loadspot
