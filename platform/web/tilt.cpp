// The phone's tilt for the tilt steering: the browser's device orientation, turned into a
// steering value as a wheel would give it with the phone held sideways (either way round).

#include <emscripten/html5.h>

#include <algorithm>

#include "platform/engine/input.h"

namespace web {

namespace {

// Degrees of tilt for full lock.
constexpr double kFullLock = 25.0;

EM_BOOL on_orientation(int, const EmscriptenDeviceOrientationEvent* e, void*) {
  if (!e) return EM_FALSE;
  EmscriptenOrientationChangeEvent o{};
  int angle = 90;
  if (emscripten_get_orientation_status(&o) == EMSCRIPTEN_RESULT_SUCCESS) angle = o.orientationAngle;
  // Held sideways, turning the phone like a wheel tips it about its long side: beta. Upside
  // down the other way round; upright (a phone held tall) the side-to-side tilt, gamma.
  double degrees = e->beta;
  if (angle == -90 || angle == 270) degrees = -e->beta;
  else if (angle == 0 || angle == 180) degrees = angle == 0 ? e->gamma : -e->gamma;
  engine::Input& in = engine::input();
  in.tilt_available = true;
  in.tilt = static_cast<float>(std::clamp(degrees / kFullLock, -1.0, 1.0));
  return EM_FALSE;
}

[[maybe_unused]] const bool listening = [] {
  emscripten_set_deviceorientation_callback(nullptr, EM_FALSE, on_orientation);
  return true;
}();

}  // namespace

}  // namespace web
