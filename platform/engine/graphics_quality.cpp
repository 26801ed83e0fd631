/*
 * Holds the drawing choices of the three graphics levels, picks a level from measured frame times,
 * and keeps the chosen one in the preferences. While nothing is stored, observe_frame skips a
 * warm-up, gathers frames, then passes them to choose_graphics_level and stores the result.
 * Storing a level ends the measuring, because measuring() asks the preferences each time. The
 * level in use is likewise read from the preferences on each call, not cached.
 */
#include "platform/engine/graphics_quality.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/engine/log.h"
#include "platform/engine/runtime.h"

namespace engine {

namespace {

// The order must follow GraphicsLevel, since GraphicsQuality::of uses the level's number as the
// index.
constexpr GraphicsQuality levels[] = {
    // LOW: a 3D view of two thirds the window's resolution, stretched; no anti-aliasing, no
    // shadow pass; no dull highlights.
    {GraphicsLevel::low, 2.0f / 3.0f, 0, false, {0, 1}, 0.4f, 0.3f},
    // MEDIUM: full resolution; two samples on a graphics card; a small shadow map, lightly
    // softened; no dull highlights.
    {GraphicsLevel::medium, 1.0f, 2, false, {512, 1}, 0.65f, 0.3f},
    // HIGH: four samples wherever the window has them; a large, soft shadow map; every highlight.
    {GraphicsLevel::high, 1.0f, 4, true, {1024, 4}, 1.0f, 0.0f},
};

// One 60 Hz frame plus a tenth: about 18.3 ms.
constexpr double frame_budget_ms = 1000.0 / 60.0 * 1.1;

}  // namespace

const GraphicsQuality& GraphicsQuality::of(GraphicsLevel level) {
  // A number outside the enumeration gets the nearest level instead of reading past the table.
  return levels[std::clamp(static_cast<int>(level), 0, 2)];
}

const char* word_of(GraphicsLevel level) {
  switch (level) {
    case GraphicsLevel::low: return "LOW";
    case GraphicsLevel::medium: return "MEDIUM";
    case GraphicsLevel::high: return "HIGH";
  }
  return "MEDIUM";
}

std::optional<GraphicsLevel> graphics_level_from_word(std::string_view word) {
  for (GraphicsLevel l : {GraphicsLevel::low, GraphicsLevel::medium, GraphicsLevel::high})
    if (word == word_of(l)) return l;
  return std::nullopt;
}

GraphicsLevel next_graphics_level(GraphicsLevel level) {
  switch (level) {
    case GraphicsLevel::low: return GraphicsLevel::medium;
    case GraphicsLevel::medium: return GraphicsLevel::high;
    case GraphicsLevel::high: return GraphicsLevel::low;
  }
  return GraphicsLevel::low;
}

GraphicsChoice choose_graphics_level(std::span<const float> frame_seconds, GraphicsLevel measured_at) {
  GraphicsChoice c;
  std::vector<double> ms;
  ms.reserve(frame_seconds.size());
  // Besides being meaningless, a NaN would break the ordering that the sort relies on.
  for (float s : frame_seconds)
    if (std::isfinite(s) && s > 0.0f) ms.push_back(static_cast<double>(s) * 1000.0);
  c.frames = ms.size();
  char text[256];
  if (ms.empty()) {
    c.level = GraphicsLevel::low;
    c.reason = "no frames were measured";
    return c;
  }
  std::sort(ms.begin(), ms.end());
  // The index is four fifths of the count, rounded down: of 10 sorted frames it takes index 8, the
  // ninth shortest; a single frame gives index 0.
  c.typical_ms = ms[std::min(ms.size() - 1, static_cast<std::size_t>(static_cast<double>(ms.size()) * 0.8))];
  const float at_cost = GraphicsQuality::of(measured_at).relative_cost;
  // LOW and its estimate are set beforehand, so they stand when no level fits the budget.
  c.level = GraphicsLevel::low;
  c.expected_ms = c.typical_ms * GraphicsQuality::of(GraphicsLevel::low).relative_cost / at_cost;
  bool fits = false;
  // Goes from the costliest level down, so the first that fits is the highest. With 20 ms measured
  // at HIGH, HIGH itself is over the budget, but MEDIUM is expected to take 20 * 0.65 = 13 ms and
  // is chosen.
  for (GraphicsLevel l : {GraphicsLevel::high, GraphicsLevel::medium, GraphicsLevel::low}) {
    const double expected = c.typical_ms * GraphicsQuality::of(l).relative_cost / at_cost;
    if (expected <= frame_budget_ms) {
      c.level = l;
      c.expected_ms = expected;
      fits = true;
      break;
    }
  }
  std::snprintf(text, sizeof text,
                "%zu frames at %s took %.1f ms (80th percentile); %s should take about %.1f ms, %s",
                c.frames, word_of(measured_at), c.typical_ms, word_of(c.level), c.expected_ms,
                fits ? "within 60 frames a second" : "the lowest level (none keeps 60 frames a second)");
  c.reason = text;
  return c;
}

GraphicsLevel GraphicsSettings::level() const {
  Preferences& prefs = runtime().prefs();
  // No stored level and an unreadable one differ: the first gives HIGH, the level to measure at,
  // the second falls back to MEDIUM.
  if (!prefs.has(pref_key)) return GraphicsLevel::high;
  const std::string w = prefs.get_text(pref_key);
  if (std::optional<GraphicsLevel> l = graphics_level_from_word(w)) return *l;
  // The level is looked up again at each call, so the warning is given once, until set_level or
  // reset allows it again.
  if (!warned_) {
    warned_ = true;
    log().warning(std::string("stored ") + pref_key + " \"" + w +
                  "\" is none of LOW, MEDIUM, HIGH: drawing at MEDIUM");
  }
  return GraphicsLevel::medium;
}

bool GraphicsSettings::stored() const { return runtime().prefs().has(pref_key); }

void GraphicsSettings::set_level(GraphicsLevel level) {
  runtime().prefs().set_text(pref_key, word_of(level));
  warned_ = false;
}

void GraphicsSettings::observe_frame(float own_seconds, float interval_seconds) {
  if (!measuring()) return;
  const auto usable = [](float s) { return std::isfinite(s) && s > 0.0f && s <= longest_frame; };
  // Both times must be usable, or the frame counts neither towards the warm-up nor the
  // measurement.
  if (!usable(own_seconds) || !usable(interval_seconds)) return;
  if (warm_ < warmup_seconds) {
    // Play time advances by the interval between frames, while the choice is judged on their own
    // times, which leave out the wait for the next frame. At a steady 60 Hz that is about 30
    // frames of warm-up and then about 180 measured.
    warm_ += interval_seconds;
    return;
  }
  frames_.push_back(own_seconds);
  counted_ += interval_seconds;
  if (counted_ < measure_seconds) return;
  // Stops further measuring even if the stored preference is removed later; only reset clears it.
  done_ = true;
  // The level must be read before set_level stores the new one, as the costs are scaled from the
  // level the frames were drawn at.
  GraphicsChoice c = choose_graphics_level(frames_, level());
  frames_.clear();
  set_level(c.level);
  log().info(std::string("graphics quality ") + word_of(c.level) + " chosen from the first " +
             std::to_string(static_cast<int>(std::lround(counted_))) + " s of play: " + c.reason);
  // Moved last, because the log line above still reads the choice.
  choice_ = std::move(c);
}

// Forgets the measurement but leaves the preference alone, so measuring starts afresh only when no
// level is stored.
void GraphicsSettings::reset() {
  frames_.clear();
  warm_ = counted_ = 0;
  done_ = warned_ = false;
  choice_.reset();
}

GraphicsSettings& graphics() {
  static GraphicsSettings settings;
  return settings;
}

}  // namespace engine
