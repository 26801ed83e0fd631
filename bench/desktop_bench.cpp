// Frame time of a scene in a real window: wall clock and processor time per frame (median, 99th
// percentile, mean), for all frames and for those that drew a new picture.
//   xvfb-run -a -s "-screen 0 1280x720x24" desktop_bench [--scene NAME] [--data DIR]
//       [--frames N] [--size WxH] [--msaa N] [--render-scale F] [--shadows 0|1|2] [--level N [--level-key KEY]]
//       [--graphics LOW|MEDIUM|HIGH] [--offscreen] [--drive] [--hint-seen] [--all]
// --graphics draws at that graphics level (its render scale, anti-aliasing and shadows) in place
// of --msaa and --render-scale alone.
// --level N plays level N of a mode scene, counted from 1 as the game's --level does (the scene's
// index N - 1); the preference it is written under is the mode's own ("CarTransfer":
// SelectedLevelIndex, ...) unless --level-key says another. --all measures the main menu and
// level 1 of each mode one after another and ends with a table of them.
// --drive holds the throttle (and now and then the wheel) down: a level being driven draws a new
// picture every frame.
// --hint-seen plays the mode's first level as a player does after their first time: without the
// "HOW TO DRIVE" panel, which a new player's first level shows over the road for its first
// seconds (about the length of a run).
// Processor time counts every thread of the process: Mesa's software renderer draws on as many
// threads as there are cores unless LP_NUM_THREADS says otherwise.

#include <cstdio>
#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "core/Modes.h"
#include "core/PrefKeys.h"
#include "core/SceneCatalogue.h"
#include "platform/desktop/desktop.h"
#include "platform/engine/runtime.h"

namespace {

std::string mode_level_key(const std::string& scene) {
  const loadspot::ModeInfo* mode = loadspot::mode_by_scene(scene);
  return mode ? mode->selected_level_key : std::string();
}

}  // namespace

int main(int argc, char** argv) {
  desktop::BenchmarkOptions o;
  o.scene = "DesktopDemo";
  o.data_root = LOADSPOT_TEST_DATA;
  bool all = false, data_given = false, hint_seen = false;
  for (int k = 1; k < argc; k += 2) {
    std::string a = argv[k];
    if (a == "--offscreen" || a == "--all" || a == "--drive" || a == "--hint-seen") {
      (a == "--all" ? all : a == "--drive" ? o.drive : a == "--hint-seen" ? hint_seen : o.offscreen) = true;
      --k;
      continue;
    }
    std::string v = k + 1 < argc ? argv[k + 1] : "";
    if (a == "--scene") o.scene = v;
    else if (a == "--data") o.data_root = v, data_given = true;
    else if (a == "--frames") o.frames = std::atoi(v.c_str());
    else if (a == "--msaa") o.msaa = std::atoi(v.c_str());
    else if (a == "--render-scale") o.render_scale = std::strtof(v.c_str(), nullptr);
    else if (a == "--shadows") o.shadow_quality = std::atoi(v.c_str());
    else if (a == "--graphics") {
      o.graphics = engine::graphics_level_from_word(v);
      if (!o.graphics) {
        std::fprintf(stderr, "desktop_bench: --graphics takes LOW, MEDIUM or HIGH\n");
        return 2;
      }
    } else if (a == "--level") o.level = std::atoi(v.c_str()) - 1;
    else if (a == "--level-key") o.level_key = v;
    else if (a == "--size" && std::sscanf(v.c_str(), "%dx%d", &o.width, &o.height) == 2) continue;
    else {
      std::fprintf(stderr, "desktop_bench: unknown option %s\n", a.c_str());
      return 2;
    }
  }
  if (o.level && *o.level < 0) {
    std::fprintf(stderr, "desktop_bench: --level counts from 1\n");
    return 2;
  }
  if (hint_seen)
    o.before_load = [] {
      for (const loadspot::ModeInfo& mode : loadspot::modes)
        engine::runtime().prefs().set_int(std::string(loadspot::PrefKeys::HintShownPrefix) + mode.scene, 1);
    };
  if (!all) {
    if (o.level && o.level_key.empty()) o.level_key = mode_level_key(o.scene);
    int rc = desktop::run_benchmark(o);
    engine::runtime().reset();
    return rc;
  }

  // The game's own scenes: the menu standing still, then level 1 of each mode.
  if (!data_given) o.data_root = LOADSPOT_SOURCE_DIR;
  std::vector<std::pair<std::string, std::optional<int>>> runs = {
      {loadspot::SceneCatalogue::Main, std::nullopt}};
  for (const loadspot::ModeInfo& mode : loadspot::modes) runs.emplace_back(mode.scene, 0);
  std::vector<desktop::BenchmarkResult> results;
  int rc = 0;
  for (const auto& [scene, level] : runs) {
    desktop::BenchmarkOptions run = o;
    run.scene = scene;
    run.level = level;
    run.level_key = level ? mode_level_key(scene) : std::string();
    desktop::BenchmarkResult r;
    rc = std::max(rc, desktop::run_benchmark(run, &r));
    results.push_back(r);
    engine::runtime().reset();
  }
  std::printf("\n%-22s %9s %9s %9s %9s %8s %9s %9s\n", "scene", "wall med", "cpu med", "cpu mean",
              "redrawn", "of", "cpu/draw", "MiB");
  for (std::size_t k = 0; k < runs.size(); ++k) {
    const auto& r = results[k];
    std::string name = runs[k].first + (runs[k].second ? " level 1" : " (still)");
    std::printf("%-22s %9.2f %9.2f %9.2f %9d %8d %9.2f %9.1f\n", name.c_str(), r.median_ms,
                r.cpu_median_ms, r.cpu_mean_ms, r.frames_redrawn, r.frames,
                r.redrawn_cpu_median_ms, r.resident_mib);
  }
  return rc;
}
