// Speed of the parking modes: loading "Parking" (50 level layouts), and frames in play of its
// busiest levels (the car driving, physics against the layout's obstacles and moving barriers,
// the bay's gauge step, the crash detector, the countdown and the HUD).

#include <benchmark/benchmark.h>

#include "core/PrefKeys.h"
#include "core/SceneCatalogue.h"
#include "core/TimeController_Parking.h"
#include "parking/Fail.h"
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

// The car back on the level's start marker, driving slowly up the level, with a full countdown
// and all its stars (so the level never ends while it is measured).
void restart_drive(engine::Runtime& rt, engine::Object& car, glm::vec3 start, float yaw) {
  engine::physics_place(car, start, yaw);
  vehicles::hold_input(car, {0.25f, 0.0f, 0.0f, false});
  if (engine::Object* canvas = rt.scenes().find("/Canvas"))
    if (auto* countdown = canvas->get_component<loadspot::TimeController_Parking>())
      countdown->timeToCompleteLevel = 60.0f;
  if (auto* detector = car.get_component<loadspot::Fail>()) {
    detector->starscount = 0;
    detector->cancel_invoke("failure");
  }
}

// One frame of play in "Parking" level `state.range(0)`.
void BM_ParkingFrame(benchmark::State& state) {
  engine::Runtime& rt = fresh_runtime();
  rt.prefs().set_int(loadspot::PrefKeys::SelectedLevelIndexParking,
                     static_cast<int32_t>(state.range(0)));
  rt.scenes().load_now(loadspot::CarParking.scene);
  rt.frame(1.0f / 60.0f);  // level start
  engine::Object* car = rt.scenes().find("/PlayerCar");
  const glm::vec3 start = car->position();
  const float yaw = engine::Object::to_euler_degrees(car->rotation()).y;
  restart_drive(rt, *car, start, yaw);
  int frames = 0;
  double metres = 0.0;
  int drives = 0;
  for (auto _ : state) {
    rt.frame(1.0f / 60.0f);
    if (++frames % 300 == 0) {  // every 5 s of play, before the circle leaves the layout
      state.PauseTiming();
      metres += glm::length(car->position() - start);
      ++drives;
      restart_drive(rt, *car, start, yaw);
      state.ResumeTiming();
    }
  }
  // How far the car got in 5 s (so the figure is of a car really driving) and whether the level
  // was still in play at the end.
  if (drives > 0) state.counters["metres_per_drive"] = metres / drives;
  state.counters["in_play"] = rt.time().time_scale > 0.0f ? 1 : 0;
  rt.reset();
}
// Level 38: the longest slalom (the most pieces); level 48: four moving barriers.
BENCHMARK(BM_ParkingFrame)->Arg(38)->Arg(48)->Unit(benchmark::kMicrosecond);

// Loading a parking scene (read, build, bind, creation steps) and its level start.
void BM_ParkingLoad(benchmark::State& state) {
  engine::Runtime& rt = fresh_runtime();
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
