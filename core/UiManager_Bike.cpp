/*
 * Adapts the shared level flow to a mode whose levels use either a bike or a car. The level's
 * rules decide whether the siren object is on and which handling preset applies, and whichever
 * camera object is active decides which vehicle's sound object is handed to the base class. The
 * siren choice and the sound choice both go through police_level, so they agree.
 */
#include "core/UiManager_Bike.h"

#include "core/VehicleParts.h"

namespace loadspot {

void UiManager_Bike::on_create() {
  instance = this;
  LevelHud::on_create();
}

void UiManager_Bike::on_start() {
  siren();
  // The car levels of the mode drive under the simulator preset; the bike levels leave the
  // preset as it is.
  if (const std::optional<LevelSetup::LevelRules> rules = level_rules())
    set_handling(rules->handling);
}

bool UiManager_Bike::police_level() const {
  const std::optional<LevelSetup::LevelRules> rules = level_rules();
  // A level's rules win over its number: without rules, level -1 counts as a police level and
  // level 3 does not.
  return rules ? rules->police : level < 0;
}

void UiManager_Bike::siren() { set_active(policesiren, police_level()); }

engine::Object* UiManager_Bike::vehicle_view() const {
  // The bike camera is asked first, and while it is active the chase camera is not consulted, even
  // if no bike or part is found.
  if (cam && cam->active_in_scene()) {
    auto* camera = cam->get_component<vehicles::BikeCamera>();
    engine::Object* bike = camera ? camera->target() : nullptr;
    // By position on a bike without its parts: the siren child 3, the engine child 2 of child 0.
    return police_level() ? VehicleParts::part_of(bike, &VehicleParts::siren, {0, 3})
                          : VehicleParts::part_of(bike, &VehicleParts::engine_sound, {0, 2});
  }
  if (vexcam && vexcam->active_in_scene()) {
    vehicles::CarDriver* car = followed_car(vexcam.get());
    return car ? VehicleParts::engine_sound_of(&car->object()) : nullptr;
  }
  return nullptr;
}

void UiManager_Bike::on_won() {
  show_time_result(level_seconds(), ResultTimeText.get(), ResultBestText.get());
}

// The shared failure flow runs first, while the level object is still in its earlier state; only
// then is that object switched off. Without a level setup that last step is skipped.
void UiManager_Bike::OnFail() {
  LevelHud::OnFail();
  if (LevelSetup* s = setup()) set_active(s->level_object(level), false);
}

ENGINE_REGISTER_COMPONENT(UiManager_Bike, t) {
  t.base<LevelHud>()
      .static_field("instance", &UiManager_Bike::instance)
      .field("LevelIndexBike", &UiManager_Bike::level)
      .field("policesiren", &UiManager_Bike::policesiren)
      .field("vexcam", &UiManager_Bike::vexcam)
      .field("audiosource", &UiManager_Bike::audiosource)
      .field("ResultTimeText", &UiManager_Bike::ResultTimeText)
      .field("ResultBestText", &UiManager_Bike::ResultBestText)
      .op("siren", &UiManager_Bike::siren);
}

}  // namespace loadspot
