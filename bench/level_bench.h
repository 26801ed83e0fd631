#pragma once
// What the mode benchmarks share: a fresh runtime on the game's own scenes, a level of a mode
// started as the menu would start it, and the measured frames of a car driving in it.

#include <benchmark/benchmark.h>

#include "core/LevelCountdown.h"
#include "core/Modes.h"
#include "parking/CrashDetector.h"
#include "platform/engine/engine.h"
#include "platform/engine/physics/physics.h"
#include "platform/vehicles/vehicles.h"

namespace bench {

inline engine::Runtime& fresh_runtime() {
  engine::Runtime& rt = engine::runtime();
  rt.reset();
  rt.prefs().clear();
  rt.scenes().set_data_root(LOADSPOT_SOURCE_DIR);
  rt.scenes().load_build_list();
  return rt;
}

// Loads the mode scene on `level` and runs its level start.
inline void start_level(engine::Runtime& rt, const loadspot::ModeInfo& mode, int32_t level) {
  rt.prefs().set_int(mode.selected_level_key, level);
  rt.scenes().load_now(mode.scene);
  rt.frame(1.0f / 60.0f);
}

// A full countdown again, so the level never ends while it is measured.
inline void refill_countdown(engine::Runtime& rt) {
  if (engine::Object* canvas = rt.scenes().find("/Canvas"))
    if (auto* countdown = canvas->get_component<loadspot::LevelCountdown>())
      countdown->timeToCompleteLevel = 60.0f;
}

// The car back on its start, driving straight on at `throttle`, with a full countdown and, in
// the parking modes, all its stars (so the level never ends while it is measured).
inline void restart_straight_drive(engine::Runtime& rt, engine::Object& car, glm::vec3 start,
                                   float yaw, float throttle) {
  engine::physics_place(car, start, yaw);
  vehicles::hold_input(car, {throttle, 0.0f, 0.0f, false});
  refill_countdown(rt);
  if (auto* detector = car.get_component<loadspot::CrashDetector>()) {
    detector->starscount = 0;
    detector->cancel_invoke("failure");
  }
}

// The measured frames: `restart()` puts the car back every `restart_every` frames (outside the
// timing). Reports how far the car got between restarts, so the figure is of a car really
// driving.
template <typename Restart>
void drive_frames(benchmark::State& state, engine::Runtime& rt, engine::Object& car,
                  int restart_every, Restart restart) {
  const glm::vec3 start = car.position();
  restart();
  int frames = 0;
  double metres = 0.0;
  int drives = 0;
  for (auto _ : state) {
    rt.frame(1.0f / 60.0f);
    if (++frames % restart_every == 0) {
      state.PauseTiming();
      metres += glm::length(car.position() - start);
      ++drives;
      restart();
      state.ResumeTiming();
    }
  }
  if (drives > 0) state.counters["metres_per_drive"] = metres / drives;
}

}  // namespace bench
