#pragma once
// A jump ramp: each time the player vehicle takes it, one of the ramp's pictures `Girl`, chosen
// at random, is shown, and two seconds of game time later all of them are hidden (imgfalse).
// A second jump within those two seconds shows a second picture; the first hiding then hides
// both.

#include <cstdint>
#include <vector>

#include "platform/engine/engine.h"

namespace loadspot {

class rampjump : public engine::Component {
  ENGINE_COMPONENT(rampjump)
 public:
  static constexpr double ShowSeconds = 2.0;

  std::vector<engine::ObjectRef> Girl;  // the pictures, at least one
  int32_t checkgirl = 0;                // the picture chosen last

  void on_trigger_enter(engine::Collider& other) override;
  // Hides every picture.
  void imgfalse();
};

}  // namespace loadspot
