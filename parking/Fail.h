#pragma once
// The crash detector on the car of the "Parking" scene. Its failing hit hides the car's engine
// sound, freezes the car's own rigid body and reports to UiManager_CarParking.

#include "parking/CrashDetector.h"

namespace loadspot {

class Fail : public CrashDetector {
  ENGINE_COMPONENT(Fail)
 public:
  Fail() : CrashDetector(&CarParking) {}

 protected:
  void failing_branch() override;
};

}  // namespace loadspot
