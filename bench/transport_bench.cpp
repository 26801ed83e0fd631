// Speed of the car transport mode: frames of "CarTransfer" level 0 in play (the car driving,
// physics, the loading point's ray, the countdown and the HUD), and loading the scene.

#include <benchmark/benchmark.h>

#include "bench/level_bench.h"

#include "platform/engine/engine.h"
#include "platform/engine/physics/physics.h"
#include "platform/vehicles/vehicles.h"

namespace {

// Puts level 0 back to its start: the first car on its start pad, driving a wide circle, and a
// full countdown (so the level never ends while it is measured).
void restart_drive(engine::Runtime& rt, glm::vec3 start, float yaw) {
  engine::Object* car = rt.scenes().find("/Vehicles/Vehicle0");
  engine::physics_place(*car, start, yaw);
  vehicles::hold_input(*car, {0.6f, 0.0f, 0.35f, false});
  bench::refill_countdown(rt);
}

void BM_CarTransferLevel0Frame(benchmark::State& state) {
  engine::Runtime& rt = bench::fresh_runtime();
  bench::start_level(rt, loadspot::CarTransport, 0);
  engine::Object* car = rt.scenes().find("/Vehicles/Vehicle0");
  const glm::vec3 start = car->position();
  const float yaw = engine::Object::to_euler_degrees(car->rotation()).y;
  // Back to the start every 10 s of play.
  bench::drive_frames(state, rt, *car, 600, [&] { restart_drive(rt, start, yaw); });
  state.counters["realtime_x"] = benchmark::Counter(static_cast<double>(state.iterations()) / 60.0,
                                                    benchmark::Counter::kIsRate);
  rt.reset();
}
BENCHMARK(BM_CarTransferLevel0Frame)->Unit(benchmark::kMicrosecond);

// Loading "CarTransfer" (read, build, bind, creation steps) and its level start.
void BM_CarTransferLoad(benchmark::State& state) {
  engine::Runtime& rt = bench::fresh_runtime();
  for (auto _ : state) {
    rt.scenes().load_now(loadspot::CarTransport.scene);
    rt.frame(1.0f / 60.0f);
  }
  rt.reset();
}
BENCHMARK(BM_CarTransferLoad)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
