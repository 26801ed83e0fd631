/*
 * Finds the door's animator at the start and keeps it for animators().
 */
#include "props/GarageAnim.h"

namespace loadspot {

void GarageAnim::on_start() {
  engine::Object* door = GarageDoor.get();
  // Overwrites whatever GarageDoorAnim held before, with null when GarageDoor is empty.
  GarageDoorAnim = door ? door->get_component<engine::Animator>() : nullptr;
  if (!GarageDoorAnim) warn("GarageDoor has no animator; the door stays as it is");
}

ENGINE_REGISTER_COMPONENT(GarageAnim, t) {
  t.base<SlideDoor>()
      .field("GarageDoor", &GarageAnim::GarageDoor)
      .field("GarageDoorAnim", &GarageAnim::GarageDoorAnim);
}

}  // namespace loadspot
