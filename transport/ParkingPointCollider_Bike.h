#pragma once
// The loading point detector of the vehicles of "BikeTransport": one frame over the loading
// spot delivers the vehicle and shows the HUD gauge full.

#include "transport/LoadingPoint.h"

namespace loadspot {

class ParkingPointCollider_Bike : public LoadingPoint {
  ENGINE_COMPONENT(ParkingPointCollider_Bike)
 public:
  ParkingPointCollider_Bike() : LoadingPoint(&BikeTransport) {}

  void on_frame() override;
  void NextCarSelection() override;
  // Hides the HUD gauge.
  void imgfalse();

 protected:
  void stop_controls_on_win(TransportSetup& s, int32_t level) override;
};

}  // namespace loadspot
