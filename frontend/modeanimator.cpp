/*
 * Stores the pressed mode number, reads it back and leaves just the matching button's animator
 * enabled. The number is stored before the range check, so a value outside 1 to 7 is still kept
 * but changes no animator.
 */
#include "frontend/modeanimator.h"

#include <array>
#include <string>

#include "core/PrefKeys.h"

namespace loadspot {

void modeanimator::mode_select(int32_t anim) {
  engine::Preferences& prefs = engine::runtime().prefs();
  prefs.set_int(PrefKeys::animatorpref, anim);
  const int32_t chosen = prefs.get_int(PrefKeys::animatorpref, 0);
  if (chosen < 1 || chosen > 7) return;
  const std::array<const engine::ObjectRef*, 7> modes = {&mode1, &mode2, &mode3, &mode4,
                                                         &mode5, &mode6, &mode7};
  // Button numbers start at 1 and the array at 0: for chosen 3, k = 2 is enabled and the other six
  // are disabled. A button without an object or animator is logged and skipped, so the rest are
  // still updated.
  for (int k = 0; k < 7; ++k) {
    engine::Object* o = modes[k]->get();
    engine::Animator* animator = o ? o->get_component<engine::Animator>() : nullptr;
    if (!animator) {
      warn("mode" + std::to_string(k + 1) + " has no animator");
      continue;
    }
    animator->set_enabled(k + 1 == chosen);
  }
}

ENGINE_REGISTER_COMPONENT(modeanimator, t) {
  t.field("mode1", &modeanimator::mode1)
      .field("mode2", &modeanimator::mode2)
      .field("mode3", &modeanimator::mode3)
      .field("mode4", &modeanimator::mode4)
      .field("mode5", &modeanimator::mode5)
      .field("mode6", &modeanimator::mode6)
      .field("mode7", &modeanimator::mode7)
      .op("mode_select", &modeanimator::mode_select);
}

}  // namespace loadspot
