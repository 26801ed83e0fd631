// `loadspot autoplay`: the autopilot drives levels headless from their start, as a player
// would; `loadspot replay`: plays a recording back and checks its final state. The game-side
// knowledge (which level runs, its result, countdown, hits and coins) is read here from the
// mode's running HUD; the driving itself is platform/autopilot's.

#include "app/autoplay.h"
#include "app/level_numbers.h"

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>

#include <nlohmann/json.hpp>

#include "core/LevelCountdown.h"
#include "core/LevelHud.h"
#include "core/Modes.h"
#include "core/PrefKeys.h"
#include "parking/CrashDetector.h"
#include "platform/autopilot/level_map.h"
#include "platform/autopilot/pilot.h"
#include "platform/autopilot/replay.h"
#include "platform/engine/engine.h"
#include "platform/engine/file_read.h"

namespace app {

namespace {

// The fixed step for driven levels and headless recordings, whatever the wall clock does. The
// summary turns frame counts back into seconds with it; a replay uses the recorded times instead.
constexpr float kFrame = 1.0f / 60.0f;

// Searches depth first: the object's own components, then its children in order, and the first
// match wins. An inactive object hides its whole subtree, so a component below it is not found.
template <typename T>
T* find_in(engine::Object& o) {
  if (!o.active_in_scene()) return nullptr;
  for (const auto& c : o.components())
    if (auto* t = dynamic_cast<T*>(c.get())) return t;
  for (const auto& c : o.children())
    if (T* t = find_in<T>(*c)) return t;
  return nullptr;
}

// Tries the scene roots in order and returns null when no active object carries a T. The pointer
// belongs to the scene, so look it up again after a frame rather than keeping it.
template <typename T>
T* find_live() {
  for (engine::Object* root : engine::runtime().scenes().roots())
    if (T* t = find_in<T>(*root)) return t;
  return nullptr;
}

// These words are data as well as text: play_level compares them, and recordings store them as
// their result. Changing one makes older recordings differ on replay.
const char* phase_name(loadspot::LevelHud::Phase p) {
  switch (p) {
    case loadspot::LevelHud::Phase::playing: return "playing";
    case loadspot::LevelHud::Phase::paused: return "paused";
    case loadspot::LevelHud::Phase::won: return "won";
    case loadspot::LevelHud::Phase::lost: return "lost";
  }
  return "none";
}

// The outcome of one level. It travels from the child process to the parent as JSON, so a new
// field has to be added to both to_json and from_json, or the parent sees its default.
struct LevelRun {
  std::string mode;
  int level = 0;  // the scene's index; printed and written as the level's number
  std::string inputs = "keyboard";  // the pilot's hands
  // Stays "stuck" when the frame limit is reached. The other values are "won", "lost" and "error",
  // the last for a failed process, map or recording.
  std::string result = "stuck";
  double used = 0, allotted = 0;
  int hits = 0;
  int coins = 0;
  int64_t frames = 0;
  std::string why;
  double wall = 0;  // seconds, the level's whole run
  double loop = 0;  // seconds of the frames alone (without loading)
};

// The level is written counted from 1 and from_json takes the 1 off again: index 0 goes out as 1
// and comes back as 0.
nlohmann::ordered_json to_json(const LevelRun& r) {
  return {{"mode", r.mode},   {"level", level_number(r.level)}, {"inputs", r.inputs},  {"result", r.result}, {"time_used", r.used},
          {"time_allotted", r.allotted}, {"hits", r.hits}, {"coins", r.coins},
          {"frames", r.frames}, {"why", r.why},   {"wall_seconds", r.wall}, {"loop_seconds", r.loop}};
}

// A missing key takes its default instead of failing; a missing level reads as 1 and so becomes
// index 0. A value of the wrong type throws, which collect turns into an error result.
LevelRun from_json(const nlohmann::json& j) {
  LevelRun r;
  r.mode = j.value("mode", "");
  r.level = j.value("level", 1) - 1;
  r.inputs = j.value("inputs", "keyboard");
  r.result = j.value("result", "stuck");
  r.used = j.value("time_used", 0.0);
  r.allotted = j.value("time_allotted", 0.0);
  r.hits = j.value("hits", 0);
  r.coins = j.value("coins", 0);
  r.frames = j.value("frames", int64_t{0});
  r.why = j.value("why", "");
  r.wall = j.value("wall_seconds", 0.0);
  r.loop = j.value("loop_seconds", 0.0);
  return r;
}

// Brings the process-wide runtime to a known start, with no input, no pilot and an empty
// preference store, so that earlier play cannot influence a run. load_build_list takes no path, so
// the data root has to be set before it.
void fresh(const std::filesystem::path& assets) {
  engine::Runtime& rt = engine::runtime();
  rt.reset();
  engine::input().clear();
  vehicles::DrivingControls::set_pilot(std::nullopt);
  rt.prefs().clear();
  rt.scenes().set_data_root(assets);
  rt.scenes().load_build_list();
}

// A level's map file: <Mode>-<NN>.png with the level's number.
std::filesystem::path map_file(const std::filesystem::path& folder, const char* scene, int level) {
  // Index 0 of Parking gives Parking-01.png and index 11 gives Parking-12.png. The zero keeps
  // names of one mode in level order when sorted, up to level 99.
  const int number = level_number(level);
  return folder / (std::string(scene) + "-" + (number < 10 ? "0" : "") + std::to_string(number) + ".png");
}

// Drives one level until it is won, lost, stalled or out of frames, then fills in the result, the
// map and the recording. It resets the global runtime, so levels run side by side need a process
// each. Exceptions from loading pass through to spawn, which reports them.
LevelRun play_level(const loadspot::ModeInfo& mode, int level, autopilot::Inputs inputs,
                    const AutoplayOptions& o) {
  const auto started = std::chrono::steady_clock::now();
  engine::Runtime& rt = engine::runtime();
  LevelRun run;
  run.mode = mode.scene;
  run.level = level;
  run.inputs = autopilot::inputs_name(inputs);
  fresh(o.assets);
  // The scene is loaded by name alone, so its level goes through the preference store. This has to
  // come after fresh, which clears the store, and before load_now.
  rt.prefs().set_int(mode.selected_level_key, level);
  std::optional<autopilot::Recorder> recorder;
  if (o.record) {
    recorder.emplace();
    // Begun after the level is stored and before the scene loads: the recording takes the store as
    // it is now, and a replay needs the selected level in it to load the same one.
    recorder->begin(mode.scene, o.version);
  }
  rt.scenes().load_now(mode.scene);
  autopilot::Pilot pilot(inputs);
  const int coins_before = rt.prefs().get_int(loadspot::PrefKeys::TotalCoins, 0);
  std::vector<glm::vec3> hit_places;
  int hits = 0;
  std::string phase = "playing";
  float remaining = 0;
  // 60 * 60 * 6 is 21600 frames, which at 1/60 s each make 360 s. Running into the limit leaves
  // the result at "stuck".
  const int64_t limit = 60 * 60 * 6;  // six minutes of play: far more than any level allots
  autopilot::MapMarks marks;
  const auto loop_start = std::chrono::steady_clock::now();
  for (; run.frames < limit; ++run.frames) {
    // Two frames have run by now, so the shapes and routes are those of a level already under way.
    // They are taken once, as the map's background; the driven path is added at the end.
    if (o.maps && run.frames == 2) {
      marks.shapes = autopilot::snapshot_shapes();
      marks.routes = autopilot::shown_routes();
    }
    // The order matters: the pilot sets the controls, the recorder captures them, the frame uses
    // them, and end_frame closes that frame's input. Capturing after end_frame would not record
    // what the frame saw.
    pilot.step();
    if (recorder) recorder->capture(kFrame);
    rt.frame(kFrame);
    engine::input().end_frame();
    // Looked up afresh after each frame, because the frame just run may have changed the scene.
    loadspot::LevelHud* hud = loadspot::LevelHud::running(mode);
    if (!hud) {
      run.result = "stuck";
      run.why = "the level's HUD is not running";
      break;
    }
    if (auto* countdown = find_in<loadspot::LevelCountdown>(hud->object())) {
      remaining = countdown->timeToCompleteLevel;
      const auto& slots = countdown->timeToCompleteLevels;
      // The time slots are reused in a circle: with 20 slots, index 23 takes slot 3. An empty list
      // leaves 0, which margin_ok reads as no time limit.
      if (!slots.empty()) run.allotted = slots[static_cast<std::size_t>(level) % slots.size()];
    }
    if (auto* crash = find_live<loadspot::CrashDetector>()) {
      // A rise in the count marks a new hit, placed where the vehicle stands after the frame. Two
      // hits within one frame give one place, while the number still goes up by two.
      if (crash->starscount > hits && pilot.vehicle()) hit_places.push_back(pilot.vehicle()->position());
      // Keeps the highest count seen, so a detector that starts over does not lower the result.
      hits = std::max(hits, crash->starscount);
    }
    phase = phase_name(hud->phase());
    if (phase == "won" || phase == "lost") {
      // The break skips the loop's own increment, so the frame that decided the level is counted
      // here: a level decided in its first frame reports 1.
      ++run.frames;
      break;
    }
    if (pilot.stalled_seconds() > 25.0f) {
      ++run.frames;
      run.result = "stuck";
      break;
    }
  }
  run.loop = std::chrono::duration<double>(std::chrono::steady_clock::now() - loop_start).count();
  run.hits = hits;
  run.coins = rt.prefs().get_int(loadspot::PrefKeys::TotalCoins, 0) - coins_before;
  // With 90 s allotted and 30.5 s left, 59.5 s were used. A countdown slightly below zero is taken
  // as zero, so the time used does not exceed the time allotted.
  run.used = std::max(0.0, run.allotted - std::max(0.0f, remaining));
  if (phase == "won" || phase == "lost") run.result = phase;
  if (run.result != "won") {
    std::string why = run.result == "stuck" ? "no progress" : "lost";
    // The first cause that fits is named: a level lost with no time left is reported as out of
    // time even if it also had too many hits.
    if (phase == "lost" && remaining <= 0.0f) why = "the time ran out";
    else if (phase == "lost" && hits > loadspot::CrashDetector::Stars) why = "the fourth hit";
    else if (phase == "lost") why = "the rider fell or the vehicle crashed";
    // A reason set earlier, such as the missing HUD, is kept. The pilot's place and the hits are
    // then appended to whichever reason stands.
    if (run.why.empty()) run.why = why;
    run.why += "; " + pilot.where() + "; hits " + std::to_string(hits);
    for (glm::vec3 h : hit_places) {
      char buf[64];
      std::snprintf(buf, sizeof buf, " (%.1f, %.1f)", h.x, h.z);
      run.why += buf;
    }
  }
  // A map is drawn for lost and stuck levels too. If it cannot be drawn, even a won level becomes
  // an error, which makes the whole command exit with 1.
  if (o.maps) {
    marks.traces = pilot.traces();
    marks.hits = hit_places;
    marks.won = run.result == "won";
    const std::string err = autopilot::draw_level_map(map_file(*o.maps, mode.scene, level), marks);
    if (!err.empty()) {
      run.result = "error";
      run.why = "level map: " + err;
      std::fprintf(stderr, "loadspot: level map of %s %d: %s\n", mode.scene, level_number(level), err.c_str());
    }
  }
  if (recorder) {
    autopilot::Recording& rec = recorder->recording();
    // Result and hash are read while the level is still loaded and after its last frame, the same
    // point at which run_replay reads them for its comparison.
    rec.result = level_result();
    rec.hash = autopilot::vehicles_hash();
    if (const int error = engine::write_whole_file(*o.record, autopilot::to_text(rec)); error != 0) {
      // The level's run is no success when what was asked of it is not written.
      run.result = "error";
      run.why = "cannot write the recording " + o.record->string() + " (" + engine::write_problem(error) + ")";
      std::fprintf(stderr, "loadspot: %s\n", run.why.c_str());
    }
  }
  pilot.release();
  run.wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  return run;
}

// How a child process ended, from waitpid's status: "exit status 1", "killed by signal 9 (Killed)".
std::string ended_how(int status) {
  if (WIFEXITED(status)) return "exit status " + std::to_string(WEXITSTATUS(status));
  if (WIFSIGNALED(status)) {
    const char* name = ::strsignal(WTERMSIG(status));
    return "killed by signal " + std::to_string(WTERMSIG(status)) + (name ? std::string(" (") + name + ")" : "");
  }
  return "status " + std::to_string(status);
}

// Runs one level in a child process; its result comes back as one JSON line on a pipe.
struct Child {
  // -1 means that no process was started; run_autoplay tests for it.
  pid_t pid = -1;
  // The reading end of the pipe. collect closes it.
  int fd = -1;
  const loadspot::ModeInfo* mode = nullptr;
  int level = 0;
  autopilot::Inputs inputs = autopilot::Inputs::keyboard;
};

// Returns in the parent at once. The child never returns from here: it plays its level, writes the
// line and leaves through _exit.
Child spawn(const loadspot::ModeInfo& mode, int level, autopilot::Inputs inputs, const AutoplayOptions& o) {
  int fds[2];
  if (pipe(fds) != 0) return {};
  // Text still in the stdio buffers would be copied by fork and printed a second time when the
  // child flushes.
  std::fflush(stdout);
  std::fflush(stderr);
  pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    // A level's own log stays with it: what matters comes back in its result line.
    engine::log().set_sink([](const engine::LogLine&) {});
    std::string line;
    // An exception leaving this block would unwind into the child's copy of run_autoplay, which
    // would go on as a second parent. It becomes an error result instead.
    try {
      line = to_json(play_level(mode, level, inputs, o)).dump() + "\n";
    } catch (const std::exception& e) {
      LevelRun r;
      r.mode = mode.scene;
      r.level = level;
      r.inputs = autopilot::inputs_name(inputs);
      r.result = "error";
      r.why = e.what();
      line = to_json(r).dump() + "\n";
    }
    std::size_t off = 0;
    while (off < line.size()) {
      // write may take fewer bytes than offered, so the loop continues from where it stopped.
      // After a failure the line is cut short, and collect reports an error because it does not
      // parse.
      ssize_t n = write(fds[1], line.data() + off, line.size() - off);
      if (n <= 0) break;
      off += static_cast<std::size_t>(n);
    }
    close(fds[1]);
    // _exit skips both the stdio flush and the exit handlers. The flush is done by hand; the
    // handlers were copied from the parent and stay unused here.
    std::fflush(stdout);
    std::fflush(stderr);
    _exit(0);
  }
  // The parent must not keep a writing end open, or collect's read would wait for an end of file
  // that does not come.
  close(fds[1]);
  return {pid, fds[0], &mode, level, inputs};
}

// Blocks until the child closes its end of the pipe. Reading comes before waitpid: a child whose
// line did not fit in the pipe would wait in write while the parent waited for it to exit.
LevelRun collect(Child& c) {
  std::string text;
  char buf[4096];
  ssize_t n;
  while ((n = read(c.fd, buf, sizeof buf)) > 0) text.append(buf, static_cast<std::size_t>(n));
  close(c.fd);
  int status = 0;
  waitpid(c.pid, &status, 0);
  try {
    // Empty or broken text falls through to the error result below, which carries the exit status
    // or signal.
    if (!text.empty()) return from_json(nlohmann::json::parse(text));
  } catch (const std::exception&) {
  }
  LevelRun r;
  r.mode = c.mode->scene;
  r.level = c.level;
  r.inputs = autopilot::inputs_name(c.inputs);
  r.result = "error";
  r.why = "the level's process ended without a result (" + ended_how(status) + ")";
  return r;
}

// Asks for a win with a fifth of the time left: of 90 s allotted, up to 72 s may be used. Parking
// also allows no hit. Without a time limit the time test passes.
bool margin_ok(const LevelRun& r, bool parking) {
  if (r.result != "won") return false;
  if (parking && r.hits > 0) return false;
  return r.allotted <= 0 || r.used <= 0.8 * r.allotted;
}

bool write_report(const std::filesystem::path& file, const std::vector<LevelRun>& runs) {
  std::ostringstream out;
  if (file.extension() == ".json") {
    nlohmann::ordered_json all = nlohmann::ordered_json::array();
    for (const LevelRun& r : runs) {
      nlohmann::ordered_json j = to_json(r);
      // Wall times vary from run to run with the machine's load, so the report leaves them out;
      // the CSV form has no columns for them either.
      j.erase("wall_seconds");
      j.erase("loop_seconds");
      all.push_back(j);
    }
    out << all.dump(1) << "\n";
  } else {
    out << "mode,level,inputs,result,time_used,time_allotted,hits,coins,frames,why\n";
    for (const LevelRun& r : runs) {
      char buf[160];
      std::snprintf(buf, sizeof buf, "%s,%d,%s,%s,%.2f,%.0f,%d,%d,%lld,", r.mode.c_str(), level_number(r.level),
                    r.inputs.c_str(), r.result.c_str(),
                    r.used, r.allotted, r.hits, r.coins, static_cast<long long>(r.frames));
      std::string why = r.why;
      // The reason is put between double quotes because it contains commas, as in the hit places.
      // A double quote inside it would end the field early, so it becomes a single one.
      for (char& ch : why)
        if (ch == '"') ch = '\'';
      out << buf << (why.empty() ? "" : "\"" + why + "\"") << "\n";
    }
  }
  if (const int error = engine::write_whole_file(file, out.str()); error != 0) {
    std::fprintf(stderr, "loadspot: cannot write the report %s (%s)\n", file.string().c_str(),
                 engine::write_problem(error).c_str());
    return false;
  }
  return true;
}

}  // namespace

