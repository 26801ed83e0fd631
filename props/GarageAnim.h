#pragma once
// A garage door that slides open while the player vehicle is inside its trigger and closes when
// it leaves. Other objects (traffic, a pushed cone) leave it shut. The door's animator runs its
// clips on the boolean parameter "slide".

#include "props/SlideDoor.h"

namespace loadspot {

class GarageAnim : public SlideDoor {
  ENGINE_COMPONENT(GarageAnim)
 public:
  engine::ObjectRef GarageDoor;
  engine::Handle<engine::Animator> GarageDoorAnim;  // found on GarageDoor at the start

  void on_start() override;

 protected:
  bool reacts_to(const engine::Collider& other) const override {
    return other.object().compare_tag("Player");
  }
  std::vector<engine::Animator*> animators() const override { return {GarageDoorAnim.get()}; }
};

}  // namespace loadspot
