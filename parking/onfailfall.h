#pragma once
// The rider-fall handler of the bike modes. It sits next to the motorbike kit's rider animation
// (or anywhere in the scene) and is bound to the kit's fall hook, which calls onfailfall() 3.0 s
// after the rider has been thrown off. It fails the level of the mode the player chose in the
// menu ("Mode_Select") when a fall fails levels of that mode (the bike modes: "BikeTransport",
// "BikeParking"); in any other mode it does nothing.

#include "platform/engine/engine.h"

namespace loadspot {

class onfailfall : public engine::Component {
  ENGINE_COMPONENT(onfailfall)
 public:
  // Bound and called by name as "onfailfall" (C++ keeps that name for the class itself).
  void rider_fell();
};

}  // namespace loadspot
