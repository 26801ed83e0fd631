#pragma once
// The level set-up of "BikeTransport": starts the level chosen in the menu with its first
// vehicle, driven with the motorbike kit and its bike camera (bike levels) or with the vehicle
// package and its chase camera (car levels).

#include "transport/TransportSetup.h"

namespace loadspot {

class GameController_Bike : public TransportSetup {
  ENGINE_COMPONENT(GameController_Bike)
 public:
  GameController_Bike() : TransportSetup(&BikeTransport, &TransportPlan::bike_levels) {}

  engine::ObjectRef BikeController;
  engine::ObjectRef BikeCamera;
  static inline engine::Handle<GameController_Bike> instance;

  void on_create() override;
  void on_start() override;
};

}  // namespace loadspot
