#include "core/LevelHud.h"

#include "core/PrefKeys.h"
#include "core/SceneCatalogue.h"
#include "core/StaticVariable.h"

namespace loadspot {

LevelSetup* LevelHud::setup() const { return LevelSetup::running_instance(mode().setup_type); }

void LevelHud::click() {
  if (!audio) return;
  if (auto* source = audio->get_component<engine::AudioSource>()) source->play();
}

int32_t LevelHud::read_level_index() const {
  const int32_t level = engine::runtime().prefs().get_int(mode().selected_level_key, 0);
  engine::log().info("Level No=" + std::to_string(level));
  return level;
}

void LevelHud::stop_car_controls() {
  if (LevelSetup* s = setup()) set_active(s->CarController.get(), false);
}

void LevelHud::RestartButton() {
  click();
  auto& rt = engine::runtime();
  if (engine::Scene* scene = rt.scenes().active()) rt.scenes().load_async(scene->build_index());
  if (LevelSetup* s = setup()) set_active(s->CarController.get(), true);
  rt.time().time_scale = 1.0f;
  StaticVariable::count = 0;
}

void LevelHud::HomeButton() {
  click();
  engine::runtime().scenes().load(SceneCatalogue::Main);
  StaticVariable::count = 0;
}

void LevelHud::NextLevelButton() {
  click();
  auto& rt = engine::runtime();
  const Mode& m = mode();
  engine::log().info("level no in function :" +
                     std::to_string(rt.prefs().get_int(m.selected_level_key, 0)));
  const int32_t current = rt.prefs().get_int(m.selected_level_key, 0);
  if (current >= m.levels || current < 0) return;
  engine::log().info("level no in if conditions :" + std::to_string(current));
  const int32_t next = current + 1;
  rt.prefs().set_int(m.selected_level_key, next);
  engine::log().info("Slected Level" + std::to_string(next));
  rt.time().time_scale = 1.0f;
  StaticVariable::count = 0;
  if (next < m.levels)
    rt.scenes().load(m.scene);
  else
    rt.scenes().load(SceneCatalogue::Main);
}

void LevelHud::SuccessPannel() {
  set_active(CompletePannel.get(), true);
  if (LevelSetup* s = setup()) set_active(s->level_object(level_index()), false);
}

void LevelHud::OnTimesUp() {
  StaticVariable::count = 0;
  set_active(FailPannel.get(), true);
  stop_car_controls();
  engine::runtime().time().time_scale = 0.0f;
}

void LevelHud::OnFail() {
  StaticVariable::count = 0;
  stop_car_controls();
  engine::runtime().time().time_scale = 0.0f;
  set_active(FailPannel.get(), true);
}

void LevelHud::TutorailStart() { set_active(Tutorial.get(), true); }

ENGINE_REGISTER_COMPONENT(LevelHud, t) {
  t.field("Pause", &LevelHud::Pause)
      .field("Reset", &LevelHud::Reset)
      .field("PausePannel", &LevelHud::PausePannel)
      .field("CompletePannel", &LevelHud::CompletePannel)
      .field("FailPannel", &LevelHud::FailPannel)
      .field("ParkingImage", &LevelHud::ParkingImage)
      .field("Timer", &LevelHud::Timer)
      .field("Messages", &LevelHud::Messages)
      .field("TutorialText", &LevelHud::TutorialText)
      .field("Tutorial", &LevelHud::Tutorial)
      .field("NumContainer", &LevelHud::NumContainer)
      .field("audio", &LevelHud::audio)
      .op("RestartButton", &LevelHud::RestartButton)
      .op("HomeButton", &LevelHud::HomeButton)
      .op("NextLevelButton", &LevelHud::NextLevelButton)
      .op("SuccessPannel", &LevelHud::SuccessPannel)
      .op("OnTimesUp", &LevelHud::OnTimesUp)
      .op("OnFail", &LevelHud::OnFail);
}

}  // namespace loadspot
