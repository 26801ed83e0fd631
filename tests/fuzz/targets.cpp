#include "tests/fuzz/targets.h"

#include <unistd.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/engine/engine.h"
#include "platform/headless/scenario.h"
#include "platform/headless/scenario_runner.h"
#ifdef LOADSPOT_HAS_DESKTOP
#include "platform/desktop/audio_mixer.h"
#endif

namespace fuzz {

namespace fs = std::filesystem;

namespace {

// A folder of this process's own, made once.
const fs::path& work_folder() {
  static const fs::path folder = [] {
    fs::path f = fs::temp_directory_path() / ("loadspot-fuzz-" + std::to_string(::getpid()));
    fs::remove_all(f);
    fs::create_directories(f);
    return f;
  }();
  return folder;
}

void write(const fs::path& file, const std::string& text) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << text;
}

// Keeps the engine's log from growing over millions of inputs.
void forget_log() { engine::log().clear(); }

}  // namespace

void scene_files(const uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const fs::path root = work_folder() / "scene";
  fs::create_directories(root / "scenes" / "prefabs");
  fs::create_directories(root / "assets");
  const std::string build_list = R"({"scenes": ["F", "G"]})";
  engine::Runtime& rt = engine::runtime();
  auto reload = [&] {
    rt.scenes().set_data_root(root);  // also forgets the prefabs read before
    rt.scenes().load_build_list();
  };
  write(root / "scenes" / "build.json", build_list);
  fs::remove(root / "assets" / "materials.json");
  write(root / "scenes" / "G.json", R"({"objects": [{"name": "Holder"}]})");

  // As a scene.
  write(root / "scenes" / "F.json", text);
  reload();
  try {
    rt.scenes().load_now("F");
  } catch (const engine::SceneError&) {
  }
  // As a prefab, instantiated at the root and under an object.
  write(root / "scenes" / "prefabs" / "p.json", text);
  reload();
  try {
    rt.scenes().load_now("G");
    rt.scenes().instantiate("p");
    rt.scenes().instantiate("p", rt.scenes().find("/Holder"));
  } catch (const engine::SceneError&) {
  }
  rt.reset();
  // As the build list, and as the shared materials.
  write(root / "scenes" / "build.json", text);
  try {
    reload();
  } catch (const engine::SceneError&) {
  }
  write(root / "scenes" / "build.json", build_list);
  write(root / "assets" / "materials.json", text);
  try {
    reload();
  } catch (const engine::SceneError&) {
  }
  rt.reset();
  forget_log();
}

void preferences_file(const uint8_t* data, std::size_t size) {
  const fs::path folder = work_folder() / "prefs";
  fs::remove_all(folder);
  fs::create_directories(folder);
  const fs::path file = folder / engine::Preferences::file_name;
  write(file, std::string(reinterpret_cast<const char*>(data), size));
  engine::Preferences first;
  first.open(file);
  // Whatever was read survives a save and a read unchanged.
  first.set_int("fuzz.saved", 1);
  if (!first.save()) std::abort();
  engine::Preferences second;
  if (!second.open(file)) std::abort();
  if (second.keys() != first.keys()) std::abort();
  for (const std::string& key : first.keys()) {
    if (first.kind(key) != second.kind(key)) std::abort();
    switch (first.kind(key)) {
      case engine::Preferences::Kind::integer:
        if (first.get_int(key) != second.get_int(key)) std::abort();
        break;
      case engine::Preferences::Kind::real: {
        const float a = first.get_float(key), b = second.get_float(key);
        if (!(std::isnan(a) && std::isnan(b)) && std::memcmp(&a, &b, sizeof a) != 0) std::abort();
        break;
      }
      case engine::Preferences::Kind::text:
        if (first.get_text(key) != second.get_text(key)) std::abort();
        break;
      case engine::Preferences::Kind::none:
        std::abort();
    }
  }
  forget_log();
}

void scenario_file(const uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  headless::Script script;
  try {
    script = headless::parse_script("fuzz.scenario", text);
  } catch (const headless::ScenarioSyntaxError&) {
    return;
  }
  // Running is tried for files that ask for little play: a fuzzer's minute is not for `run 3600`.
  double frames = 0;
  for (const headless::Command& c : script.commands) {
    if (c.verb == "frame") frames += static_cast<double>(c.count.value_or(1));
    if (c.verb == "run") frames += c.numbers[0] / c.dt.value_or(1.0 / 60.0);
  }
  if (frames > 300 || script.commands.size() > 200) return;
  const fs::path file = work_folder() / "fuzz.scenario";
  write(file, text);
  headless::ScenarioOptions options;
  options.assets = LOADSPOT_TEST_DATA;
  options.data_dir = work_folder() / "scenario-store";
  fs::create_directories(*options.data_dir);
  std::ostringstream out;
  const int status = headless::run_scenarios({file.string()}, options, out);
  if (status < 0 || status > 2) std::abort();
  forget_log();
}

void wav_file(const uint8_t* data, std::size_t size) {
  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
  engine::ClipInfo info = engine::read_wav_info(in);
  if (info.found && !(info.seconds >= engine::min_clip_seconds && info.seconds <= engine::max_clip_seconds))
    std::abort();
#ifdef LOADSPOT_HAS_DESKTOP
  std::string error;
  auto clip = desktop::load_wav_bytes(data, size, error);
  if (!clip) return;
  // Played at a pitch taken from the data, looping: the output stays inside -1..1.
  desktop::Mixer mixer(44100);
  float pitch = 1.0f;
  if (size >= 4) std::memcpy(&pitch, data + size - 4, 4);
  mixer.start(1, clip, 1.0f, pitch, true);
  std::vector<float> out(2 * 512);
  mixer.mix(out.data(), 512);
  for (float v : out)
    if (!(std::abs(v) <= 1.0f)) std::abort();
#endif
}

const std::vector<Target>& targets() {
  static const std::vector<Target> all = {{"scene", &scene_files},
                                          {"preferences", &preferences_file},
                                          {"scenario", &scenario_file},
                                          {"wav", &wav_file}};
  return all;
}

}  // namespace fuzz
