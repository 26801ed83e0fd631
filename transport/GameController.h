#pragma once
// The level set-up of "CarTransfer": starts the level chosen in the menu with its first car
// under the player's control and the chase camera on it.

#include "transport/TransportSetup.h"

namespace loadspot {

class GameController : public TransportSetup {
  ENGINE_COMPONENT(GameController)
 public:
  GameController() : TransportSetup(&CarTransport, &TransportPlan::car_levels) {}

  static inline engine::Handle<GameController> instance;

  void on_create() override;
  void on_start() override;
};

}  // namespace loadspot
