#pragma once
// The program's autoplay and replay commands (see autoplay.cpp).

#include <cstdint>
#include <functional>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct AutoplayOptions {
  std::vector<std::string> modes;  // mode scenes; empty: all four
  std::optional<long> level;       // one level, counted from 1 (app/level_numbers.h); empty: every level
  // How the pilot's hands work: "keyboard", "gamepad", "throttle" (platform/autopilot/pilot.h);
  // each level is driven once with each. Empty: keyboard.
  std::vector<std::string> inputs;
  int jobs = 1;
  std::optional<std::filesystem::path> report;  // .csv or .json
  std::optional<std::filesystem::path> maps;    // a folder for the level maps
  std::optional<std::filesystem::path> record;  // one level only: its recording
  std::filesystem::path assets;
  std::string version;
};

// Drives the levels; prints one line per level and a summary. 0 when every level was won,
// 1 when some were not, 2 for bad options. Levels are numbered from 1 in everything it prints
// and writes (the lines, the report, the map files).
int run_autoplay(const AutoplayOptions& options);

// Runs the game in its window from `scene`; `before` runs before each frame with the measured
// frame time and returns the one to run; the window closes once `stop` says so. Returns the
// window's exit status.
using WindowRunner = std::function<int(const std::string& scene, std::function<float(float)> before,
                                       std::function<bool()> stop)>;

struct ReplayOptions {
  std::filesystem::path file;
  std::filesystem::path assets;
  std::string version;
  WindowRunner window;  // set: play back in the window
};

// Recording the window game or the headless game: begin() before the first frame (the
// preference store as it is now is part of the recording), capture() before each frame,
// finish() writes the file. Returns false (and says why) when the file cannot be written.
void begin_recording(const std::string& scene, const std::string& version);
float capture_frame(float dt);
bool finish_recording(const std::filesystem::path& file);

// The headless game from build-list position 0, recorded (loadspot --headless --record FILE).
int run_headless_recorded(int64_t frames, const std::filesystem::path& file, const std::string& version);

// Plays a recording back headless and checks its final state: 0 same, 1 different, 2 the file
// could not be read.
int run_replay(const ReplayOptions& options);

// The final state that recordings keep: the running level's result ("won", "lost", "playing",
// "paused", or "none" outside a level).
std::string level_result();

// One step of the autopilot in the window's attract mode: drives until the player touches
// the controls. Returns false once the player has taken over.
bool attract_step();

}  // namespace app
