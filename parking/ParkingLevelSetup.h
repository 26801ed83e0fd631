#pragma once
// The level set-up of a parking scene: when the scene starts it shows the layout of the level
// the HUD read from the store, puts the player vehicle (vehicles[0], the same object for every
// level) on the level's start marker, hands it to the player and switches on the camera rig,
// the driving controls, the timer and the pause button.
//
// One class under the set-up name of each parking mode ("GameController_CarParking" in "Parking",
// "GameController_BikeParking" in "BikeParking"; modes/ModeTypes.cpp registers them from the
// mode table), each with its own class-wide `instance`. A car mode points the package's chase
// camera at the car; a bike mode does not (its camera rig follows the bike by its own settings).

#include <array>
#include <cstdint>
#include <vector>

#include "core/LevelSetup.h"
#include "core/LevelHud.h"
#include "platform/engine/engine.h"

namespace loadspot {

class ParkingLevelSetup : public LevelSetup {
  ENGINE_COMPONENT(ParkingLevelSetup)
 public:
  // The class-wide `instance` of each name, by the mode's slot in the mode table.
  static inline std::array<engine::Handle<ParkingLevelSetup>, modes.size()> instances{};

  // One start marker per level; only its world position and rotation are read.
  std::vector<engine::ObjectRef> Startposition;
  // The orbiting view camera that the bay switches on after a successful parking.
  engine::ObjectRef camrotate;
  engine::Handle<engine::MeshRenderer> rend;

  void on_create() override;
  void on_start() override;

  // Shows the layout of the current level (and, for level 0, the timer).
  void LevelCheckForRotation();
  // Hands vehicle `num` to the player.
  void VehicleSelection(int32_t num);

  // The mode's HUD controller, or nullptr when none runs.
  LevelHud* hud() const { return LevelHud::running(mode()); }
  // The bay of the running level and the player vehicle.
  engine::Object* goal() const override;
  engine::Object* driven() const override { return vehicle(0); }

 private:
  bool aims_chase_camera() const { return mode().vehicle == ModeVehicle::car; }

  int32_t current_level() const;
  void aim_chase_camera(engine::Object* vehicle) const;
};

}  // namespace loadspot
