/*
 * Runs the desktop app in three ways: an interactive window paced to a frame rate, a hidden run
 * that saves a screenshot, and a benchmark that times frames and prints a summary. Each run
 * prepares the scene list, opens an App from the shared options, loads a scene and then steps the
 * app in a loop. The helpers report failures on stderr and hand back an exit code, which the run
 * returns at once when it is not 0. Scenes, preferences and time live in the global engine
 * runtime, so the order of preparing, opening and loading matters.
 */
#include <SDL2/SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>

#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include "platform/desktop/app.h"
#include "platform/desktop/desktop.h"
#include "platform/engine/input.h"
#include "platform/engine/log.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene.h"

namespace desktop {

std::string no_display_message(const std::string& reason, const std::string& hint) {
  std::string m = "loadspot: " + reason +
                  ".\nThere is no display here (DISPLAY or WAYLAND_DISPLAY). To run the window "
                  "without a screen, start it under Xvfb:\n  xvfb-run -a -s \"-screen 0 "
                  "1280x720x24\" loadspot ...";
  if (!hint.empty()) m += "\n" + hint;
  return m;
}

namespace {

// Info lines go to stdout and the other levels to stderr, so the two can be redirected apart. With
// `on` false the log's present sink is left as it is.
void echo_log(bool on) {
  if (!on) return;
  engine::log().set_sink([](const engine::LogLine& line) {
    std::fprintf(line.level == engine::LogLevel::info ? stdout : stderr, "%s\n", line.text.c_str());
  });
}

// Data root and build list; "" or the error.
std::string prepare_scenes(const CommonOptions& o) {
  engine::SceneManager& scenes = engine::runtime().scenes();
  try {
    // A given data root replaces the current one and its list is read anew. Without one, a build
    // list already loaded is kept, and an empty list is read from the root set earlier, if there
    // is one.
    if (!o.data_root.empty()) {
      scenes.set_data_root(o.data_root);
      scenes.load_build_list();
    } else if (scenes.build_list().empty()) {
      if (scenes.data_root().empty()) return "no data root: say where the scenes are";
      scenes.load_build_list();
    }
  } catch (const engine::SceneError& e) {
    return e.what();
  }
  return {};
}

// Copies the shared options over `config`, so callers set just the fields particular to their mode
// beforehand. Returns 0 when open, 2 when there is no display, so that scripts can tell that case
// apart, and 1 for other errors.
int open_app(App& app, const CommonOptions& o, AppConfig config) {
  config.width = o.width;
  config.height = o.height;
  config.msaa = o.msaa;
  config.render_scale = o.render_scale;
  config.shadow_quality = o.shadow_quality;
  config.shadows_fixed = o.shadows_fixed;
  config.follow_graphics = o.follow_graphics;
  config.graphics_level = o.graphics;
  config.asset_roots = o.asset_roots;
  config.source_tree_assets = o.source_tree_assets;
  config.program_output = o.program_output;
  App::OpenError kind;
  std::string error = app.open(config, &kind);
  if (error.empty()) return 0;
  if (kind == App::OpenError::no_display) {
    std::fprintf(stderr, "%s\n", no_display_message(error, o.headless_hint).c_str());
    return 2;
  }
  std::fprintf(stderr, "loadspot: %s\n", error.c_str());
  return 1;
}

// An empty name loads the first scene of the build list, index 0. A SceneError becomes a message
// and exit code 1.
int load_scene(const std::string& scene) {
  try {
    if (scene.empty()) {
      engine::runtime().scenes().load_now(0);
    } else {
      engine::runtime().scenes().load_now(scene);
    }
  } catch (const engine::SceneError& e) {
    std::fprintf(stderr, "loadspot: %s\n", e.what());
    return 1;
  }
  return 0;
}

// Must run before load_scene(), so that the scene finds the level preference in place as it loads.
// The hook comes after the preference is written and can still change it. Level 0 counts as given,
// since the test is whether the optional holds a value.
int before_scene(const std::optional<int>& level, const std::string& key,
                 const std::function<void()>& before_load) {
  if (level) {
    if (key.empty()) {
      std::fprintf(stderr, "loadspot: a level was given but no preference key to write it under\n");
      return 1;
    }
    engine::runtime().prefs().set_int(key, *level);
  }
  if (before_load) before_load();
  return 0;
}

// Processor time of the whole process (every thread: Mesa's software renderer draws on many),
// in milliseconds.
double process_cpu_ms() {
  // This can grow faster than wall time when several threads work at once. 2 s and 500,000,000 ns
  // give 2500 ms.
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

struct Spread {
  double p10 = 0, median = 0, p99 = 0, mean = 0, max = 0;
};

// Takes the values by copy because it sorts them. No values give all zeros, which is how a run
// without redrawn frames ends up in the summary.
Spread spread(std::vector<double> values) {
  Spread s;
  if (values.empty()) return s;
  double sum = 0;
  for (double v : values) sum += v;
  s.mean = sum / static_cast<double>(values.size());
  std::sort(values.begin(), values.end());
  auto at = [&](double q) {
    // Nearest rank, with no interpolation: for 10 values the median is at 0.5 * 9 + 0.5 = 5, the
    // upper of the two middle ones, and for 300 values p99 is at index 296.
    std::size_t k = static_cast<std::size_t>(q * static_cast<double>(values.size() - 1) + 0.5);
    return values[std::min(k, values.size() - 1)];
  };
  s.p10 = at(0.1);
  s.median = at(0.5);
  s.p99 = at(0.99);
  s.max = values.back();
  return s;
}

}  // namespace

// The second field of statm is the resident size in pages: 25600 pages of 4096 bytes are 100 MiB.
// Returns 0 when the file can't be opened or parsed.
double resident_mib() {
  std::FILE* f = std::fopen("/proc/self/statm", "r");
  if (!f) return 0.0;
  long pages = 0, resident = 0;
  int got = std::fscanf(f, "%ld %ld", &pages, &resident);
  std::fclose(f);
  if (got != 2) return 0.0;
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

int run_window(const WindowOptions& o) {
  echo_log(o.echo_log);
  if (std::string e = prepare_scenes(o); !e.empty()) {
    std::fprintf(stderr, "loadspot: %s\n", e.c_str());
    return 1;
  }
  App app;
  AppConfig config;
  config.fullscreen = o.fullscreen;
  config.sound = o.sound;
  config.before_frame = o.before_frame;
  if (int rc = open_app(app, o, config)) return rc;
  if (int rc = load_scene(o.scene)) return rc;
  using clock = std::chrono::steady_clock;
  // The deadline moves on by whole frame intervals instead of being measured from the end of each
  // sleep, so a frame that wakes a little late does not slow the average rate.
  auto next = clock::now();
  // A negative frame count runs until the app or the stop callback ends the loop.
  for (int64_t n = 0; o.frames < 0 || n < o.frames; ++n) {
    if (!app.step()) break;
    if (o.stop && o.stop()) break;
    // -1 is "as the platform likes": 60 frames a second here (vsync alone may not hold it back).
    int rate = engine::runtime().time().target_frame_rate;
    if (rate <= 0) rate = 60;
    if (app.paused()) rate = std::min(rate, 30);  // a paused window needs few frames
    if (rate > 0) {
      // The cap of 1000 keeps the interval at 1 ms or longer; 60 frames a second give 16,666,666
      // ns.
      next += std::chrono::nanoseconds(1000000000LL / std::min(rate, 1000));
      auto now = clock::now();
      // Without this, a 500 ms stall at 60 frames a second would be followed by about 30 frames
      // run without sleeping to catch up.
      if (next < now - std::chrono::milliseconds(100)) next = now;  // fell behind: start afresh
      std::this_thread::sleep_until(next);
    }
  }
  engine::runtime().prefs().save();
  app.close();
  return 0;
}

int run_screenshot(const ScreenshotOptions& o) {
  echo_log(o.echo_log);
  if (o.file.empty() || o.scene.empty()) {
    std::fprintf(stderr, "loadspot: a screenshot needs a file and a scene\n");
    return 1;
  }
  if (std::string e = prepare_scenes(o); !e.empty()) {
    std::fprintf(stderr, "loadspot: %s\n", e.c_str());
    return 1;
  }
  // Checked before the window is opened, so a misspelt scene name fails early and names the list
  // that was searched.
  if (engine::runtime().scenes().build_index(o.scene) < 0) {
    std::fprintf(stderr, "loadspot: scene \"%s\" is not in the build list %s\n", o.scene.c_str(),
                 (engine::runtime().scenes().data_root() / "scenes" / "build.json").string().c_str());
    return 1;
  }
  App app;
  AppConfig config;
  config.hidden = true;
  config.scene_ui = !o.scene_only;
  config.vsync = false;
  config.sound = false;
  if (int rc = open_app(app, o, config)) return rc;
  if (int rc = before_scene(o.level, o.level_key, o.before_load)) return rc;
  if (int rc = load_scene(o.scene)) return rc;
  if (o.after_load) {
    if (std::string e = o.after_load(); !e.empty()) {
      std::fprintf(stderr, "loadspot: %s\n", e.c_str());
      return 1;
    }
  }
  // At least one frame is stepped even when 0 are asked for, so there is a picture to save. Each
  // step gets the same frame_time, however long the frame really took.
  for (int n = 0; n < std::max(o.frames, 1); ++n)
    if (!app.step(o.frame_time)) break;
  // The picture has to be taken while the app is open; its error is kept until after close() and
  // then reported.
  std::string error = app.save_png(o.file);
  app.close();
  if (!error.empty()) {
    std::fprintf(stderr, "loadspot: screenshot: %s\n", error.c_str());
    return 1;
  }
  return 0;
}

// Times step() over warmup + frames steps and records just those after the warm-up. Frames that
// drew a new picture are also kept apart, because frames that reuse the last picture would pull
// the figures down.
int run_benchmark(const BenchmarkOptions& o, BenchmarkResult* result) {
  echo_log(o.echo_log);
  if (o.scene.empty()) {
    std::fprintf(stderr, "loadspot: a benchmark needs a scene\n");
    return 1;
  }
  if (std::string e = prepare_scenes(o); !e.empty()) {
    std::fprintf(stderr, "loadspot: %s\n", e.c_str());
    return 1;
  }
  App app;
  AppConfig config;
  config.vsync = false;
  config.sound = false;
  config.hidden = o.offscreen;
  if (int rc = open_app(app, o, config)) return rc;
  if (int rc = before_scene(o.level, o.level_key, o.before_load)) return rc;
  if (int rc = load_scene(o.scene)) return rc;
  std::vector<double> times, cpu_times, drawn_times, drawn_cpu_times;
  using clock = std::chrono::steady_clock;
  for (int n = 0; n < o.warmup + o.frames; ++n) {
    auto start = clock::now();
    double cpu_start = process_cpu_ms();
    // The counter is compared after the step: a different value means that this frame drew a new
    // picture.
    uint64_t changed_before = app.frames_changed();
    if (o.drive) {
      // Up stays held while left is down on one frame in four (n = 0, 4, 8 and so on), which
      // steers gently so that the view keeps changing.
      engine::input().set_key("up", true);
      engine::input().set_key("left", n % 4 == 0);
    }
    if (!app.step(1.0f / 60.0f)) break;
    // Without this wait the clock would stop while the graphics work was still pending, and its
    // cost would fall on a later frame.
    gl::Finish();  // the frame is done, not just queued
    double ms = std::chrono::duration<double, std::milli>(clock::now() - start).count();
    double cpu = process_cpu_ms() - cpu_start;
    if (n >= o.warmup) {
      times.push_back(ms);
      cpu_times.push_back(cpu);
      if (app.frames_changed() != changed_before) {
        drawn_times.push_back(ms);
        drawn_cpu_times.push_back(cpu);
      }
    }
  }
  // The app's figures are read before close(). Object and shadow counts are those of the last
  // frame, not averages.
  BenchmarkResult r;
  r.frames = static_cast<int>(times.size());
  r.width = app.frame_size().x;
  r.height = app.frame_size().y;
  r.msaa = app.msaa();
  r.renderer = app.renderer_name();
  r.objects_drawn = app.render_stats().objects;
  r.shadows = app.render_stats().shadows;
  r.render_scale = app.render_scale();
  Spread wall = spread(times), cpu = spread(cpu_times);
  r.median_ms = wall.median;
  r.p99_ms = wall.p99;
  r.max_ms = wall.max;
  r.mean_ms = wall.mean;
  r.cpu_median_ms = cpu.median;
  r.cpu_p99_ms = cpu.p99;
  r.cpu_mean_ms = cpu.mean;
  r.frames_redrawn = static_cast<int>(drawn_times.size());
  Spread drawn_wall = spread(drawn_times), drawn_cpu = spread(drawn_cpu_times);
  r.redrawn_median_ms = drawn_wall.median;
  r.redrawn_cpu_median_ms = drawn_cpu.median;
  r.redrawn_cpu_mean_ms = drawn_cpu.mean;
  r.redrawn_cpu_p10_ms = drawn_cpu.p10;
  r.resident_mib = resident_mib();
  app.close();
  std::printf(
      "scene %s at %dx%d, %d frames (%s, msaa %d, render scale %.2f): wall median %.2f ms, 99th "
      "percentile %.2f ms, mean %.2f ms, max %.2f ms; processor time median %.2f ms, 99th "
      "percentile %.2f ms, mean %.2f ms; %d frames drew a new picture: wall median %.2f ms, "
      "processor time median %.2f ms, mean %.2f ms, lowest tenth %.2f ms; %d objects drawn, %d blob shadows; %.1f MiB "
      "resident\n",
      o.scene.c_str(), r.width, r.height, r.frames, r.renderer.c_str(), r.msaa, r.render_scale,
      r.median_ms, r.p99_ms, r.mean_ms, r.max_ms, r.cpu_median_ms, r.cpu_p99_ms, r.cpu_mean_ms,
      r.frames_redrawn, r.redrawn_median_ms, r.redrawn_cpu_median_ms, r.redrawn_cpu_mean_ms,
      r.redrawn_cpu_p10_ms, r.objects_drawn, r.shadows, r.resident_mib);
  if (result) *result = r;
  // Fails when nothing was measured, for instance when the app ended during the warm-up.
  return r.frames > 0 ? 0 : 1;
}

}  // namespace desktop
