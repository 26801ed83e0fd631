#pragma once
// The crash detector on the car of the "Parking" scene. Its failing hit hides child 7 of the
// car, freezes the car's own rigid body and reports to UiManager_CarParking.

#include "parking/CrashDetector.h"

namespace loadspot {

class Fail : public CrashDetector {
  ENGINE_COMPONENT(Fail)
 protected:
  ParkingHud* hud() const override;
  void failing_branch() override;
};

}  // namespace loadspot
