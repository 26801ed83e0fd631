#pragma once
// The player's best result in each level of a mode, kept in the store under the mode's
// best_key, "_" and the level index ("BestStarsParking_4"): in a parking level the most stars
// kept at a win (1 to 3: each hit costs one of three, and a win keeps at least one), in a
// transport level the fewest seconds a win took. A stored value that is no result (a damaged
// store) is said in the log and counts as none; the next win writes a good one over it.

#include <cstdint>
#include <optional>
#include <string>

#include "core/Modes.h"

namespace loadspot {

class LevelRecord {
 public:
  static constexpr int32_t MaxStars = 3;

  static std::string key(const ModeInfo& mode, int32_t level);

  // The stars a win keeps after `hits` hits: 3, 2, 1, and 1 from the third hit on.
  static int32_t stars_for_hits(int32_t hits);
  // The most stars won in the level, 0 when it was never won (or the level is outside the mode).
  static int32_t best_stars(const ModeInfo& mode, int32_t level);
  // Keeps `stars` as the level's best when it beats it; returns the best after (and the best
  // before in `before`: 0 when none).
  static int32_t record_stars(const ModeInfo& mode, int32_t level, int32_t stars,
                              int32_t* before = nullptr);

  // The fewest seconds a win of the level took, if it was won.
  static std::optional<float> best_time(const ModeInfo& mode, int32_t level);
  // Keeps `seconds` as the level's best time when it beats it; returns the best after (and the
  // best before in `before`).
  static float record_time(const ModeInfo& mode, int32_t level, float seconds,
                           std::optional<float>* before = nullptr);

  // "1:05": whole minutes, then the seconds in two digits.
  static std::string clock_text(float seconds);
};

}  // namespace loadspot
