// Speed of the level props: frames of levels in play with their props, the car driving through
// them along the route (coins, their pictures, the doors spawned at the start, the truck's park
// door, the jump ramp), and the scene loads with every level's props in them.

#include <benchmark/benchmark.h>

#include "bench/level_bench.h"

#include "parking/CrashDetector.h"
#include "platform/engine/engine.h"
#include "platform/engine/physics/physics.h"
#include "platform/vehicles/vehicles.h"

namespace {

struct Case {
  const loadspot::ModeInfo* mode;
  int32_t level;
  const char* vehicle;
};

// 0: "Parking" level 0 (double door, coins), 1: "Parking" level 7 (garage, coins, checkpoint),
// 2: "CarTransfer" level 1 (jump ramp, coins), 3: "CarTransfer" level 2 (park door, coins).
const Case kCases[] = {{&loadspot::CarParking, 0, "/PlayerCar"},
                       {&loadspot::CarParking, 7, "/PlayerCar"},
                       {&loadspot::CarTransport, 1, "/Vehicles/Vehicle2"},
                       {&loadspot::CarTransport, 2, "/Vehicles/Vehicle3"}};

void BM_PropsFrame(benchmark::State& state) {
  const Case& c = kCases[state.range(0)];
  engine::Runtime& rt = bench::fresh_runtime();
  bench::start_level(rt, *c.mode, c.level);
  rt.frame(1.0f / 60.0f);  // the spawned pieces' opening steps
  engine::Object* car = rt.scenes().find(c.vehicle);
  const glm::vec3 start = car->position();
  const float yaw = engine::Object::to_euler_degrees(car->rotation()).y;
  // Back to the start every 4 s of play: through the props and before the goal.
  bench::drive_frames(state, rt, *car, 240, [&] {
    bench::restart_straight_drive(rt, *car, start, yaw, 0.5f);
  });
  state.counters["coins"] = rt.prefs().get_int("TotalCoins", 0) / 100;
  state.counters["in_play"] = rt.time().time_scale > 0.0f ? 1 : 0;
  rt.reset();
}
BENCHMARK(BM_PropsFrame)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

// Loading a mode scene with its props (read, build, bind, creation steps) and its level start.
void BM_PropsLoad(benchmark::State& state) {
  const loadspot::ModeInfo* modes[] = {&loadspot::CarTransport, &loadspot::BikeTransport,
                                       &loadspot::CarParking, &loadspot::BikeParking};
  const loadspot::ModeInfo& mode = *modes[state.range(0)];
  engine::Runtime& rt = bench::fresh_runtime();
  for (auto _ : state) {
    rt.scenes().load_now(mode.scene);
    rt.frame(1.0f / 60.0f);
    rt.frame(1.0f / 60.0f);
  }
  state.SetLabel(mode.scene);
  rt.reset();
}
BENCHMARK(BM_PropsLoad)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
