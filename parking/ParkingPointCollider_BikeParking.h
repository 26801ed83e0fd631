#pragma once
// The parking bay of the "BikeParking" scene: the bike arriving wins the level. It switches off
// the bike's box collider, hides child 2 of child 0 of the bike and raises
// "UnlockedLevelsBikeParking".

#include "parking/ParkingBay.h"

namespace loadspot {

class ParkingPointCollider_BikeParking : public ParkingBay {
  ENGINE_COMPONENT(ParkingPointCollider_BikeParking)
 protected:
  ParkingLevelSetup* setup() const override;
  ParkingHud* hud() const override;
  void arrive(engine::Collider& other) override;
};

}  // namespace loadspot
