#pragma once
// What the two transport set-up controllers (GameController, GameController_Bike) share: the
// end positions parallel to the vehicle list, making a vehicle the current one, showing the
// level's objects, and the first part of the level start.

#include <cstdint>
#include <optional>
#include <vector>

#include "core/LevelHud.h"
#include "core/LevelSetup.h"
#include "platform/engine/engine.h"
#include "transport/TransportPlan.h"

namespace loadspot {

class TransportSetup : public LevelSetup {
  ENGINE_COMPONENT(TransportSetup)
 public:
  std::vector<engine::ObjectRef> endPositions;

  // Makes vehicle `num` the current vehicle: its end position, the vehicle and its marker
  // shown, its car controller (if any) the player's vehicle under player control.
  void VehicleSelection(int32_t num);
  // Shows the objects of the running level.
  void LevelCheckForRotation();

  // The HUD controller of the scene, or nullptr.
  LevelHud* hud() const { return LevelHud::running(mode()); }
  // The running level, or nullopt when no HUD runs.
  std::optional<int32_t> level() const;
  // The mode's vehicle plan, and the running level's row of it (nullptr for a level outside 0
  // to 19 or when no HUD runs).
  const TransportPlan::Plan& plan() const { return *plan_; }
  const TransportPlan::Level* level_plan() const;

  engine::Object* end_position(int32_t n) const { return entry(endPositions, n, "endPositions"); }

  // The handling preset and police siren of a level, from its plan row.
  std::optional<LevelRules> level_rules(int32_t level) const override;
  // The current vehicle's end position and the vehicle.
  engine::Object* goal() const override;
  engine::Object* driven() const override;

 protected:
  TransportSetup(const ModeInfo* mode, const TransportPlan::Plan* plan)
      : LevelSetup(mode), plan_(plan) {}

  // Screen kept awake, the level's objects shown, game time running.
  void begin_level();
  // Chase camera on CarCamera aimed at `vehicle`.
  void aim_chase_camera(engine::Object* vehicle) const;
  // The HUD's timer and pause button shown.
  void show_timer_and_pause() const;

 private:
  const TransportPlan::Plan* plan_;
  int32_t current_ = -1;  // the vehicle made current last
};

}  // namespace loadspot
