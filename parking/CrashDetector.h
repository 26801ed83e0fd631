#pragma once
// The crash detector on the player vehicle of a parking scene. Each collision with an obstacle
// tagged "Hurdles" and each drive through a barrier trigger tagged "barrier" plays the crash
// sound, vibrates the device, makes the hit object blink between its own look and the highlight
// (override_material) every 0.5 s, shows the hit effect for 1.5 s and takes a star off the HUD.
// A barrier with an animator stops moving for 3.0 s. The fourth hit freezes the vehicle, shows
// the failure effect and, 3.0 s later, reports the failure to the mode's HUD (failure()).
//
// One class under the crash detector name of each parking mode ("Fail" on the car of "Parking",
// "FailBikeParking" on the bike of "BikeParking"; modes/ModeTypes.cpp registers them from the
// mode table). The name says the mode, whose HUD it reports to; the mode's vehicle says how the
// failing hit freezes and hides it:
//   car   the car's engine sound hidden, the rigid body on the detector's own object frozen
//   bike  the rigid body on its object or the nearest parent frozen, the bike's rider hidden
//
// Two things the detector takes care of:
// - Every barrier it stops starts moving again 3.0 s after its own hit, also when another
//   barrier is hit in between (`barrier` still names the last one).
// - An object hit again while it shows the highlight keeps its own look as the one it blinks
//   back to, so it never stays highlighted for good.

#include <cstdint>
#include <string>
#include <vector>

#include "core/LevelHud.h"
#include "platform/engine/engine.h"

namespace loadspot {

class CrashDetector : public ModeComponent {
  ENGINE_COMPONENT(CrashDetector)
 public:
  static constexpr int32_t Stars = 3;
  static constexpr double BlinkSeconds = 0.5;
  static constexpr double HitEffectSeconds = 1.5;
  static constexpr double BarrierPauseSeconds = 3.0;
  static constexpr double FailureDelaySeconds = 3.0;

  // The highlight look put on a hit object.
  std::vector<engine::MaterialRef> override_material;
  // The three star images of the HUD.
  std::vector<engine::ObjectRef> image_stars;
  // Hits so far; starts at 0 with the scene.
  int32_t starscount = 0;
  // The last barrier whose animator a hit stopped.
  engine::ObjectRef barrier;
  // The object of the last hit; the blinking works on it.
  engine::ObjectRef hurdles;
  // The look the last hit object blinks back to.
  std::vector<engine::MaterialRef> orignal_material;
  engine::ObjectRef hit_effects;
  engine::ObjectRef fail_effects;

  void on_collision_begin(const engine::Collision& collision) override;
  void on_trigger_enter(engine::Collider& other) override;

  // Hides star images 0 to i.
  void stars(int32_t i);
  // The two halves of the blink cycle.
  void swap_material();
  void swap_material2();
  void hiteffectsfalse();
  // Hides the failure effect and reports the failure to the HUD.
  void failure();
  // Starts the oldest stopped barrier again (a delayed call of the barrier sequence).
  void wait();

 protected:
  // The failing hit's own steps: freeze the vehicle, hide its part, the effects, and schedule
  // failure().
  void failing_branch();
  void freeze_car();
  void freeze_bike();

  static void set_active(const engine::ObjectRef& o, bool active);
  void show_failure_effect();

 private:
  // Steps 1 to 6 of a hit: sound, remembered object and look, highlight, vibration, hit effect.
  void begin_hit(engine::Object& other);
  // The closing steps: a star or the failing branch, the count, the two delayed calls.
  void end_hit();
  engine::MeshRenderer* renderer_of(engine::Object& o) const;
  void show(const std::vector<engine::MaterialRef>& look);

  // Barriers stopped by a hit, oldest first; each wait() starts the front one again.
  std::vector<engine::ObjectRef> stopped_barriers_;
  // The own look of every object hit so far.
  struct OwnLook {
    engine::ObjectRef object;
    std::vector<engine::MaterialRef> materials;
  };
  std::vector<OwnLook> own_looks_;
};

}  // namespace loadspot
