#pragma once
// The level set-up of a parking scene: when the scene starts it shows the layout of the level
// the HUD read from the store, puts the player vehicle (vehicles[0], the same object for every
// level) on the level's start marker, hands it to the player and switches on the camera rig,
// the driving controls, the timer and the pause button.
//
// GameController_CarParking and GameController_BikeParking derive from it; each names its HUD
// and says whether it points the chase camera at the vehicle (the car scene does, the bike
// scene's camera rig follows the bike by its own settings).

#include <cstdint>
#include <vector>

#include "core/LevelSetup.h"
#include "core/ParkingHud.h"
#include "core/SceneCatalogue.h"
#include "platform/engine/engine.h"

namespace loadspot {

class ParkingLevelSetup : public LevelSetup {
  ENGINE_COMPONENT(ParkingLevelSetup)
 public:
  // Level indices 0 to 49 (both parking modes have 50 levels).
  static constexpr int32_t LevelCount = CarParking.levels;

  // One start marker per level; only its world position and rotation are read.
  std::vector<engine::ObjectRef> Startposition;
  // The orbiting view camera that the bay switches on after a successful parking.
  engine::ObjectRef camrotate;
  engine::Handle<engine::MeshRenderer> rend;

  void on_start() override;

  // Shows the layout of the current level (and, for level 0, the timer).
  void LevelCheckForRotation();
  // Hands vehicle `num` to the player.
  void VehicleSelection(int32_t num);

  // The mode's HUD controller, or nullptr when none runs.
  virtual ParkingHud* hud() const = 0;

 protected:
  // Whether the level start points the package's chase camera at the vehicle.
  virtual bool aims_chase_camera() const = 0;

 private:
  int32_t current_level() const;
  void aim_chase_camera(engine::Object* vehicle) const;
};

}  // namespace loadspot
