/*
 * Keeps the vibration switch as a 0 or 1 preference and reads it at each buzz, so a change applies
 * at once.
 */
#include "core/Haptics.h"

#include "core/PrefKeys.h"
#include "platform/engine/engine.h"

namespace loadspot {

bool Haptics::enabled() { return engine::runtime().prefs().get_int(PrefKeys::Vibration, 1) != 0; }

void Haptics::set_enabled(bool on) { engine::runtime().prefs().set_int(PrefKeys::Vibration, on ? 1 : 0); }

void Haptics::buzz() {
  if (enabled()) engine::runtime().device().vibrate();
}

}  // namespace loadspot
