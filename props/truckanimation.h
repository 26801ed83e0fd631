#pragma once
// The transporter truck's ramp (or park door) at the end of a route onto its deck. When the
// player vehicle enters the truck's trigger the ramp opens for good, the vehicle is held still
// (kinematic) for one second of game time, and one second later the trigger object switches
// itself off. Leaving the trigger within that second opens the ramp again (it stays open) and
// asks for the switch-off once more, two seconds later. The ramp's animator runs on "slide".

#include "platform/engine/engine.h"

namespace loadspot {

class truckanimation : public engine::Component {
  ENGINE_COMPONENT(truckanimation)
 public:
  static constexpr double HoldSeconds = 1.0;
  static constexpr double RemoveAfterEntrySeconds = 1.0;
  static constexpr double RemoveAfterExitSeconds = 2.0;

  engine::ObjectRef player;      // the player vehicle, with a rigid body
  engine::ObjectRef truckplank;  // the ramp or park door, with an animator
  engine::Handle<engine::Animator> truckpark;  // found on truckplank at the start

  void on_start() override;
  void on_trigger_enter(engine::Collider& other) override;
  void on_trigger_exit(engine::Collider& other) override;

  // Lets the held vehicle move again.
  void kinemticfalse();

 private:
  void slideparkdoor(bool state);
  // Switches the trigger object off.
  void destroyscript();
  engine::RigidBody* body() const;


 public:
  // The reflection table (it names the private delayed calls too).
  static void register_ops(engine::TypeBuilder<truckanimation>& t);
};

}  // namespace loadspot
