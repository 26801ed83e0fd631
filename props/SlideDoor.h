#pragma once
// What every sliding prop does to its animators: the boolean parameter "slide" (true opens or
// lowers, false closes), and the door's rumble when that starts a movement.
//
// It is also the base of the two doors a route passes through (GarageAnim, doorclose): their
// trigger opens the door on an entry and closes it on an exit, writing "Animation play" and
// "Animation exit". Each door says which objects it reacts to and which animators it moves.

#include <vector>

#include "platform/engine/engine.h"

namespace loadspot {

class SlideDoor : public engine::Component {
  ENGINE_COMPONENT(SlideDoor)
 public:
  engine::ObjectRef trigger;  // the trigger object, for the level designer's overview
  // The door's rumble, played whenever the door starts to open or close (optional).
  engine::Handle<engine::AudioSource> SlideSound;

  void on_trigger_enter(engine::Collider& other) override;
  void on_trigger_exit(engine::Collider& other) override;

  // Sets "slide" to `state` on each animator given (empty ones are left out); plays `sound`
  // (optional) when one of them changes.
  static void slide(const std::vector<engine::Animator*>& animators, bool state,
                    engine::AudioSource* sound = nullptr);

 protected:
  virtual bool reacts_to(const engine::Collider& other) const = 0;
  virtual std::vector<engine::Animator*> animators() const = 0;

 private:
  void SlideDoors(bool state);
};

}  // namespace loadspot