std::string level_result() {
  for (const loadspot::ModeInfo& m : loadspot::modes)
    if (loadspot::LevelHud* hud = loadspot::LevelHud::running(m)) return phase_name(hud->phase());
  return "none";
}

// Options are checked and the whole list of drives is built before the first fork, so a bad option
// returns 2 with no level driven. Then up to `jobs` children run at once.
int run_autoplay(const AutoplayOptions& o) {
  std::vector<const loadspot::ModeInfo*> modes;
  if (o.modes.empty()) {
    for (const loadspot::ModeInfo& m : loadspot::modes) modes.push_back(&m);
  } else {
    for (const std::string& name : o.modes) {
      const loadspot::ModeInfo* m = loadspot::mode_by_scene(name);
      if (!m) {
        std::fprintf(stderr, "loadspot: autoplay: no mode \"%s\" (CarTransfer, BikeTransport, Parking or BikeParking)\n",
                     name.c_str());
        return 2;
      }
      modes.push_back(m);
    }
  }
  std::vector<autopilot::Inputs> hands;
  for (const std::string& name : o.inputs) {
    const std::optional<autopilot::Inputs> i = autopilot::inputs_from(name);
    if (!i) {
      std::fprintf(stderr, "loadspot: autoplay: --inputs \"%s\": keyboard, gamepad or throttle\n", name.c_str());
      return 2;
    }
    hands.push_back(*i);
  }
  if (hands.empty()) hands.push_back(autopilot::Inputs::keyboard);
  struct Todo {
    const loadspot::ModeInfo* mode;
    int level;
    autopilot::Inputs inputs;
  };
  std::vector<Todo> todo;
  // Hands are the outer loop, so the drives of the first hands come first. One mode with 20 levels
  // and two kinds of hands makes 40 entries, of which 0 to 19 belong to the first.
  for (autopilot::Inputs i : hands)
    for (const loadspot::ModeInfo* m : modes) {
      if (o.level) {
        // A given level has to exist in each chosen mode. Level 30 without --mode is refused if
        // one of the modes has 20 levels.
        const std::optional<int> index = level_index(*m, *o.level);
        if (!index) {
          std::fprintf(stderr, "loadspot: autoplay: --level %ld: %s\n", *o.level, levels_text(m).c_str());
          return 2;
        }
        todo.push_back({m, *index, i});
      } else {
        for (int l = 0; l < m->levels; ++l) todo.push_back({m, l, i});
      }
    }
  // The drives would otherwise write their recordings to the same file.
  if (o.record && todo.size() != 1) {
    std::fprintf(stderr, "loadspot: autoplay --record takes one level: give --mode NAME and --level N\n");
    return 2;
  }
  if (o.maps) {
    std::error_code ec;
    std::filesystem::create_directories(*o.maps, ec);
  }
  AutoplayOptions without_maps = o;
  // Map names hold the mode and level but not the hands, so drives with other hands would
  // overwrite the maps of the first.
  without_maps.maps.reset();
  const auto started = std::chrono::steady_clock::now();
  // Sized in advance, with each drive filling its own place, so the report keeps the order of the
  // list.
  std::vector<LevelRun> runs(todo.size());
  std::vector<Child> live;
  // Leads from a process to its place in runs. A pid that the system reuses after its child was
  // collected simply overwrites the old entry.
  std::map<pid_t, std::size_t> slot;
  std::size_t next = 0;
  auto print = [&](const LevelRun& r) {
    const loadspot::ModeInfo* m = loadspot::mode_by_scene(r.mode);
    const bool ok = margin_ok(r, m && m->parking());
    std::printf("%-13s %2d  %-8s %-5s %6.1f of %3.0f s  hits %d  coins %d  frames %lld%s%s\n", r.mode.c_str(),
                level_number(r.level), r.inputs.c_str(), r.result.c_str(), r.used, r.allotted, r.hits, r.coins, static_cast<long long>(r.frames),
                ok || r.result != "won" ? "" : "  (margin short)", r.why.empty() ? "" : ("  " + r.why).c_str());
    std::fflush(stdout);
  };
  // With 0 no child would start, and live.front() below would be read from an empty list.
  const int jobs = std::max(1, o.jobs);
  while (next < todo.size() || !live.empty()) {
    while (next < todo.size() && static_cast<int>(live.size()) < jobs) {
      // The maps show the first hands' drives.
      Child c = spawn(*todo[next].mode, todo[next].level, todo[next].inputs,
                      todo[next].inputs == hands.front() ? o : without_maps);
      if (c.pid < 0) {
        std::fprintf(stderr, "loadspot: autoplay: cannot start a process for a level\n");
        return 1;
      }
      slot[c.pid] = next;
      live.push_back(c);
      ++next;
    }
    // Collect the oldest: its pipe closes when it is done.
    Child c = live.front();
    live.erase(live.begin());
    // Children are collected in starting order. One that finishes early waits, and its place goes
    // to the next level only after the older ones are in.
    runs[slot[c.pid]] = collect(c);
    print(runs[slot[c.pid]]);
  }
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  int won = 0, good = 0;
  double simulated = 0, level_wall = 0, level_loop = 0;
  for (const LevelRun& r : runs) {
    const loadspot::ModeInfo* m = loadspot::mode_by_scene(r.mode);
    won += r.result == "won";
    good += margin_ok(r, m && m->parking());
    // 5400 frames count as 90 s of play.
    simulated += static_cast<double>(r.frames) * kFrame;
    level_wall += r.wall;
    level_loop += r.loop;
  }
  // The speeds divide by the levels' own times added up, not by the elapsed time, so more jobs do
  // not inflate them: 90 s played in 3 s is 30x. The checks against zero cover runs that brought
  // back no times.
  std::printf("%d of %zu levels won, %d with the margins (20%% of the time left, no hit when parking); "
              "%.1f s wall; %.0f s of play simulated at %.0fx real time per level with loading, %.0fx "
              "in the frames alone\n",
              won, runs.size(), good, wall, simulated, level_wall > 0 ? simulated / level_wall : 0.0,
              level_loop > 0 ? simulated / level_loop : 0.0);
  bool written = !o.report || write_report(*o.report, runs);
  // The sheet needs the maps of a whole mode, and with --level there is just one.
  if (o.maps && !o.level) {
    for (const loadspot::ModeInfo* m : modes) {
      std::vector<std::filesystem::path> files;
      for (int l = 0; l < m->levels; ++l) files.push_back(map_file(*o.maps, m->scene, l));
      const std::string err =
          autopilot::contact_sheet(*o.maps / (std::string(m->scene) + "-all.png"), files, 10, 160);
      if (!err.empty()) {
        std::fprintf(stderr, "loadspot: contact sheet of %s: %s\n", m->scene, err.c_str());
        written = false;
      }
    }
  }
  // Missed margins are printed but do not affect the status; lost levels and unwritten files do.
  return won == static_cast<int>(runs.size()) && written ? 0 : 1;
}

