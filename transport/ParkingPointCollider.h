#pragma once
// The loading point detector of the cars of "CarTransfer". While the car stands over its
// loading spot the HUD gauge fills by 0.07 a frame; the frame that fills it delivers the car.

#include "transport/LoadingPoint.h"

namespace loadspot {

class ParkingPointCollider : public LoadingPoint {
  ENGINE_COMPONENT(ParkingPointCollider)
 public:
  ParkingPointCollider() : LoadingPoint(&CarTransport) {}

  static constexpr float GaugeStep = 0.07f;

  void on_frame() override;
  void NextCarSelection() override;

 protected:
  void stop_controls_on_win(TransportSetup& s, int32_t level) override;
};

}  // namespace loadspot
