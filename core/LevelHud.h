#pragma once
// The HUD controller of a mode scene: the level flow that all four modes share. It owns the
// level index of the running level (read from the mode's selected-level key when the scene
// loads), and serves the HUD's buttons: pause, resume, restart, home, next level, the upright
// reset, and the success and failure panels.
//
// A level is in one of four phases, and enter() alone decides what each phase means for the
// game clock, the driving controls and the panels:
//   playing  time scale 1, the controls back (if pausing took them), the pause panel hidden
//   paused   time scale 0, the pause panel shown, the controls off (where pausing takes them)
//   won      time scale 0, the completion panel shown in place of the level's layout
//   lost     time scale 0, the controls off, the failure panel shown, the delivered count cleared
// A restart leaves the panels as they are while the level runs on (clock at 1, controls on)
// until the reloaded scene replaces it.
//
// The mode classes (UiManager, UiManager_Bike, and ParkingHud under the two parking names) add
// their own fields and say what really differs through a few hooks.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/LevelSetup.h"
#include "core/ModeComponent.h"
#include "platform/engine/engine.h"
#include "platform/vehicles/vehicles.h"

namespace loadspot {

class LevelHud : public ModeComponent {
  ENGINE_COMPONENT(LevelHud)
 public:
  enum class Phase { playing, paused, won, lost };

  engine::ObjectRef Pause;
  engine::ObjectRef Reset;
  engine::ObjectRef PausePannel;
  engine::ObjectRef CompletePannel;
  engine::ObjectRef FailPannel;
  // A text on the failure panel that says why the level was lost.
  engine::ObjectRef FailReason;
  // Holds the gauge (a fill image) that the loading points and the bay fill.
  engine::ObjectRef ParkingImage;
  // The countdown's display.
  engine::ObjectRef Timer;
  // The camera the HUD works with (the chase camera; in bike transport the bike camera).
  engine::ObjectRef cam;
  // Its sound source is the click.
  engine::ObjectRef audio;
  // The level tutorial of the transport HUDs.
  std::vector<std::string> Messages;
  engine::ObjectRef TutorialText;
  engine::ObjectRef Tutorial;
  int32_t NumContainer = 0;

  // The running level (each mode registers it under its own field name: LevelIndex, ...).
  int32_t level = 0;

  // Reads the level index and makes this the running HUD of its mode.
  void on_create() override;
  // A level being played pauses when the game goes to the background (a call, the home button):
  // the player comes back to the pause panel, not to a car that drove on or a clock that ran.
  void on_application_pause(bool paused) override;

  void PauseButton();
  void ResumeButton();
  void RestartButton();
  void HomeButton();
  void NextLevelButton();
  void ResetPosition();
  void SuccessPannel();
  void OnTimesUp();
  virtual void OnFail();
  // Says on the failure panel why the level is being lost (called just before OnFail or
  // OnTimesUp by whatever ends the level).
  void lost_because(const std::string& why);
  // Why a level is lost, as the failure panel says it.
  static constexpr const char* reason_time_up = "TIME'S UP! The clock ran out before you made it.";
  static constexpr const char* reason_hits = "FOUR HITS! The fourth knock ended the level.";
  static constexpr const char* reason_fell = "THE RIDER FELL OFF! Keep the bike on its wheels.";
  // Shows the tutorial.
  void TutorailStart();

  Phase phase() const { return phase_; }
  using ModeComponent::setup;
  // The gauge image inside ParkingImage (on the object itself, else the first in its children).
  engine::Image* gauge() const;

  // The HUD controller of `mode` while its scene runs, else nullptr.
  static LevelHud* running(const ModeInfo& mode) { return running_[mode_slot(mode)].get(); }

 protected:
  explicit LevelHud(const ModeInfo* mode = nullptr) : ModeComponent(mode) {}

  // The one place that says what a phase means (see above).
  void enter(Phase next);

  // What pause hides and resume shows again on the player's vehicle (its running engine), or
  // nullptr.
  virtual engine::Object* vehicle_view() const { return nullptr; }
  // Whether pausing takes the driving controls away (and resuming gives them back).
  virtual bool pause_takes_controls() const { return true; }
  // What the mode shows of the result once the completion panel is up (its texts, its record).
  virtual void on_won() {}
  // Game time since the level's scene was made (it stands still while paused).
  float level_seconds() const;
  // Shows a won level's time in `taken` and its best (kept in the store) in `best`.
  void show_time_result(float seconds, engine::Text* taken, engine::Text* best) const;
  // The object whose chase camera the upright reset works with.
  virtual engine::Object* chase_camera_object() const { return cam.get(); }

  void click();
  void set_controls(bool on);
  // Sets the vehicle package's handling preset (kept and per_level leave it as it is).
  static void set_handling(HandlingPreset preset);
  // The running level's own rules (LevelSetup::level_rules of the mode's set-up), or nullopt.
  std::optional<LevelSetup::LevelRules> level_rules() const;
  // The car that the chase camera on `camera_object` (or in its children) follows, or nullptr.
  static vehicles::CarDriver* followed_car(engine::Object* camera_object);
  static void set_active(engine::Object* o, bool active) {
    if (o) o->set_active(active);
  }
  static void set_active(const engine::ObjectRef& o, bool active) { set_active(o.get(), active); }

 private:
  Phase phase_ = Phase::playing;
  double created_at_ = 0.0;
  static inline std::array<engine::Handle<LevelHud>, modes.size()> running_{};
};

}  // namespace loadspot
