/*
 * Turns trigger events from the player vehicle into ramp movement, a short hold and delayed calls
 * that end both the hold and the trigger. The ramp's animator is looked up once at the start,
 * while the rigid body is looked up at each hold and release. Release and switch-off go through
 * invoke, so they happen after the event handler has returned.
 */
#include "props/truckanimation.h"

#include "props/SlideDoor.h"

namespace loadspot {

void truckanimation::on_start() {
  engine::Object* plank = truckplank.get();
  truckpark = plank ? plank->get_component<engine::Animator>() : nullptr;
  if (!truckpark) warn("truckplank has no animator; the ramp stays as it is");
}

// A missing body is reported at the hold and again at the release; both callers skip their step on
// null.
engine::RigidBody* truckanimation::body() const {
  engine::Object* p = player.get();
  engine::RigidBody* b = p ? p->get_component<engine::RigidBody>() : nullptr;
  if (!b) warn("player has no rigid body; the vehicle is not held");
  return b;
}

void truckanimation::on_trigger_enter(engine::Collider& other) {
  if (!other.object().compare_tag("Player")) return;
  slideparkdoor(true);
  if (engine::RigidBody* b = body()) b->set_kinematic(true);
  // Both delays are 1.0 s, so release and switch-off fall due together, and the release is asked
  // for first.
  invoke(&truckanimation::kinemticfalse, HoldSeconds);
  invoke(&truckanimation::destroyscript, RemoveAfterEntrySeconds);
}

void truckanimation::on_trigger_exit(engine::Collider& other) {
  if (!other.object().compare_tag("Player")) return;
  slideparkdoor(true);  // the ramp stays open
  invoke(&truckanimation::destroyscript, RemoveAfterExitSeconds);
}

void truckanimation::kinemticfalse() {
  if (engine::RigidBody* b = body()) b->set_kinematic(false);
}

void truckanimation::destroyscript() { object().set_active(false); }

void truckanimation::slideparkdoor(bool state) { SlideDoor::slide({truckpark.get()}, state); }

void truckanimation::register_ops(engine::TypeBuilder<truckanimation>& t) {
  t.field("player", &truckanimation::player)
      .field("truckplank", &truckanimation::truckplank)
      .field("truckpark", &truckanimation::truckpark)
      .op("kinemticfalse", &truckanimation::kinemticfalse)
      .op("destroyscript", &truckanimation::destroyscript);
}

ENGINE_REGISTER_COMPONENT(truckanimation, t) { truckanimation::register_ops(t); }

}  // namespace loadspot
