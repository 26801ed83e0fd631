#pragma once
// The crash detector on the bike of the "BikeParking" scene. Its failing hit freezes the rigid
// body on its object or the nearest parent, hides the bike's rider and reports to
// UiManager_BikeParking.

#include "parking/CrashDetector.h"

namespace loadspot {

class FailBikeParking : public CrashDetector {
  ENGINE_COMPONENT(FailBikeParking)
 public:
  FailBikeParking() : CrashDetector(&BikeParking) {}

 protected:
  void failing_branch() override;
};

}  // namespace loadspot
