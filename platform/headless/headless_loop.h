#pragma once
// Headless play: the build list from position 0 (or a named scene) with a fixed frame time, no window, no sound
// card. The same run gives the same result every time.

#include <cstdint>
#include <string>

namespace headless {

struct LoopOptions {
  int64_t frames = -1;  // -1: until the game quits
  float frame_time = 1.0f / 60.0f;
  bool echo_log = true;  // print the log to standard output as it is written
  std::string scene;     // a scene of the build list to start in; empty: position 0
};

// Returns the process exit status.
int run_headless(const LoopOptions& options);

}  // namespace headless
