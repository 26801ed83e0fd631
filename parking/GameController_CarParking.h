#pragma once
// The level set-up of the "Parking" scene: the parking set-up on the level index of
// UiManager_CarParking. It points the package's chase camera at the car.

#include "core/UiManager_CarParking.h"
#include "parking/ParkingLevelSetup.h"

namespace loadspot {

class GameController_CarParking : public ParkingLevelSetup {
  ENGINE_COMPONENT(GameController_CarParking)
 public:
  static inline engine::Handle<GameController_CarParking> instance;

  void on_create() override { instance = this; }

  ParkingHud* hud() const override { return UiManager_CarParking::instance.get(); }

 protected:
  bool aims_chase_camera() const override { return true; }
};

}  // namespace loadspot
