// Speed of the parking modes: loading "Parking" (50 level layouts), and frames in play of its
// busiest levels (the car driving, physics against the layout's obstacles and moving barriers,
// the bay's gauge step, the crash detector, the countdown and the HUD).

#include <benchmark/benchmark.h>

#include "bench/level_bench.h"

#include "parking/CrashDetector.h"
#include "platform/engine/engine.h"
#include "platform/engine/physics/physics.h"
#include "platform/vehicles/vehicles.h"

namespace {

// One frame of play in "Parking" level `state.range(0)`.
void BM_ParkingFrame(benchmark::State& state) {
  engine::Runtime& rt = bench::fresh_runtime();
  bench::start_level(rt, loadspot::CarParking, static_cast<int32_t>(state.range(0)));
  engine::Object* car = rt.scenes().find("/PlayerCar");
  const glm::vec3 start = car->position();
  const float yaw = engine::Object::to_euler_degrees(car->rotation()).y;
  // Back to the start every 5 s of play, before the circle leaves the layout.
  bench::drive_frames(state, rt, *car, 300, [&] {
    bench::restart_straight_drive(rt, *car, start, yaw, 0.25f);
  });
  // Whether the level was still in play at the end.
  state.counters["in_play"] = rt.time().time_scale > 0.0f ? 1 : 0;
  rt.reset();
}
// Level 38: the longest slalom (the most pieces); level 48: four moving barriers.
BENCHMARK(BM_ParkingFrame)->Arg(38)->Arg(48)->Unit(benchmark::kMicrosecond);

// Loading a parking scene (read, build, bind, creation steps) and its level start.
void BM_ParkingLoad(benchmark::State& state) {
  engine::Runtime& rt = bench::fresh_runtime();
  const char* scene = state.range(0) == 0 ? loadspot::CarParking.scene
                                          : loadspot::BikeParking.scene;
  for (auto _ : state) {
    rt.scenes().load_now(scene);
    rt.frame(1.0f / 60.0f);
  }
  state.counters["objects"] = static_cast<double>(engine::object_table().live());
  rt.reset();
}
// 0: "Parking", 1: "BikeParking".
BENCHMARK(BM_ParkingLoad)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
