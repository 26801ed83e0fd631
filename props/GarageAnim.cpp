#include "props/GarageAnim.h"

#include "props/SlideDoor.h"

namespace loadspot {

void GarageAnim::on_start() {
  engine::Object* door = GarageDoor.get();
  GarageDoorAnim = door ? door->get_component<engine::Animator>() : nullptr;
  if (!GarageDoorAnim)
    engine::log().warning("GarageAnim " + object().path() +
                          ": GarageDoor has no animator; the door stays as it is");
}

void GarageAnim::on_trigger_enter(engine::Collider& other) {
  if (!other.object().compare_tag("Player")) return;
  SlideDoors(true);
  engine::log().info("Animation play");
}

void GarageAnim::on_trigger_exit(engine::Collider& other) {
  if (!other.object().compare_tag("Player")) return;
  SlideDoors(false);
  engine::log().info("Animation exit");
}

void GarageAnim::SlideDoors(bool state) {
  SlideDoor::slide({GarageDoorAnim.get()}, state, SlideSound.get());
}

ENGINE_REGISTER_COMPONENT(GarageAnim, t) {
  t.field("trigger", &GarageAnim::trigger)
      .field("SlideSound", &GarageAnim::SlideSound)
      .field("GarageDoor", &GarageAnim::GarageDoor)
      .field("GarageDoorAnim", &GarageAnim::GarageDoorAnim);
}

}  // namespace loadspot
