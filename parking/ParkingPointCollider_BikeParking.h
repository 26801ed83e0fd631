#pragma once
// The parking bay of the "BikeParking" scene: the bike arriving wins the level. It switches off
// the bike's box collider, hides its rider and raises
// "UnlockedLevelsBikeParking".

#include "parking/ParkingBay.h"

namespace loadspot {

class ParkingPointCollider_BikeParking : public ParkingBay {
  ENGINE_COMPONENT(ParkingPointCollider_BikeParking)
 public:
  ParkingPointCollider_BikeParking() : ParkingBay(&BikeParking) {}

 protected:
  void arrive(engine::Collider& other) override;
};

}  // namespace loadspot
