/*
 * Carries a level from play to pause, win or loss and on to the next scene. The pause and resume
 * buttons, the countdown and the code that ends a level all go through enter(), which sets the
 * clock, controls and panels together. Restart, home and next level load a scene instead, and
 * clear StaticVariable::count themselves because it is shared across scenes. on_create puts the
 * HUD in the per-mode table where running() finds it.
 */
#include "core/LevelHud.h"

#include "core/Haptics.h"
#include "core/LevelRecord.h"
#include "core/SceneCatalogue.h"
#include "core/StaticVariable.h"

namespace loadspot {

void LevelHud::on_create() {
  // The zero point for level_seconds().
  created_at_ = engine::runtime().time().game_time;
  level = engine::runtime().prefs().get_int(mode().selected_level_key, 0);
  engine::log().info(mode().level_read_log + std::to_string(level));
  running_[mode_slot(mode())] = this;
}

void LevelHud::on_application_pause(bool paused) {
  // Only a level in play may pause here: a won or lost one would otherwise get the pause panel on
  // top and lose its phase.
  if (!paused || phase_ != Phase::playing) return;
  set_active(vehicle_view(), false);  // as the pause button does, without its click
  enter(Phase::paused);
}

void LevelHud::enter(Phase next) {
  engine::Time& time = engine::runtime().time();
  phase_ = next;
  switch (next) {
    case Phase::playing:
      time.time_scale = 1.0f;
      set_active(PausePannel, false);
      // Modes whose pause leaves the controls alone must not have them switched on here either.
      if (pause_takes_controls()) set_controls(true);
      break;
    case Phase::paused:
      time.time_scale = 0.0f;
      set_active(PausePannel, true);
      if (pause_takes_controls()) set_controls(false);
      break;
    case Phase::won:
      Haptics::buzz();
      time.time_scale = 0.0f;
      set_active(CompletePannel, true);
      // Hides the running level's layout only; without a set-up there is nothing to hide.
      if (LevelSetup* s = setup()) set_active(s->level_object(level), false);
      // Runs last, so the mode's hook finds the completion panel already up and the clock stopped.
      on_won();
      break;
    case Phase::lost:
      // A win leaves the count as it is; the restart, home and next-level buttons clear it later.
      StaticVariable::count = 0;
      set_controls(false);
      time.time_scale = 0.0f;
      set_active(FailPannel, true);
      break;
  }
}

float LevelHud::level_seconds() const {
  return static_cast<float>(engine::runtime().time().game_time - created_at_);
}

void LevelHud::show_time_result(float seconds, engine::Text* taken, engine::Text* best) const {
  std::optional<float> before;
  const float kept = LevelRecord::record_time(mode(), level, seconds, &before);
  if (taken) taken->text = LevelRecord::clock_text(seconds);
  if (best) {
    best->text = LevelRecord::clock_text(kept);
    // With no earlier time the text gets "FIRST WIN!"; with 50 seconds before and 42 kept it gets
    // "NEW BEST!"; an equal or slower run shows just the kept time.
    if (!before || kept < *before) best->text += before ? "  NEW BEST!" : "  FIRST WIN!";
  }
}

engine::Image* LevelHud::gauge() const {
  engine::Object* holder = ParkingImage.get();
  if (!holder) return nullptr;
  // The object itself goes first, so an image on the holder wins over those in its children.
  if (auto* image = holder->get_component<engine::Image>()) return image;
  return holder->get_component_in_children<engine::Image>(true);
}

void LevelHud::click() {
  if (engine::Object* o = audio.get())
    if (auto* source = o->get_component<engine::AudioSource>()) source->play();
}

void LevelHud::set_handling(HandlingPreset preset) {
  switch (preset) {
    case HandlingPreset::fun:
      vehicles::VehicleSettings::set_handling(vehicles::Handling::fun);
      break;
    case HandlingPreset::simulator:
      vehicles::VehicleSettings::set_handling(vehicles::Handling::simulator);
      break;
    // These two set nothing here, so whatever handling was set before stays in force.
    case HandlingPreset::kept:
    case HandlingPreset::per_level:
      break;
  }
}

std::optional<LevelSetup::LevelRules> LevelHud::level_rules() const {
  if (const LevelSetup* s = setup()) return s->level_rules(level);
  return std::nullopt;
}

void LevelHud::set_controls(bool on) {
  if (LevelSetup* s = setup()) set_active(s->CarController, on);
}

vehicles::CarDriver* LevelHud::followed_car(engine::Object* camera_object) {
  if (!camera_object) return nullptr;
  auto* chase = camera_object->get_component<vehicles::ChaseCamera>();
  if (!chase) chase = camera_object->get_component_in_children<vehicles::ChaseCamera>(true);
  return chase ? chase->followed() : nullptr;
}

void LevelHud::PauseButton() {
  set_active(vehicle_view(), false);
  click();
  enter(Phase::paused);
}

void LevelHud::ResumeButton() {
  set_active(vehicle_view(), true);
  click();
  enter(Phase::playing);
}

void LevelHud::RestartButton() {
  click();
  engine::Runtime& rt = engine::runtime();
  // The level keeps running until the reloaded scene replaces it.
  if (engine::Scene* active = rt.scenes().active()) rt.scenes().load_async(active->build_index());
  // Set directly and not through enter(Phase::playing), which would hide the pause panel and
  // change phase_. So phase() still says lost after a restart from the failure panel, until the
  // new scene takes over.
  set_controls(true);
  rt.time().time_scale = 1.0f;
  StaticVariable::count = 0;
}

void LevelHud::HomeButton() {
  click();
  // "Main" sets the time scale back to 1 itself.
  engine::runtime().scenes().load(SceneCatalogue::Main);
  StaticVariable::count = 0;
}

void LevelHud::NextLevelButton() {
  click();
  engine::Runtime& rt = engine::runtime();
  const ModeInfo& m = mode();
  // Works from the stored index, not from the level field, and ignores the press if that index is
  // outside the mode's levels.
  const int32_t current = rt.prefs().get_int(m.selected_level_key, 0);
  engine::log().info("level no in function :" + std::to_string(current));
  if (current >= m.levels || current < 0) return;
  engine::log().info("level no in if conditions :" + std::to_string(current));
  const int32_t next = current + 1;
  // Must be stored before the load, because the next scene's HUD reads its level from this key in
  // on_create.
  rt.prefs().set_int(m.selected_level_key, next);
  engine::log().info(m.next_level_log + std::to_string(next));
  rt.time().time_scale = 1.0f;
  StaticVariable::count = 0;
  // With 10 levels, index 3 stores 4 and reloads the mode's scene; index 9 stores 10, which is no
  // level, and goes to "Main".
  rt.scenes().load(next < m.levels ? m.scene : SceneCatalogue::Main);
}

void LevelHud::ResetPosition() {
  // Nothing to do while the camera follows no car.
  if (vehicles::CarDriver* car = followed_car(chase_camera_object())) car->upright_reset();
}

void LevelHud::SuccessPannel() { enter(Phase::won); }

void LevelHud::lost_because(const std::string& why) {
  engine::Object* o = FailReason.get();
  // The reason is optional: a HUD without the text still loses the level, just without saying why.
  if (!o) return;
  if (auto* t = o->get_component<engine::Text>()) t->text = why;
}

void LevelHud::OnTimesUp() {
  // Written before enter() shows the failure panel, so the panel never appears with an older
  // reason.
  lost_because(reason_time_up);
  enter(Phase::lost);
}

// Sets no reason itself; the caller gives one through lost_because first. Virtual, so a mode can
// add its own handling.
void LevelHud::OnFail() { enter(Phase::lost); }

void LevelHud::TutorailStart() { set_active(Tutorial, true); }

ENGINE_REGISTER_COMPONENT(LevelHud, t) {
  t.field("Pause", &LevelHud::Pause)
      .field("Reset", &LevelHud::Reset)
      .field("PausePannel", &LevelHud::PausePannel)
      .field("CompletePannel", &LevelHud::CompletePannel)
      .field("FailPannel", &LevelHud::FailPannel)
      .field("FailReason", &LevelHud::FailReason)
      .field("ParkingImage", &LevelHud::ParkingImage)
      .field("Timer", &LevelHud::Timer)
      .field("cam", &LevelHud::cam)
      .field("audio", &LevelHud::audio)
      .field("Messages", &LevelHud::Messages)
      .field("TutorialText", &LevelHud::TutorialText)
      .field("Tutorial", &LevelHud::Tutorial)
      .field("NumContainer", &LevelHud::NumContainer)
      .op("PauseButton", &LevelHud::PauseButton)
      .op("ResumeButton", &LevelHud::ResumeButton)
      .op("RestartButton", &LevelHud::RestartButton)
      .op("HomeButton", &LevelHud::HomeButton)
      .op("NextLevelButton", &LevelHud::NextLevelButton)
      .op("ResetPosition", &LevelHud::ResetPosition)
      .op("SuccessPannel", &LevelHud::SuccessPannel)
      .op("OnTimesUp", &LevelHud::OnTimesUp)
      .op("OnFail", &LevelHud::OnFail)
      .op("TutorailStart", &LevelHud::TutorailStart);
}

}  // namespace loadspot
