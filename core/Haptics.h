#pragma once
// The phone's vibration, as the player set it: a short buzz on a hit, a coin and a win, unless
// the settings turned it off ("Vibration" 0; on when nothing is stored).

namespace loadspot {

struct Haptics {
  static bool enabled();
  static void set_enabled(bool on);
  // Vibrates the device when the player allows it.
  static void buzz();
};

}  // namespace loadspot
