#pragma once
// The graphics setting: LOW, MEDIUM or HIGH, each a set of drawing choices (the 3D view's
// render scale, anti-aliasing samples, the sun's shadow map) that the platform's renderer reads
// from one place, graphics().quality(). The player's choice is stored in the preferences
// ("GraphicsQuality": "LOW", "MEDIUM", "HIGH"). While nothing is stored the platform measures the
// first seconds of play at HIGH and stores the highest level that keeps 60 frames a second.

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class GraphicsLevel { low, medium, high };

// The sun's shadows: a depth map of map_size squared texels (0: no shadows drawn) read with
// filter_taps samples a pixel (1: hard edges; more: softer).
struct ShadowQuality {
  int map_size = 0;
  int filter_taps = 1;
  bool enabled() const { return map_size > 0; }
};

struct GraphicsQuality {
  GraphicsLevel level = GraphicsLevel::medium;
  float render_scale = 1.0f;      // of the window's resolution, for the 3D view
  int msaa_samples = 0;           // on a graphics card (none where the window cannot)
  bool msaa_on_software = false;  // also on a software renderer, which pays for every sample
  ShadowQuality shadows;
  // What a frame costs at this level against HIGH (1): a rough figure from the pixels drawn,
  // their samples and the shadow pass, used to guess the other levels' frame times from the
  // frames measured at one.
  float relative_cost = 1.0f;
  // Materials less shiny than this are drawn without their highlight (the default shininess of
  // a dull surface is 0.2: grass, asphalt, walls), which saves the highlight's work on most of
  // the screen's pixels; 0 draws every highlight.
  float min_highlight = 0.0f;

  static const GraphicsQuality& of(GraphicsLevel level);
};

const char* word_of(GraphicsLevel level);  // "LOW", "MEDIUM", "HIGH"
std::optional<GraphicsLevel> graphics_level_from_word(std::string_view word);
// LOW, MEDIUM, HIGH and round again.
GraphicsLevel next_graphics_level(GraphicsLevel level);

// The default level from frame times (seconds) measured at `measured_at`: the highest level whose
// typical frame (the 80th percentile, scaled by the levels' relative costs) stays within a 60 Hz
// frame, with a tenth to spare for the timer's jitter; LOW when none does or nothing was measured.
struct GraphicsChoice {
  GraphicsLevel level = GraphicsLevel::low;
  double typical_ms = 0;   // the measured frames' 80th percentile
  double expected_ms = 0;  // what the chosen level should take
  std::size_t frames = 0;
  std::string reason;      // for the log
};
GraphicsChoice choose_graphics_level(std::span<const float> frame_seconds, GraphicsLevel measured_at);

class GraphicsSettings {
 public:
  static constexpr const char* pref_key = "GraphicsQuality";
  // Frames counted for the default: after a short warm-up, this much play.
  static constexpr float warmup_seconds = 0.5f;
  static constexpr float measure_seconds = 3.0f;
  // Frames longer than this are loads or hitches, not the game's pace: not counted.
  static constexpr float longest_frame = 0.25f;

  // The stored level; while nothing is stored, the level the frames are measured at (HIGH).
  GraphicsLevel level() const;
  const GraphicsQuality& quality() const { return GraphicsQuality::of(level()); }
  bool stored() const;
  // The player's choice: stored, and used from the next frame on.
  void set_level(GraphicsLevel level);

  // A frame as the platform measured it while the game was played or its menu shown: its own
  // time (seconds, from its events to its picture, without the wait for the next frame) and the
  // time since the one before. Once enough play has passed and nothing is stored, the default
  // is chosen from the frames' own times, stored and logged. Nothing happens once a level is
  // stored.
  void observe_frame(float own_seconds, float interval_seconds);
  void observe_frame(float seconds) { observe_frame(seconds, seconds); }
  bool measuring() const { return !stored() && !done_; }
  // The last choice made from measured frames, if any.
  const std::optional<GraphicsChoice>& last_choice() const { return choice_; }

  void reset();

 private:
  std::vector<float> frames_;
  float warm_ = 0, counted_ = 0;
  bool done_ = false;
  mutable bool warned_ = false;
  std::optional<GraphicsChoice> choice_;
};

GraphicsSettings& graphics();

}  // namespace engine
