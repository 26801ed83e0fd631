/*
 * Each leaf's animator is looked up once, at the start, and kept in a handle; the trigger handling
 * inherited from SlideDoor then moves the leaves that have one.
 */
#include "props/doorclose.h"

namespace loadspot {

namespace {
engine::Animator* animator_of(const engine::ObjectRef& leaf, const char* name,
                              const engine::Object& self) {
  // An unset leaf and a leaf without an animator end alike, with a warning and a null that slide
  // leaves out.
  engine::Object* o = leaf.get();
  engine::Animator* a = o ? o->get_component<engine::Animator>() : nullptr;
  if (!a)
    engine::log().warning("doorclose " + self.path() + ": " + name +
                          " has no animator; that leaf stays as it is");
  return a;
}
}  // namespace

void doorclose::on_start() {
  leftanim = animator_of(leftdoor, "leftdoor", object());
  rightanim = animator_of(rightdoor, "rightdoor", object());
}

ENGINE_REGISTER_COMPONENT(doorclose, t) {
  t.base<SlideDoor>()
      .field("rightdoor", &doorclose::rightdoor)
      .field("leftdoor", &doorclose::leftdoor)
      .field("leftanim", &doorclose::leftanim)
      .field("rightanim", &doorclose::rightanim);
}

}  // namespace loadspot
