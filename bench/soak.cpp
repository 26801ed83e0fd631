// A long headless run for memory: level starts of every mode (car and bike transport, car and
// bike parking) with the main menu between, each played for a moment with random keys and
// sticks, and the resident memory at the start and the end.
//
//   soak [--starts N] [--frames F] [--seed S]     (defaults: 10,000 starts, 30 frames each)
//
// Prints the resident set after the first 100 starts (once every mode has loaded what it keeps:
// parsed prefabs, materials, clip lengths) and every 1,000 starts, then the growth. Exit status
// 1 when the memory grew by more than a tenth from there.

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>

#include "core/Modes.h"
#include "core/SceneCatalogue.h"
#include "platform/engine/engine.h"

namespace {

long resident_kib() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

}  // namespace

int main(int argc, char** argv) {
  long starts = 10000, frames = 30;
  unsigned seed = 1;
  for (int k = 1; k + 1 < argc; k += 2) {
    const std::string a = argv[k];
    const long v = std::strtol(argv[k + 1], nullptr, 10);
    if (a == "--starts" && v > 0) starts = v;
    else if (a == "--frames" && v > 0) frames = v;
    else if (a == "--seed") seed = static_cast<unsigned>(v);
    else {
      std::fprintf(stderr, "soak [--starts N] [--frames F] [--seed S]\n");
      return 2;
    }
  }
  const char* const keys[] = {"up", "down", "left", "right", "space", "w", "a", "s", "d", "escape"};

  engine::Runtime& rt = engine::runtime();
  rt.reset();
  rt.prefs().clear();
  rt.scenes().set_data_root(LOADSPOT_SOURCE_DIR);
  rt.scenes().load_build_list();
  std::mt19937 random(seed);
  auto chance = [&](int percent) { return static_cast<int>(random() % 100) < percent; };

  long start_kib = 0, log_lines = 0;
  for (long n = 0; n < starts; ++n) {
    const loadspot::ModeInfo& m = loadspot::modes[static_cast<std::size_t>(n) % loadspot::modes.size()];
    rt.prefs().set_int(m.selected_level_key, static_cast<int32_t>(random() % static_cast<unsigned>(m.levels)));
    try {
      if (n % 10 == 0) rt.scenes().load_now(loadspot::SceneCatalogue::Main);
      rt.scenes().load_now(m.scene);
    } catch (const engine::SceneError& e) {
      std::fprintf(stderr, "soak: %s\n", e.what());
      return 1;
    }
    engine::Input& in = engine::input();
    for (long f = 0; f < frames; ++f) {
      if (f % 10 == 0) {
        for (const char* key : keys) in.set_key(key, key != keys[9] ? chance(30) : chance(3));
        in.gamepad_connected = chance(50);
        in.left_stick = {static_cast<float>(random() % 201) / 100.0f - 1.0f, 0.0f};
        in.right_trigger = static_cast<float>(random() % 101) / 100.0f;
      }
      rt.frame(1.0f / 60.0f);
      in.end_frame();
    }
    in.clear();
    // The log keeps only its newest lines, as in a long game session: nothing is emptied here.
    log_lines = static_cast<long>(engine::log().size());
    if (n + 1 == 100) {
      start_kib = resident_kib();
      std::printf("after %ld starts: resident %ld KiB\n", n + 1, start_kib);
    } else if ((n + 1) % 1000 == 0) {
      std::printf("after %ld starts: resident %ld KiB\n", n + 1, resident_kib());
    }
    std::fflush(stdout);
  }
  const long end_kib = resident_kib();
  std::printf("%ld level starts, %ld frames each, %ld log lines: resident %ld KiB after 100 starts, %ld KiB at the end (%+.1f%%)\n",
              starts, frames, log_lines, start_kib, end_kib,
              start_kib ? 100.0 * static_cast<double>(end_kib - start_kib) / static_cast<double>(start_kib) : 0.0);
  rt.reset();
  return start_kib && end_kib > start_kib + start_kib / 10 ? 1 : 0;
}
