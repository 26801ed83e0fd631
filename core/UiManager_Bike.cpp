#include "core/UiManager_Bike.h"

#include <algorithm>
#include <array>

#include "core/PrefKeys.h"
#include "core/SceneCatalogue.h"
#include "platform/vehicles/vehicles.h"

namespace loadspot {

const LevelHud::Mode& UiManager_Bike::mode() const {
  static const Mode m{PrefKeys::SelectedLevelIndexBike, BikeTransport.scene,
                      BikeTransport.levels, "GameController_Bike"};
  return m;
}

void UiManager_Bike::on_create() {
  instance = this;
  LevelIndexBike = read_level_index();
}

void UiManager_Bike::on_start() {
  siren();
  // The car levels of the mode drive under the simulator preset; the bike levels leave the
  // preset as it is.
  constexpr std::array<int32_t, 9> simulator{1, 3, 7, 10, 14, 16, 17, 18, 19};
  if (std::find(simulator.begin(), simulator.end(), LevelIndexBike) != simulator.end())
    vehicles::VehicleSettings::set_handling(vehicles::Handling::simulator);
}

void UiManager_Bike::siren() { set_active(policesiren.get(), LevelIndexBike < 5); }

engine::Object* UiManager_Bike::vehicle_view() const {
  if (cam && cam->active_in_scene()) {
    auto* camera = cam->get_component<vehicles::BikeCamera>();
    engine::Object* bike = camera ? camera->target() : nullptr;
    engine::Object* body = bike ? bike->child(0) : nullptr;
    return body ? body->child(LevelIndexBike <= 4 ? 3 : 2) : nullptr;
  }
  if (vexcam && vexcam->active_in_scene()) return followed_car_child(vexcam.get(), 7);
  return nullptr;
}

void UiManager_Bike::PauseButton() {
  set_active(vehicle_view(), false);
  click();
  engine::runtime().time().time_scale = 0.0f;
  set_active(PausePannel.get(), true);
}

void UiManager_Bike::ResumeButton() {
  set_active(vehicle_view(), true);
  click();
  engine::runtime().time().time_scale = 1.0f;
  set_active(PausePannel.get(), false);
}

void UiManager_Bike::ResetPosition() { reset_followed_car(vexcam.get()); }

void UiManager_Bike::OnFail() {
  LevelHud::OnFail();
  if (LevelSetup* s = setup()) set_active(s->level_object(LevelIndexBike), false);
}

ENGINE_REGISTER_COMPONENT(UiManager_Bike, t) {
  t.base<LevelHud>()
      .static_field("instance", &UiManager_Bike::instance)
      .field("LevelIndexBike", &UiManager_Bike::LevelIndexBike)
      .field("policesiren", &UiManager_Bike::policesiren)
      .field("cam", &UiManager_Bike::cam)
      .field("vexcam", &UiManager_Bike::vexcam)
      .field("audiosource", &UiManager_Bike::audiosource)
      .op("PauseButton", &UiManager_Bike::PauseButton)
      .op("ResumeButton", &UiManager_Bike::ResumeButton)
      .op("ResetPosition", &UiManager_Bike::ResetPosition)
      .op("siren", &UiManager_Bike::siren);
}

}  // namespace loadspot
