#pragma once
// A garage door that slides open while the player vehicle is inside its trigger and closes when
// it leaves. Other objects (traffic, a pushed cone) leave it shut. The door's animator runs its
// clips on the boolean parameter "slide".

#include "platform/engine/engine.h"

namespace loadspot {

class GarageAnim : public engine::Component {
  ENGINE_COMPONENT(GarageAnim)
 public:
  engine::ObjectRef trigger;  // the trigger object, for the level designer's overview
  engine::ObjectRef GarageDoor;
  engine::Handle<engine::Animator> GarageDoorAnim;  // found on GarageDoor at the start

  // The door's rumble, played whenever the door starts to open or close (optional).
  engine::Handle<engine::AudioSource> SlideSound;

  void on_start() override;
  void on_trigger_enter(engine::Collider& other) override;
  void on_trigger_exit(engine::Collider& other) override;

 private:
  void SlideDoors(bool state);
};

}  // namespace loadspot
