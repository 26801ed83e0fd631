#pragma once
// A double door: both leaves slide open when anything enters its trigger and close when
// anything leaves it. Every entry and exit sets the leaves again, so with two objects inside,
// the first one to leave closes the door. Each leaf's animator runs its clips on "slide".

#include "platform/engine/engine.h"

namespace loadspot {

class doorclose : public engine::Component {
  ENGINE_COMPONENT(doorclose)
 public:
  engine::ObjectRef trigger;  // the trigger object, for the level designer's overview
  engine::ObjectRef rightdoor;
  engine::ObjectRef leftdoor;
  engine::Handle<engine::Animator> leftanim;   // found on leftdoor at the start
  engine::Handle<engine::Animator> rightanim;  // found on rightdoor at the start

  // The door's rumble, played whenever the door starts to open or close (optional).
  engine::Handle<engine::AudioSource> SlideSound;

  void on_start() override;
  void on_trigger_enter(engine::Collider& other) override;
  void on_trigger_exit(engine::Collider& other) override;

 private:
  void SlideDoors(bool state);
};

}  // namespace loadspot
