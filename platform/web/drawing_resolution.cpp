/*
 * Lowers drawing cost in steps, judged on separate full windows of frame intervals. A new screen
 * ratio or scene sets the starting ratio and scale; frame_interval then gathers samples and takes
 * at most one step per window. Both setters and each step restart the settling count, so a window
 * never mixes samples from before and after a change.
 */
#include "platform/web/drawing_resolution.h"

#include <algorithm>
#include <cmath>

namespace web {

namespace {

constexpr double longest_counted_ms = 250.0;
constexpr int settle_frames = 10;

}  // namespace

// The negated comparisons also catch NaN. The closing call gets past the early return because
// known_ is still false, and so sets the first ratio.
DrawingResolution::DrawingResolution(Settings settings) : settings_(settings) {
  if (!(settings_.cap > 0.0)) settings_.cap = 1.0;
  if (!(settings_.lowest > 0.0)) settings_.lowest = 1.0;
  if (!(settings_.step > 0.0)) settings_.step = 0.25;
  if (!(settings_.frame_ms > 0.0)) settings_.frame_ms = 1000.0 / 60.0;
  settings_.window = std::max(settings_.window, 6);
  set_device_ratio(1.0);
}

void DrawingResolution::set_device_ratio(double device) {
  if (!std::isfinite(device) || device <= 0.0) device = 1.0;
  // A repeated call with the same ratio must change nothing, or steps already taken would be lost.
  if (known_ && device == device_) return;
  known_ = true;
  device_ = device;
  ratio_ = std::min(device_, settings_.cap);
  scale_ = 1.0;
  steps_ = 0;
  settle_ = settle_frames;
  intervals_.clear();
  scene_ratios_.clear();
}

void DrawingResolution::begin_scene(const std::string& name, int frames) {
  // Stored before the lookup, so beginning the same scene again finds its current values.
  if (!scene_.empty()) scene_ratios_[scene_] = {ratio_, scale_};
  scene_ = name;
  auto kept = scene_ratios_.find(name);
  ratio_ = kept != scene_ratios_.end() ? kept->second.first : std::min(device_, settings_.cap);
  scale_ = kept != scene_ratios_.end() ? kept->second.second : 1.0;
  settle_ = std::max(frames, settle_frames);
  intervals_.clear();
}

bool DrawingResolution::frame_interval(double ms) {
  // Rejected intervals neither use up the settling count nor empty the window.
  if (!std::isfinite(ms) || ms <= 0.0 || ms > longest_counted_ms) return false;
  if (settle_ > 0) {
    --settle_;
    return false;
  }
  intervals_.push_back(ms);
  if (static_cast<int>(intervals_.size()) < settings_.window) return false;
  const double late_ms = settings_.frame_ms * 1.25;
  const auto late = std::count_if(intervals_.begin(), intervals_.end(), [&](double v) { return v > late_ms; });
  // With 60 intervals, 10 late ones pass and 11 cause a step.
  const bool running_late = late * 6 > static_cast<long>(intervals_.size());
  std::nth_element(intervals_.begin(), intervals_.begin() + static_cast<long>(intervals_.size() / 2),
                   intervals_.end());
  median_ = intervals_[intervals_.size() / 2];
  intervals_.clear();
  const double lowest = std::min(settings_.lowest, std::min(device_, settings_.cap));
  if (!running_late) return false;
  if (ratio_ > lowest) {
    ratio_ = std::max(lowest, ratio_ - settings_.step);
  } else if (scale_ > settings_.lowest_scale) {
    // The buffer as low as the UI may go: the 3D view is drawn smaller instead.
    scale_ = std::max(settings_.lowest_scale, scale_ - 0.25);
  } else {
    return false;
  }
  ++steps_;
  settle_ = settle_frames;
  return true;
}

}  // namespace web
