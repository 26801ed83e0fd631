#pragma once
// Adding to a counter kept in the store (the coin total, a mode's unlocked levels): a total at
// the top of the 32-bit range stays there instead of wrapping round to a debt or a locked list.

#include <cstdint>
#include <limits>

#include "platform/engine/engine.h"

namespace loadspot {

// Adds `amount` (0 or more) to the integer under `key`, read with `fallback` when absent, and
// stores the sum, at most the largest 32-bit integer. Returns what was stored.
inline int32_t add_to_stored(const char* key, int32_t amount, int32_t fallback = 0) {
  engine::Preferences& prefs = engine::runtime().prefs();
  const int64_t sum = int64_t{prefs.get_int(key, fallback)} + amount;
  const int32_t stored = static_cast<int32_t>(
      sum > std::numeric_limits<int32_t>::max() ? std::numeric_limits<int32_t>::max()
      : sum < std::numeric_limits<int32_t>::min() ? std::numeric_limits<int32_t>::min()
                                                  : sum);
  prefs.set_int(key, stored);
  return stored;
}

}  // namespace loadspot
