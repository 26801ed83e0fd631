// Engine speed: one frame of a large scene, many pending delayed calls, loading a large file,
// creating and unloading many root objects.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

#include "platform/engine/engine.h"

namespace {

namespace fs = std::filesystem;

// A component with a frame step that does a little work, as game components do.
class Spinner : public engine::Component {
  ENGINE_COMPONENT(Spinner)
 public:
  float speed = 90.0f;
  void on_frame() override {
    engine::Object& o = object();
    o.set_local_rotation(o.local_rotation() *
                         engine::Object::euler_degrees({0, speed * engine::runtime().time().delta, 0}));
  }
  void Tick() { ++ticks; }
  int ticks = 0;
};

ENGINE_REGISTER_COMPONENT(Spinner, t) { t.field("speed", &Spinner::speed).op("Tick", &Spinner::Tick); }

// A data root holding one scene of `objects` objects, every tenth with a Spinner.
fs::path write_scene(int objects) {
  fs::path root = fs::temp_directory_path() / ("loadspot-bench-" + std::to_string(objects));
  fs::create_directories(root / "scenes");
  std::ofstream(root / "scenes" / "build.json") << R"({"scenes": ["Big"]})";
  nlohmann::json scene;
  scene["materials"] = {{"Grey", {{"color", {0.5, 0.5, 0.5}}}}};
  nlohmann::json roots = nlohmann::json::array();
  // 100 groups of objects/100 each: a realistic depth rather than a flat list.
  int per_group = objects / 100;
  for (int g = 0; g < 100; ++g) {
    nlohmann::json group = {{"name", "Group" + std::to_string(g)}, {"children", nlohmann::json::array()}};
    for (int k = 1; k < per_group; ++k) {
      nlohmann::json o = {{"name", "Item" + std::to_string(k)}, {"position", {k * 0.5, 0, g * 0.5}}};
      if (k % 10 == 0) {
        o["components"] = {{{"type", "Spinner"}, {"speed", 45}},
                           {{"type", "MeshRenderer"}, {"mesh", "box"}, {"materials", {"Grey"}}}};
      }
      group["children"].push_back(o);
    }
    roots.push_back(group);
  }
  scene["objects"] = roots;
  std::ofstream(root / "scenes" / "Big.json") << scene.dump();
  return root;
}

void load_big(int objects) {
  engine::Runtime& rt = engine::runtime();
  rt.reset();
  rt.scenes().set_data_root(write_scene(objects));
  rt.scenes().load_build_list();
  rt.scenes().load_now("Big");
  rt.frame(1.0f / 60.0f);  // opening steps
}

// One frame of a scene with 10,000 objects, 1,000 of them with a frame step.
void BM_Frame10000Objects(benchmark::State& state) {
  load_big(10000);
  engine::Runtime& rt = engine::runtime();
  for (auto _ : state) rt.frame(1.0f / 60.0f);
  state.counters["objects"] = static_cast<double>(engine::object_table().live());
  rt.reset();
}
BENCHMARK(BM_Frame10000Objects)->Unit(benchmark::kMicrosecond);

// The same frame with 10,000 delayed calls waiting (due later).
void BM_FrameWith10000PendingCalls(benchmark::State& state) {
  load_big(10000);
  engine::Runtime& rt = engine::runtime();
  engine::Object* host = rt.scenes().create_object("Host");
  auto* s = host->add_component<Spinner>();
  for (int k = 0; k < 10000; ++k) s->invoke("Tick", 1000.0 + k);
  for (auto _ : state) rt.frame(1.0f / 60.0f);
  rt.reset();
}
BENCHMARK(BM_FrameWith10000PendingCalls)->Unit(benchmark::kMicrosecond);

// Scheduling 10,000 delayed calls and running them all.
void BM_Schedule10000Calls(benchmark::State& state) {
  engine::Runtime& rt = engine::runtime();
  rt.reset();
  engine::Object* host = rt.scenes().create_object("Host");
  auto* s = host->add_component<Spinner>();
  for (auto _ : state) {
    for (int k = 0; k < 10000; ++k) s->invoke("Tick", (k % 50) * 0.001);
    rt.frame(0.1f);
  }
  rt.reset();
}
BENCHMARK(BM_Schedule10000Calls)->Unit(benchmark::kMillisecond);

// Loading a scene file of 5,000 objects (parse, build, bind, creation steps).
void BM_Load5000ObjectScene(benchmark::State& state) {
  engine::Runtime& rt = engine::runtime();
  rt.reset();
  rt.scenes().set_data_root(write_scene(5000));
  rt.scenes().load_build_list();
  for (auto _ : state) rt.scenes().load_now("Big");
  rt.reset();
}
BENCHMARK(BM_Load5000ObjectScene)->Unit(benchmark::kMillisecond);

}  // namespace

// Creating N root objects at run time and unloading them with the scene: linear in N (the
// removal from the roots' list once scanned from the front, which made it N squared).
void BM_CreateAndUnloadRoots(benchmark::State& state) {
  engine::Runtime& rt = engine::runtime();
  rt.reset();
  const auto n = static_cast<int>(state.range(0));
  for (auto _ : state) {
    for (int k = 0; k < n; ++k) rt.scenes().create_object("Root");
    rt.scenes().unload_all();
  }
  state.SetComplexityN(n);
  rt.reset();
}
BENCHMARK(BM_CreateAndUnloadRoots)->Arg(25000)->Arg(50000)->Arg(100000)->Arg(200000)->Unit(benchmark::kMillisecond)->Complexity();

BENCHMARK_MAIN();
