/*
 * Flips the FPSDisplay1 on the same object between enabled and disabled at a key press; without
 * one the press has no effect.
 */
#include "frontend/FrameTimeToggle.h"

#include "frontend/FPSDisplay1.h"

namespace loadspot {

void FrameTimeToggle::on_frame() {
  if (!engine::input().key_pressed(key)) return;
  if (FPSDisplay1* overlay = object().get_component<FPSDisplay1>())
    overlay->set_enabled(!overlay->enabled());
}

ENGINE_REGISTER_COMPONENT(FrameTimeToggle, t) { t.field("key", &FrameTimeToggle::key); }

}  // namespace loadspot