// The longest recording read: hours of frames.
constexpr std::size_t max_recording_bytes = std::size_t{256} << 20;

int run_replay(const ReplayOptions& o) {
  // A regular file of bounded size: /dev/zero in its place would fill the memory first.
  std::string text;
  if (const int error = engine::read_regular_file(o.file, max_recording_bytes, text); error != 0) {
    std::fprintf(stderr, "loadspot: replay: cannot read %s (%s)\n", o.file.string().c_str(),
                 engine::read_problem(error, max_recording_bytes).c_str());
    return 2;
  }
  autopilot::Recording rec;
  try {
    rec = autopilot::from_text(text);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "loadspot: replay: %s:%s\n", o.file.string().c_str(), e.what());
    return 2;
  }
  if (rec.game != o.version)
    std::fprintf(stderr, "loadspot: replay: %s was recorded by loadspot %s, this is %s; it may differ\n",
                 o.file.string().c_str(), rec.game.c_str(), o.version.c_str());
  engine::Runtime& rt = engine::runtime();
  try {
    fresh(o.assets);
  } catch (const engine::SceneError& e) {
    std::fprintf(stderr, "loadspot: %s\n", e.what());
    return 2;
  }
  // Store and seed are put in place after fresh has emptied the runtime and before the scene
  // loads, because loading may already read the selected level or draw random numbers.
  autopilot::restore_prefs(rec.prefs);
  rt.random().seed(rec.seed);
  if (rt.scenes().build_index(rec.scene) < 0) {
    std::fprintf(stderr, "loadspot: replay: the recording starts in scene \"%s\", which is not in the build list\n",
                 rec.scene.c_str());
    return 2;
  }
  if (!o.window) {
    try {
      rt.scenes().load_now(rec.scene);
    } catch (const engine::SceneError& e) {
      std::fprintf(stderr, "loadspot: replay: %s\n", e.what());
      return 2;
    }
  }
  if (o.window) {
    // Both functions below share this position by reference, so the window may call them only
    // until it returns.
    std::size_t n = 0;
    int rc = o.window(
        rec.scene,
        [&](float) {
          // Once the recording is used up, a frame drawn before the window closes gets no time, so
          // the final state does not move on.
          if (n >= rec.frames.size()) return 0.0f;
          const autopilot::FrameInput& f = rec.frames[n++];
          autopilot::apply(f);
          // The recorded time replaces the measured one; otherwise the replay would drift with the
          // speed of the screen.
          return f.dt;
        },
        [&] { return n >= rec.frames.size(); });
    if (rc != 0) return rc;
  } else {
    for (const autopilot::FrameInput& f : rec.frames) {
      autopilot::apply(f);
      rt.frame(f.dt);
      engine::input().end_frame();
    }
  }
  // The last applied frame may have left pilot controls in place.
  vehicles::DrivingControls::set_pilot(std::nullopt);
  const std::string result = level_result();
  const std::string hash = autopilot::vehicles_hash();
  if (result == rec.result && hash == rec.hash) {
    std::printf("replay %s: %zu frames, result %s, vehicles %s: the same as recorded\n", o.file.string().c_str(),
                rec.frames.size(), result.c_str(), hash.c_str());
    return 0;
  }
  std::printf("replay %s: the final state differs from the recording: result %s (recorded %s), vehicles %s "
              "(recorded %s)\n",
              o.file.string().c_str(), result.c_str(), rec.result.c_str(), hash.c_str(), rec.hash.c_str());
  return 1;
}

