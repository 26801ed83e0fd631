#pragma once
// The crash detector on the bike of the "BikeParking" scene. Its failing hit freezes the rigid
// body on its object or the nearest parent, hides child 2 of child 0 of its object and reports
// to UiManager_BikeParking.

#include "parking/CrashDetector.h"

namespace loadspot {

class FailBikeParking : public CrashDetector {
  ENGINE_COMPONENT(FailBikeParking)
 protected:
  ParkingHud* hud() const override;
  void failing_branch() override;
};

}  // namespace loadspot
