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
  // (child 0) shown, its car controller (if any) the player's vehicle under player control.
  void VehicleSelection(int32_t num);
  // Shows the objects of the running level.
  void LevelCheckForRotation();

  // The HUD controller of the scene, or nullptr.
  virtual LevelHud* hud() const = 0;
  // The running level, or nullopt when no HUD runs.
  std::optional<int32_t> level() const;
  // The level's row of the vehicle plan, or nullptr for a level outside 0 to 19.
  virtual const TransportPlan::Level* plan() const = 0;

  engine::Object* end_position(int32_t n) const { return entry(endPositions, n, "endPositions"); }

 protected:
  // Screen kept awake, the level's objects shown, game time running.
  void begin_level();
  // Bike class only: level 15 also hides CarCamera.
  virtual void level_objects_shown(int32_t /*level*/) {}
  // Chase camera on CarCamera aimed at `vehicle`.
  void aim_chase_camera(engine::Object* vehicle) const;
  // The HUD's timer and pause button shown.
  void show_timer_and_pause() const;
};

}  // namespace loadspot
