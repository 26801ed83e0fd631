#pragma once
// Game time: the global time scale, scaled and unscaled frame time, a cap on one frame's time,
// and the target frame rate.

#include <cstdint>

namespace engine {

struct Time {
  float time_scale = 1.0f;
  float delta = 0.0f;           // scaled seconds of the current frame
  float unscaled_delta = 0.0f;  // real seconds of the current frame
  double game_time = 0.0;       // scaled seconds since start
  double unscaled_time = 0.0;
  float max_delta = 1.0f / 3.0f;  // a longer frame (a stall) counts as this long
  float fixed_delta = 0.02f;      // physics steps, 50 per second of game time
  float fixed_accumulator = 0.0f;
  int target_frame_rate = -1;  // -1: as fast as the platform likes
  uint64_t frame_count = 0;

  // The frame time to count, after the cap.
  float capped(float unscaled) const { return unscaled > max_delta ? max_delta : unscaled; }
};

}  // namespace engine
