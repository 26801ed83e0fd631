#pragma once
// The parking bay of the "Parking" scene: the car arriving wins the level. It hides the engine sound of
// the car, switches off the car's mesh collider and raises "UnlockedLevelsParking".

#include "parking/ParkingBay.h"

namespace loadspot {

class ParkingPointCollider_CarParking : public ParkingBay {
  ENGINE_COMPONENT(ParkingPointCollider_CarParking)
 public:
  ParkingPointCollider_CarParking() : ParkingBay(&CarParking) {}

 protected:
  void arrive(engine::Collider& other) override;
};

}  // namespace loadspot
