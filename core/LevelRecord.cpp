/*
 * Keeps one preference per mode and level, holding either stars or seconds. Both record functions
 * take the same path: turn away a level outside the mode, read the old best through the matching
 * reader, and write only when the new result beats it. The readers check the range of what they
 * load, so a damaged value counts as no result and the next win replaces it. Nothing is cached
 * between calls.
 */
#include "core/LevelRecord.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/engine/engine.h"

namespace loadspot {

namespace {
bool in_mode(const ModeInfo& mode, int32_t level) {
  return mode.best_key && level >= 0 && level < mode.levels;
}
}  // namespace

std::string LevelRecord::key(const ModeInfo& mode, int32_t level) {
  return std::string(mode.best_key ? mode.best_key : "") + "_" + std::to_string(level);
}

int32_t LevelRecord::stars_for_hits(int32_t hits) {
  // Five hits give 3 - 5 = -2, which the clamp raises to 1. A negative count becomes 0 first, so
  // the subtraction cannot overflow.
  return std::clamp(MaxStars - std::max(hits, 0), 1, MaxStars);
}

int32_t LevelRecord::best_stars(const ModeInfo& mode, int32_t level) {
  if (!in_mode(mode, level)) return 0;
  engine::Preferences& prefs = engine::runtime().prefs();
  const std::string k = key(mode, level);
  if (!prefs.has(k)) return 0;
  const int32_t stored = prefs.get_int(k, 0);
  if (stored < 1 || stored > MaxStars) {
    engine::log().warning("LevelRecord: the stored \"" + k + "\" " + std::to_string(stored) +
                          " is not 1 to 3 stars; the level counts as not won yet");
    return 0;
  }
  return stored;
}

int32_t LevelRecord::record_stars(const ModeInfo& mode, int32_t level, int32_t stars,
                                  int32_t* before) {
  // Set ahead of the level check, so an early return still leaves a defined value.
  if (before) *before = 0;
  if (!in_mode(mode, level)) return 0;
  stars = std::clamp(stars, 1, MaxStars);
  const int32_t best = best_stars(mode, level);
  if (before) *before = best;
  if (stars <= best) return best;
  engine::runtime().prefs().set_int(key(mode, level), stars);
  return stars;
}

std::optional<float> LevelRecord::best_time(const ModeInfo& mode, int32_t level) {
  if (!in_mode(mode, level)) return std::nullopt;
  engine::Preferences& prefs = engine::runtime().prefs();
  const std::string k = key(mode, level);
  if (!prefs.has(k)) return std::nullopt;
  const float stored = prefs.get_float(k, 0.0f);
  // Negating the whole range also rejects NaN, which fails both comparisons.
  if (!(stored > 0.0f && stored < 1.0e7f)) {
    engine::log().warning("LevelRecord: the stored \"" + k + "\" is not a time in seconds; " +
                          "the level has no best time yet");
    return std::nullopt;
  }
  return stored;
}

float LevelRecord::record_time(const ModeInfo& mode, int32_t level, float seconds,
                               std::optional<float>* before) {
  if (before) *before = std::nullopt;
  if (!in_mode(mode, level) || !(seconds > 0.0f && seconds < 1.0e7f)) return seconds;
  const std::optional<float> best = best_time(mode, level);
  if (before) *before = best;
  // Fewer seconds win; an equal time leaves the store untouched.
  if (best && *best <= seconds) return *best;
  engine::runtime().prefs().set_float(key(mode, level), seconds);
  return seconds;
}

std::string LevelRecord::clock_text(float seconds) {
  // NaN and infinities show as 0:00. Fractions are cut, not rounded: 65.9 becomes 65, then 65 / 60
  // and 65 % 60 give "1:05".
  const double s = std::isfinite(seconds) ? std::clamp(static_cast<double>(seconds), 0.0, 5.999e6) : 0.0;
  const auto whole = static_cast<long long>(s);
  char text[32];
  std::snprintf(text, sizeof text, "%lld:%02lld", whole / 60, whole % 60);
  return text;
}

}  // namespace loadspot
