/*
 * Loads the starting scene, then advances the runtime by one fixed frame time per turn until the
 * frame count is used up or a quit is requested, and saves the preferences. A scene that fails to
 * load returns 1 before any frame and without that save.
 */
#include "platform/headless/headless_loop.h"

#include <cstdio>

#include "platform/engine/engine.h"

namespace headless {

int run_headless(const LoopOptions& options) {
  engine::Runtime& rt = engine::runtime();
  if (options.echo_log) {
    engine::log().set_sink([](const engine::LogLine& line) {
      std::fprintf(line.level == engine::LogLevel::info ? stdout : stderr, "%s\n",
                   line.text.c_str());
    });
  }
  // A fixed frame time: file reads complete in the frame after they were asked for.
  rt.web().set_wait_for_workers(true);
  try {
    if (options.scene.empty()) {
      rt.scenes().load_now(0);
    } else {
      rt.scenes().load_now(options.scene);
    }
  } catch (const engine::SceneError& e) {
    std::fprintf(stderr, "loadspot: %s\n", e.what());
    return 1;
  }
  for (int64_t n = 0; options.frames < 0 || n < options.frames; ++n) {
    rt.frame(options.frame_time);
    // Tested after the frame, so the frame that asks to quit still runs in full.
    if (rt.device().quit_requested()) break;
  }
  rt.prefs().save();
  return 0;
}

}  // namespace headless
