#pragma once
// A double door: both leaves slide open when anything enters its trigger and close when
// anything leaves it. Every entry and exit sets the leaves again, so with two objects inside,
// the first one to leave closes the door. Each leaf's animator runs its clips on "slide".

#include "props/SlideDoor.h"

namespace loadspot {

class doorclose : public SlideDoor {
  ENGINE_COMPONENT(doorclose)
 public:
  engine::ObjectRef rightdoor;
  engine::ObjectRef leftdoor;
  engine::Handle<engine::Animator> leftanim;   // found on leftdoor at the start
  engine::Handle<engine::Animator> rightanim;  // found on rightdoor at the start

  void on_start() override;

 protected:
  bool reacts_to(const engine::Collider&) const override { return true; }
  std::vector<engine::Animator*> animators() const override {
    return {leftanim.get(), rightanim.get()};
  }
};

}  // namespace loadspot