namespace {
// Holds a value between begin_recording and the end of finish_recording, so there is one session
// recording at a time.
std::optional<autopilot::Recorder> session_recorder;
}

void begin_recording(const std::string& scene, const std::string& version) {
  session_recorder.emplace();
  session_recorder->begin(scene, version);
}

// Hands the time back unchanged so that it can wrap a frame's argument. Without a recording under
// way it does nothing else.
float capture_frame(float dt) {
  if (session_recorder) session_recorder->capture(dt);
  return dt;
}

// Reads the final state from the running scene, so call it before the runtime is reset. The
// recorder is dropped even when writing fails, so a second call returns false.
bool finish_recording(const std::filesystem::path& file) {
  if (!session_recorder) return false;
  autopilot::Recording& rec = session_recorder->recording();
  rec.result = level_result();
  rec.hash = autopilot::vehicles_hash();
  const int error = engine::write_whole_file(file, autopilot::to_text(rec));
  session_recorder.reset();
  if (error != 0) {
    std::fprintf(stderr, "loadspot: cannot write the recording %s (%s)\n", file.string().c_str(),
                 engine::write_problem(error).c_str());
    return false;
  }
  return true;
}

// A negative frame count means to run until the device asks to quit. The recording names the first
// scene of the list, the same one that load_now(0) loads.
int run_headless_recorded(int64_t frames, const std::filesystem::path& file, const std::string& version) {
  engine::Runtime& rt = engine::runtime();
  const auto& list = rt.scenes().build_list();
  if (list.empty()) {
    std::fprintf(stderr, "loadspot: the build list is empty\n");
    return 1;
  }
  begin_recording(list.front(), version);
  try {
    rt.scenes().load_now(0);
  } catch (const engine::SceneError& e) {
    std::fprintf(stderr, "loadspot: %s\n", e.what());
    return 1;
  }
  for (int64_t n = 0; frames < 0 || n < frames; ++n) {
    rt.frame(capture_frame(kFrame));
    engine::input().end_frame();
    if (rt.device().quit_requested()) break;
  }
  rt.prefs().save();
  return finish_recording(file) ? 0 : 1;
}

bool attract_step() {
  // Pilot and flag live as long as the process: once the player has taken over, later calls return
  // false at once, in later levels too.
  static autopilot::Pilot pilot;
  static bool taken_over = false;
  if (taken_over) return false;
  const engine::Input& in = engine::input();
  bool touched = in.left_stick != glm::vec2(0.0f) || in.left_trigger > 0.05f ||
                 in.right_trigger > 0.05f;
  for (const char* k : {"up", "down", "left", "right", "w", "a", "s", "d", "space"}) touched |= in.key(k);
  for (const engine::Pointer& p : in.pointers) touched |= p.down;
  if (touched) {
    taken_over = true;
    // The pilot lets go before this frame runs, so the player's first touch already steers.
    pilot.release();
    return false;
  }
  pilot.step();
  return true;
}

}  // namespace app
