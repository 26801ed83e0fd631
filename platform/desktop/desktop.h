#pragma once
// The desktop game: what app/main.cpp calls.
//
//   run_window      the game in a window (or full screen) from a scene of the build list.
//   run_screenshot  renders frames of a named scene at a fixed frame time into a PNG, with no
//                   window on screen (works under Xvfb).
//   run_benchmark   frame times of a scene at a given size: median and 99th percentile.
//
// Each returns the process exit status: 0 fine, 1 an error (said on standard error), 2 no display
// (the message says how to run without one). The caller opens the preference store first if it
// wants one on disk. Keys: arrows/WASD and the rest reach the game through the engine's input;
// Escape (and a game controller's Back) presses the button of the topmost active object tagged
// "EscapeButton"; F11 or Alt+Enter toggles full screen.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/graphics_quality.h"

namespace desktop {

// Shared by all three.
struct CommonOptions {
  // The folder with scenes/ (build.json and the scene files) and assets/. Empty: the runtime's
  // data root as the caller set it (its build list is read if not read yet).
  std::filesystem::path data_root;
  // More folders searched for sounds, fonts and textures after <data root>/assets.
  std::vector<std::filesystem::path> asset_roots;
  // Then the source tree's assets/, for a program run from its build tree; an installed
  // program sets this to false so that nothing missing from its own folders goes unnoticed.
  bool source_tree_assets = true;
  int width = 1280, height = 720;  // window (or picture) size in pixels
  int msaa = -1;                   // anti-aliasing samples; -1: automatic
  // The 3D view's resolution as a fraction of the window's (0.25 to 1); the UI is drawn at full.
  float render_scale = 1.0f;
  int shadow_quality = 2;          // the sun's shadows: 0 off, 1 low, 2 high
  bool shadows_fixed = false;     // the shadows above whatever the graphics level says
  // The player's graphics setting sets the render scale (times the one above), anti-aliasing
  // and shadows, and is measured for while nothing is stored (see AppConfig).
  bool follow_graphics = false;
  std::optional<engine::GraphicsLevel> graphics;  // a fixed level instead
  bool echo_log = true;            // print the engine log to the console as it is written
  // The file that programs the game starts (the browser for a store page) write their output
  // to, appended: the log file, so that a browser's complaints stay off the player's terminal;
  // empty: the terminal.
  std::filesystem::path program_output;
  // Said after "no display ...": how to run this program without one (e.g. its headless mode).
  std::string headless_hint;
};

struct WindowOptions : CommonOptions {
  bool fullscreen = false;
  std::string scene;         // a scene of the build list to start in; empty: position 0
  bool sound = true;
  int64_t frames = -1;       // stop after this many frames; -1: until the player quits
  // Runs just before each frame with the measured frame time and returns the one to run;
  // once `stop` says so the window closes.
  std::function<float(float)> before_frame;
  std::function<bool()> stop;
};

struct ScreenshotOptions : CommonOptions {
  std::filesystem::path file;  // the PNG to write
  std::string scene;           // a scene of the build list (required)
  bool scene_only = false;     // the 3D view alone, without the scene's UI (pictures of levels)
  int frames = 60;             // frames run before the picture is taken
  float frame_time = 1.0f / 60.0f;
  // Written into the preference store under `level_key` before the scene loads (--level N).
  std::optional<int> level;
  std::string level_key;
  // Runs once the runtime is ready, just before the scene loads (more preferences, a seed).
  std::function<void()> before_load;
  // Runs once the scene has loaded, before the frames (buttons pressed to open a panel); returns
  // "" or what went wrong.
  std::function<std::string()> after_load;
  ScreenshotOptions() { echo_log = false; }
};

struct BenchmarkOptions : CommonOptions {
  std::string scene;   // required
  int warmup = 60;     // frames not counted
  int frames = 600;    // frames measured
  bool offscreen = false;  // drawing only, without presenting to a window on screen
  // The throttle held down (and the wheel a little to the left) through every frame: a level
  // being driven, whose picture changes every frame.
  bool drive = false;
  std::optional<int> level;
  std::string level_key;
  std::function<void()> before_load;
  BenchmarkOptions() { echo_log = false; }
};

struct BenchmarkResult {
  double median_ms = 0, p99_ms = 0, mean_ms = 0, max_ms = 0;  // wall clock per frame
  // Processor time per frame, every thread of the process (the software renderer's too).
  double cpu_median_ms = 0, cpu_p99_ms = 0, cpu_mean_ms = 0;
  // The same for the frames that drew a new picture (the others found it unchanged).
  int frames_redrawn = 0;
  double redrawn_median_ms = 0, redrawn_cpu_median_ms = 0, redrawn_cpu_mean_ms = 0;
  // The lowest tenth of those frames' processor times: what a frame costs when the machine's
  // other work leaves it alone (steadier than the median on a shared machine).
  double redrawn_cpu_p10_ms = 0;
  double resident_mib = 0;  // resident memory at the end of the run
  float render_scale = 1.0f;
  int frames = 0, width = 0, height = 0, msaa = 0;
  int objects_drawn = 0, shadows = 0;
  std::string renderer;  // the OpenGL renderer's name
};

int run_window(const WindowOptions& options);
int run_screenshot(const ScreenshotOptions& options);
// Prints the figures; `result` (if given) receives them.
int run_benchmark(const BenchmarkOptions& options, BenchmarkResult* result = nullptr);

// Resident memory of this process in MiB (0 where /proc is not there).
double resident_mib();

// The message for a machine without a display.
std::string no_display_message(const std::string& reason, const std::string& hint);

}  // namespace desktop
