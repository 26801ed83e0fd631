#include "core/ParkingHud.h"

#include <string>

#include "core/PrefKeys.h"
#include "core/SceneCatalogue.h"
#include "core/StaticVariable.h"
#include "platform/vehicles/vehicles.h"

namespace loadspot {

void ParkingHud::set_active(const engine::ObjectRef& o, bool active) {
  if (engine::Object* obj = o.get()) obj->set_active(active);
}

void ParkingHud::on_create() {
  const int32_t level = engine::runtime().prefs().get_int(mode().selected_level_key, 0);
  set_level_index(level);
  engine::log().info("Level No Parking=" + std::to_string(level));
}

LevelSetup* ParkingHud::setup() const { return LevelSetup::running_instance(mode().setup_type); }

engine::Image* ParkingHud::gauge() const {
  engine::Object* holder = ParkingImage.get();
  if (!holder) return nullptr;
  if (auto* image = holder->get_component<engine::Image>()) return image;
  return holder->get_component_in_children<engine::Image>(true);
}

void ParkingHud::click() {
  if (engine::Object* o = audio.get())
    if (auto* source = o->get_component<engine::AudioSource>()) source->play();
}

void ParkingHud::set_controls(bool on) {
  if (LevelSetup* s = setup()) set_active(s->CarController, on);
}

void ParkingHud::PauseButton() {
  click();
  engine::runtime().time().time_scale = 0.0f;
  set_active(PausePannel, true);
  set_controls(false);
}

void ParkingHud::ResumeButton() {
  click();
  engine::runtime().time().time_scale = 1.0f;
  set_active(PausePannel, false);
  set_controls(true);
}

void ParkingHud::RestartButton() {
  click();
  engine::Runtime& rt = engine::runtime();
  // The level keeps running until the reloaded scene replaces it.
  if (engine::Scene* active = rt.scenes().active()) rt.scenes().load_async(active->build_index());
  set_controls(true);
  rt.time().time_scale = 1.0f;
  StaticVariable::count = 0;
}

void ParkingHud::HomeButton() {
  click();
  // "Main" sets the time scale back to 1 itself.
  engine::runtime().scenes().load(SceneCatalogue::Main);
  StaticVariable::count = 0;
}

void ParkingHud::NextLevelButton() {
  click();
  engine::Runtime& rt = engine::runtime();
  const Mode& m = mode();
  const int32_t current = rt.prefs().get_int(m.selected_level_key, 0);
  engine::log().info("level no in function :" + std::to_string(current));
  if (current >= m.levels || current < 0) return;
  engine::log().info("level no in if conditions :" + std::to_string(current));
  const int32_t next = current + 1;
  rt.prefs().set_int(m.selected_level_key, next);
  engine::log().info("Selected Level Parking" + std::to_string(next));
  rt.time().time_scale = 1.0f;
  StaticVariable::count = 0;
  rt.scenes().load(next < m.levels ? m.scene : SceneCatalogue::Main);
}

void ParkingHud::SuccessPannel() {
  set_active(CompletePannel, true);
  if (LevelSetup* s = setup())
    if (engine::Object* layout = s->level_object(level_index())) layout->set_active(false);
}

void ParkingHud::OnTimesUp() {
  StaticVariable::count = 0;
  set_active(FailPannel, true);
  set_controls(false);
  engine::runtime().time().time_scale = 0.0f;
}

void ParkingHud::OnFail() {
  StaticVariable::count = 0;
  set_controls(false);
  engine::runtime().time().time_scale = 0.0f;
  set_active(FailPannel, true);
}

void ParkingHud::ResetPosition() {
  engine::Object* holder = cam.get();
  if (!holder) return;
  auto* chase = holder->get_component<vehicles::ChaseCamera>();
  if (!chase) chase = holder->get_component_in_children<vehicles::ChaseCamera>(true);
  if (!chase) return;
  // Nothing to do while the camera follows no car.
  if (vehicles::CarDriver* car = chase->followed()) car->upright_reset();
}

ENGINE_REGISTER_COMPONENT(ParkingHud, t) {
  t.field("Pause", &ParkingHud::Pause)
      .field("Reset", &ParkingHud::Reset)
      .field("PausePannel", &ParkingHud::PausePannel)
      .field("CompletePannel", &ParkingHud::CompletePannel)
      .field("FailPannel", &ParkingHud::FailPannel)
      .field("ParkingImage", &ParkingHud::ParkingImage)
      .field("Timer", &ParkingHud::Timer)
      .field("cam", &ParkingHud::cam)
      .field("audio", &ParkingHud::audio)
      .op("PauseButton", &ParkingHud::PauseButton)
      .op("ResumeButton", &ParkingHud::ResumeButton)
      .op("RestartButton", &ParkingHud::RestartButton)
      .op("HomeButton", &ParkingHud::HomeButton)
      .op("NextLevelButton", &ParkingHud::NextLevelButton)
      .op("ResetPosition", &ParkingHud::ResetPosition)
      .op("SuccessPannel", &ParkingHud::SuccessPannel)
      .op("OnFail", &ParkingHud::OnFail)
      .op("OnTimesUp", &ParkingHud::OnTimesUp);
}

}  // namespace loadspot
