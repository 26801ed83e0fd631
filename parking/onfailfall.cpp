/*
 * Turns a rider's fall into a failed level, finding the HUD through the stored mode number.
 */
#include "parking/onfailfall.h"

#include "core/PrefKeys.h"
#include "core/LevelHud.h"
#include "core/Modes.h"

namespace loadspot {

void onfailfall::rider_fell() {
  const int32_t chosen = engine::runtime().prefs().get_int(PrefKeys::Mode_Select, 0);
  const ModeInfo* mode = mode_by_number(chosen);
  // An unknown mode number ends here silently, like a mode without falls.
  if (!mode || !mode->rider_falls()) return;
  if (LevelHud* hud = LevelHud::running(*mode)) {
    // The reason is set first, so it is in place when OnFail runs.
    hud->lost_because(LevelHud::reason_fell);
    hud->OnFail();
  } else {
    warn(std::string("the rider fell in ") + mode->scene + ", but no " + mode->hud_type + " runs");
  }
}

ENGINE_REGISTER_COMPONENT(onfailfall, t) { t.op("onfailfall", &onfailfall::rider_fell); }

}  // namespace loadspot
