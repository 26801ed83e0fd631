#pragma once
// On a vehicle's lamp group (its "Lights" child): lights the brake lamps while the driver
// brakes (the brake, the handbrake, or throttle against the rolling direction) and the
// reversing lamps while the vehicle drives backwards. It reads the car controller or the bike
// controller of the vehicle it belongs to (the nearest one up from its object). A vehicle that
// is nobody's to drive shows neither.

#include "platform/engine/engine.h"

namespace vehicles {

class CarDriver;
class BikeDriver;

class BrakeLamps : public engine::Component {
  ENGINE_COMPONENT(BrakeLamps)
 public:
  engine::ObjectRef brake;    // shown while braking
  engine::ObjectRef reverse;  // shown while reversing

  bool braking() const { return braking_; }
  bool reversing() const { return reversing_; }

  void on_create() override;
  void on_frame() override;

 private:
  engine::Handle<CarDriver> car_;
  engine::Handle<BikeDriver> bike_;
  bool braking_ = false, reversing_ = false;
  bool shown_brake_ = true, shown_reverse_ = true;  // so the first frame sets both
};

}  // namespace vehicles
