#pragma once
// The pixel ratio of the page's drawing buffer: how many buffer pixels to a page (CSS) pixel.
// A phone's screen may have three or more; drawing all of them costs more than the phone's
// browser can give a frame. The ratio starts at the screen's own, capped (2 by default), and is
// lowered one step at a time while the browser's frames run late (more than one in six of the
// last 60 over 1.25 frame times at 60 frames a second), down to the lowest (1, or the screen's
// own where that is less); frames still late there draw the 3D view at a lower render scale
// (0.75, then 0.5), the UI still at the buffer's full resolution. Once lowered it stays for the
// scene (each scene keeps its own); a screen of another ratio starts afresh. The UI is laid out on the buffer's pixels, so its size on the page stays the
// same at every ratio; only its sharpness follows the buffer's.
//
// The page's loop feeds it the time between two of the browser's frames; intervals of a page
// hidden or held still, longer than a quarter of a second (a scene loading), or of the first two
// seconds of a scene (begin_scene) do not count.

#include <cstddef>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace web {

class DrawingResolution {
 public:
  struct Settings {
    double cap = 2.0;      // the highest ratio drawn
    double lowest = 1.0;   // the lowest the steps go
    double step = 0.25;    // one step down
    double lowest_scale = 0.5;  // the 3D view's render scale, once the ratio is at its lowest
    double frame_ms = 1000.0 / 60.0;
    int window = 60;       // frames looked at before a step
  };

  DrawingResolution() : DrawingResolution(Settings{}) {}
  explicit DrawingResolution(Settings settings);

  // The screen's own pixel ratio (window.devicePixelRatio); a new one starts afresh.
  void set_device_ratio(double device);
  // A scene began: its first `frames` intervals do not count (they compile programs and upload
  // pictures, which says nothing about the frames after). Each scene keeps the ratio its own
  // frames brought it to (a menu of full-screen panels may need a lower one than a level, or the
  // other way round); a scene not seen before starts at the capped ratio.
  void begin_scene(const std::string& name, int frames = 120);
  // One interval between the browser's frames, in milliseconds. True when the ratio changed.
  bool frame_interval(double ms);

  double ratio() const { return ratio_; }
  // The 3D view's render scale (1 until the ratio is at its lowest and frames still run late).
  double render_scale() const { return scale_; }
  double device_ratio() const { return device_; }
  double cap() const { return settings_.cap; }
  int steps() const { return steps_; }
  // The median interval of the last 60 counted (0 before there were as many).
  double median_interval() const { return median_; }

 private:
  Settings settings_;
  double device_ = 1.0, ratio_ = 1.0, scale_ = 1.0;
  int steps_ = 0;
  int settle_ = 0;  // intervals left out after a change (the buffer made again)
  bool known_ = false;
  std::string scene_;
  std::map<std::string, std::pair<double, double>> scene_ratios_;  // ratio, scale; this screen
  double median_ = 0.0;
  std::vector<double> intervals_;
};

}  // namespace web
