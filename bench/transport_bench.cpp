// Speed of the car transport mode: frames of "CarTransfer" level 0 in play (the car driving,
// physics, the loading point's ray, the countdown and the HUD), and loading the scene.

#include <benchmark/benchmark.h>

#include "core/PrefKeys.h"
#include "core/SceneCatalogue.h"
#include "core/TimeController.h"
#include "platform/engine/engine.h"
#include "platform/engine/physics/physics.h"
#include "platform/vehicles/vehicles.h"

namespace {

engine::Runtime& fresh_runtime() {
  engine::Runtime& rt = engine::runtime();
  rt.reset();
  rt.prefs().clear();
  rt.scenes().set_data_root(LOADSPOT_SOURCE_DIR);
  rt.scenes().load_build_list();
  return rt;
}

// Puts level 0 back to its start: the first car on its start pad, driving a wide circle, and a
// full countdown (so the level never ends while it is measured).
void restart_drive(engine::Runtime& rt, glm::vec3 start, float yaw) {
  engine::Object* car = rt.scenes().find("/Vehicles/Vehicle0");
  engine::physics_place(*car, start, yaw);
  vehicles::hold_input(*car, {0.6f, 0.0f, 0.35f, false});
  if (engine::Object* canvas = rt.scenes().find("/Canvas"))
    if (auto* countdown = canvas->get_component<loadspot::TimeController>())
      countdown->timeToCompleteLevel = 60.0f;
}

void BM_CarTransferLevel0Frame(benchmark::State& state) {
  engine::Runtime& rt = fresh_runtime();
  rt.prefs().set_int(loadspot::PrefKeys::SelectedLevelIndex, 0);
  rt.scenes().load_now(loadspot::CarTransport.scene);
  rt.frame(1.0f / 60.0f);  // level start
  engine::Object* car = rt.scenes().find("/Vehicles/Vehicle0");
  const glm::vec3 start = car->position();
  const float yaw = engine::Object::to_euler_degrees(car->rotation()).y;
  restart_drive(rt, start, yaw);
  int frames = 0;
  double metres = 0.0;
  int drives = 0;
  for (auto _ : state) {
    rt.frame(1.0f / 60.0f);
    if (++frames % 600 == 0) {  // every 10 s of play
      state.PauseTiming();
      metres += glm::length(car->position() - start);
      ++drives;
      restart_drive(rt, start, yaw);
      state.ResumeTiming();
    }
  }
  // How far the car got in 10 s of play (so the figure is of a car really driving).
  if (drives > 0) state.counters["metres_per_drive"] = metres / drives;
  state.counters["realtime_x"] = benchmark::Counter(static_cast<double>(state.iterations()) / 60.0,
                                                    benchmark::Counter::kIsRate);
  rt.reset();
}
BENCHMARK(BM_CarTransferLevel0Frame)->Unit(benchmark::kMicrosecond);

// Loading "CarTransfer" (read, build, bind, creation steps) and its level start.
void BM_CarTransferLoad(benchmark::State& state) {
  engine::Runtime& rt = fresh_runtime();
  for (auto _ : state) {
    rt.scenes().load_now(loadspot::CarTransport.scene);
    rt.frame(1.0f / 60.0f);
  }
  rt.reset();
}
BENCHMARK(BM_CarTransferLoad)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
