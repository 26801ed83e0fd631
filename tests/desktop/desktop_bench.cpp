// Frame time of a scene in a real window: median and 99th percentile.
//   xvfb-run -a -s "-screen 0 1280x720x24" desktop_bench [--scene NAME] [--data DIR]
//       [--frames N] [--size WxH] [--msaa N] [--level N [--level-key KEY]] [--offscreen]
// --level N plays level N of a mode scene; the preference it is written under is the mode's
// own ("CarTransfer": SelectedLevelIndex, ...) unless --level-key says another.

#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/PrefKeys.h"
#include "core/SceneCatalogue.h"
#include "platform/desktop/desktop.h"
#include "platform/engine/runtime.h"

int main(int argc, char** argv) {
  desktop::BenchmarkOptions o;
  o.scene = "DesktopDemo";
  o.data_root = LOADSPOT_TEST_DATA;
  for (int k = 1; k < argc; k += 2) {
    std::string a = argv[k];
    if (a == "--offscreen") {
      o.offscreen = true;
      --k;
      continue;
    }
    std::string v = k + 1 < argc ? argv[k + 1] : "";
    if (a == "--scene") o.scene = v;
    else if (a == "--data") o.data_root = v;
    else if (a == "--frames") o.frames = std::atoi(v.c_str());
    else if (a == "--msaa") o.msaa = std::atoi(v.c_str());
    else if (a == "--level") o.level = std::atoi(v.c_str());
    else if (a == "--level-key") o.level_key = v;
    else if (a == "--size" && std::sscanf(v.c_str(), "%dx%d", &o.width, &o.height) == 2) continue;
    else {
      std::fprintf(stderr, "desktop_bench: unknown option %s\n", a.c_str());
      return 2;
    }
  }
  if (o.level && o.level_key.empty()) {
    if (const loadspot::ModeInfo* mode = loadspot::mode_by_scene(o.scene))
      o.level_key = mode->selected_level_key;
  }
  int rc = desktop::run_benchmark(o);
  engine::runtime().reset();
  return rc;
}
