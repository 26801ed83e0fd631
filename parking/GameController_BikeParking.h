#pragma once
// The level set-up of the "BikeParking" scene: the parking set-up on the level index of
// UiManager_BikeParking. It never sets a camera target: the camera rig follows the bike by its own
// settings.

#include "core/UiManager_BikeParking.h"
#include "parking/ParkingLevelSetup.h"

namespace loadspot {

class GameController_BikeParking : public ParkingLevelSetup {
  ENGINE_COMPONENT(GameController_BikeParking)
 public:
  static inline engine::Handle<GameController_BikeParking> instance;

  void on_create() override { instance = this; }

  ParkingHud* hud() const override { return UiManager_BikeParking::instance.get(); }

 protected:
  bool aims_chase_camera() const override { return false; }
};

}  // namespace loadspot
