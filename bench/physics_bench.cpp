// Physics speed: fixed steps of a busy scene (35 cars, one driven, on a ground with 200 static
// boxes) and ray casts into it. Targets: one 50 Hz step under 0.5 ms on one core, a ray cast
// under 2 us. `make -C build physics_bench && build/bench/physics_bench`.

#include <benchmark/benchmark.h>

#include <random>

#include "platform/engine/engine.h"
#include "platform/engine/physics/physics.h"
#include "platform/vehicles/vehicles.h"

namespace {

std::vector<engine::Object*>& cars() {
  static std::vector<engine::Object*> list;
  return list;
}

// The scene, built once: the game's own car prefabs on a ground among 200 boxes.
engine::Object* build_scene() {
  static engine::Object* driven = nullptr;
  if (driven) return driven;
  engine::Runtime& rt = engine::runtime();
  rt.reset();
  rt.scenes().set_data_root(LOADSPOT_SOURCE_DIR);
  rt.scenes().load_build_list();
  engine::Object* ground = rt.scenes().create_object("Ground");
  ground->set_position({0, -0.5f, 0});
  ground->add_component<engine::Collider>()->size = {600, 1, 600};
  std::mt19937 random(7);
  std::uniform_real_distribution<float> spot(-140.0f, 140.0f), side(0.5f, 3.0f);
  for (int k = 0; k < 200; ++k) {
    engine::Object* box = rt.scenes().create_object("Box" + std::to_string(k));
    float h = side(random);
    // Boxes stand clear of the car lanes (|x| < 12 every 20 units).
    float x = spot(random), z = spot(random);
    if (std::fmod(std::abs(x), 20.0f) < 12.0f) x += 12.0f;
    box->set_position({x, h * 0.5f, z});
    box->set_tag(k % 2 ? "Hurdles" : "ParkPoint");
    box->add_component<engine::Collider>()->size = {side(random), h, side(random)};
  }
  rt.scenes().create_object("CarController")->add_component<vehicles::DrivingControls>();
  const char* prefabs[] = {"sedan", "pickup", "suv", "police_car", "sports_car"};
  for (int k = 0; k < 35; ++k) {
    engine::Object* car = rt.scenes().instantiate(std::string("vehicles/") + prefabs[k % 5]);
    engine::physics_place(
        *car, {static_cast<float>((k % 7) * 20 - 60), 0.0f, static_cast<float>((k / 7) * 12 - 30)},
        0.0f);
    if (k == 0) driven = car;
  }
  cars().clear();
  for (engine::Object* root : rt.scenes().roots())
    if (root->get_component<vehicles::CarDriver>()) cars().push_back(root);
  auto* driver = driven->get_component<vehicles::CarDriver>();
  driver->player_control = true;
  vehicles::VehicleSettings::set_player_vehicle(driver);
  vehicles::DriveInput in;
  in.throttle = 0.7f;
  in.steer = 0.4f;  // round and round
  vehicles::hold_input(*driven, in);
  for (int k = 0; k < 100; ++k) rt.frame(0.02f);  // settle: the parked cars come to rest
  return driven;
}

void BM_FixedStep35Cars200Boxes(benchmark::State& state) {
  build_scene();
  engine::Runtime& rt = engine::runtime();
  uint64_t before = engine::physics().steps();
  for (auto _ : state) rt.frame(0.02f);  // one frame of 20 ms: exactly one fixed step
  state.counters["steps"] = static_cast<double>(engine::physics().steps() - before) /
                            static_cast<double>(state.iterations());
  state.counters["bodies"] = static_cast<double>(engine::physics().body_count());
}
BENCHMARK(BM_FixedStep35Cars200Boxes)->Unit(benchmark::kMicrosecond);

void BM_10000RayCasts(benchmark::State& state) {
  build_scene();
  std::mt19937 random(11);
  std::uniform_real_distribution<float> spot(-150.0f, 150.0f), height(0.3f, 6.0f), dir(-1.0f, 1.0f);
  struct Ray {
    glm::vec3 from, dir;
  };
  std::vector<Ray> rays;
  for (int k = 0; k < 10000; ++k) {
    // Half straight down (the loading point detectors), half across the ground.
    glm::vec3 d = k % 2 ? glm::vec3(0, -1, 0) : glm::vec3(dir(random), -0.1f, dir(random));
    rays.push_back({{spot(random), height(random), spot(random)}, d});
  }
  engine::physics().sync();
  int hits = 0;
  for (auto _ : state) {
    hits = 0;
    for (const Ray& r : rays) hits += engine::raycast(r.from, r.dir, 20.0f).has_value();
    benchmark::DoNotOptimize(hits);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(rays.size()));
  state.counters["hit share"] = static_cast<double>(hits) / static_cast<double>(rays.size());
}
BENCHMARK(BM_10000RayCasts)->Unit(benchmark::kMillisecond);

// The worst case: every car driven at once, none at rest.
void BM_FixedStep35CarsAllDriven(benchmark::State& state) {
  build_scene();
  engine::Runtime& rt = engine::runtime();
  vehicles::DriveInput in;
  in.throttle = 0.6f;
  in.steer = 0.5f;
  for (engine::Object* car : cars()) {
    car->get_component<vehicles::CarDriver>()->player_control = true;
    vehicles::hold_input(*car, in);
  }
  for (int k = 0; k < 50; ++k) rt.frame(0.02f);
  for (auto _ : state) rt.frame(0.02f);
}
BENCHMARK(BM_FixedStep35CarsAllDriven)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
