// loadspot: the game. Opens a window (or runs headless), plays scenario files, takes screenshots.

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "core/PrefKeys.h"
#include "core/SceneCatalogue.h"
#include "frontend/FPSDisplay1.h"
#include "frontend/FrameTimeToggle.h"
#include "platform/ads/mediation.h"
#include "platform/engine/engine.h"
#include "platform/engine/log_file.h"
#include "platform/headless/headless_loop.h"
#include "platform/headless/scenario.h"
#include "platform/headless/scenario_runner.h"
#include "app/autoplay.h"
#include "app/level_numbers.h"
#include "services/HouseAds.h"
#ifdef LOADSPOT_HAS_DESKTOP
#include "platform/desktop/desktop.h"
#endif

namespace {

// Written by hand and separate from the parser in run, so a new option has to be added in both.
// The level counts given under --level are fixed text too, while error messages take theirs from
// the mode table through levels_text.
const char* const usage = R"(loadspot - drive each vehicle onto its loading spot, park in the bay.

Usage:
  loadspot [OPTIONS]                       play in a window
  loadspot --headless [--frames N] [OPTIONS]
                                           play without a window or sound, with a fixed
                                           frame time of 1/60 s (for automated play)
  loadspot [--headless] --scene NAME [--level N] [OPTIONS]
                                           start in a scene (at a level) instead of the
                                           first scene
  loadspot --screenshot FILE.png --scene NAME [--level N] [--frames N] [OPTIONS]
                                           render a scene (at a level) to a PNG picture
  loadspot scenario [--data-dir DIR] [--assets DIR] FILE...
                                           play scenario files headless and check them;
                                           prints "N passed, M failed", exit status 0 when
                                           all passed, 1 when some failed, 2 when a file
                                           could not be read or a line understood
  loadspot scenario --commands             list the scenario language's commands
  loadspot autoplay [--mode NAME]... [--level N] [--jobs N] [--report FILE.csv|.json]
                   [--maps DIR] [--record FILE]
                                           the autopilot drives levels headless from their
                                           start through the driving controls; one line per
                                           level; exit status 0 only when every level was won
  loadspot replay [--window] FILE          play a recording back and check its final state
                                           (the level's result and the vehicles' places);
                                           exit status 0 same, 1 different, 2 unreadable
  loadspot --autoplay --scene NAME --level N
                                           in the window: the autopilot drives the level
                                           until the player touches the controls (a demo:
                                           like --screenshot, it reads the player's progress
                                           but never writes the data folder)
  loadspot privacy encipher|decipher [--pass-phrase TEXT] FILE
                                           write FILE as the shipped privacy text format, or
                                           read such a file back (exit status 1 when it does
                                           not decipher); the pass phrase defaults to the
                                           build setting Cipher_Passwords
  loadspot --help                          this text
  loadspot --version                       the program's version

Options:
  --data-dir DIR    where progress is stored (default: $LOADSPOT_DATA_DIR, else
                    $XDG_DATA_HOME/loadspot, else ~/.local/share/loadspot); for
                    `scenario` the store is kept there and emptied for each file,
                    otherwise in a temporary folder
  --assets DIR      the folder with scenes/ and assets/ (default: next to the program,
                    else ../share/loadspot from the program's folder, else, for a
                    program in its build tree, the source tree it was built from)
  --frames N        stop after N frames
  --fullscreen      open the window full screen
  --size WxH        window size (default 1280x720)
  --scene NAME      the scene to start in (a scene of scenes/build.json)
  --level N         with --scene: the level to play or show in a mode scene, counted
                    as the level lists show them: 1 to 20 in CarTransfer and
                    BikeTransport, 1 to 50 in Parking and BikeParking
  --no-hud          with --screenshot: the level alone, without the menus and the HUD
  --verbose         print every line of the game's log on the terminal (by default only
                    warnings and errors; the whole log is always kept in loadspot.log in
                    the data folder, with the older logs as loadspot.log.1 to .3)
  --record FILE     write every frame's input to FILE (window, --headless, autoplay):
                    `loadspot replay FILE` plays it back (docs/replays.md)
  --fps             show the frame-time overlay from the start (F3 shows and hides it)
  --press PATH      with --screenshot: press the button at PATH (e.g. /Canvas/MainMenuPanel/
                    ShopButton) once the scene has loaded; may be given more than once
  --hold PATH       with --screenshot: hold the button at PATH down from the scene's load on
                    (e.g. /Canvas/Controls/Left steers a parking level's vehicle left); may
                    be given more than once
  --ads NETWORK     where ads come from: house (the game's own house ads, loaded
                    over a second or so; the default), test (filled at once) or off
                    (no ads); `scenario` always uses test
  --ad-delay S      with --ads house: seconds an ad takes to load (default 1.5)
  --ad-cap CAPS     with --ads house: how often interstitials may show, as
                    first=S,every=S,never=PLACE+PLACE (default first=180,every=180,
                    never=OnPause: none in the first 3 minutes of play, one per 3
                    minutes after, none when the pause panel opens) or none; CAPS may
                    also name a file holding these settings, one a line
  --render-scale F  draw the 3D view at F (0.25 to 1) of the window's resolution and
                    stretch it, the UI at full resolution (for slow machines; default 1)
                    in place of the graphics setting's
  --graphics LEVEL  draw at LOW, MEDIUM or HIGH graphics quality, whatever the setting says
                    (without it the window follows the setting; pictures draw as before)
  --shadows Q       the sun's shadows: off (blob shadows under the vehicles), low or high
                    (default: the graphics setting's)
)";

// Printed by run_tools for `autoplay --help`. The general text above holds a shorter form of the
// same command, so a change to its options touches both, besides the parser.
const char* const autoplay_usage = R"(Usage: loadspot autoplay [--mode NAME]... [--level N] [--jobs N] [--report FILE.csv|.json]
                         [--inputs keyboard|gamepad|throttle]... [--maps DIR] [--record FILE] [--assets DIR]
The autopilot drives levels headless from their start through the driving controls, one line
per level (all levels of every mode unless --mode and --level say which).
  --mode NAME     a mode scene: CarTransfer, BikeTransport, Parking or BikeParking (repeatable)
  --level N       only that level (from 1, as the level lists count) of the modes given
  --jobs N        levels run side by side, each in a process of its own
  --inputs HANDS  the pilot's hands: keyboard (each key on or off, decided every 0.1 s; the
                  default), gamepad (analog stick and triggers) or throttle (the forward key
                  held, nothing else); repeatable: each level is driven with each
  --report FILE   every level's result as CSV, or as JSON for a name ending in .json
  --maps DIR      a map of each level (routes, driven path, hits) as PNG, and a contact sheet
  --record FILE   the input of the level driven, for `loadspot replay FILE`
  --assets DIR    the folder with scenes/ and assets/
Exit status 0 only when every level was won and every file asked for was written; 2 for a
command line that cannot be used.
)";

// Printed by run_tools for `replay --help`. The exit statuses named here come from run_replay.
const char* const replay_usage = R"(Usage: loadspot replay [--window] [--assets DIR] FILE
Plays a recording (from --record) back and checks its final state: the level's result and the
vehicles' places.
  --window        play it in a window instead of headless
  --assets DIR    the folder with scenes/ and assets/
Exit status 0 when the state is the same, 1 when it differs, 2 when FILE cannot be read or
the command line cannot be used.
)";

// Where the game's scenes and assets are. `source_tree` is set for a program run from its build
// tree: it may then also take assets it lacks from the source tree. An installed program never
// does, so a file missing from its share folder shows as missing instead of being picked up
// from wherever the game happened to be built.
struct DataFolder {
  std::filesystem::path root;
  bool source_tree = false;
};

// The link in /proc names the real program even when the shell found it through PATH, where argv0
// is just a bare word. argv0, taken from the current folder, serves only when the link cannot be
// read.
std::filesystem::path program_path(const char* argv0) {
  std::error_code ec;
  std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) exe = std::filesystem::absolute(argv0, ec);
  return exe;
}

// The program where the build put it (not a copy installed somewhere, even inside the build tree).
bool in_build_tree(const std::filesystem::path& exe) {
  std::error_code ec;
  auto dir = std::filesystem::weakly_canonical(LOADSPOT_BUILD_PROGRAM_DIR, ec);
  // Both paths are resolved first, so links and dots do not make equal folders look different. The
  // folder has to match exactly: a copy in a subfolder of the build is not accepted. The second
  // call sets `ec` again, which is why it is tested once more at the end; an error counts as no.
  return !ec && std::filesystem::weakly_canonical(exe.parent_path(), ec) == dir && !ec;
}

// Next to the program (a folder unpacked anywhere), else the installed share folder, else the
// source tree for a program in its build tree. `searched` lists the folders looked at.
std::optional<DataFolder> find_data(const std::filesystem::path& exe,
                                    std::vector<std::filesystem::path>& searched) {
  std::error_code ec;
  const bool from_build = in_build_tree(exe);
  // Candidates are tried in this order and the first that holds scenes/build.json wins, so a
  // folder unpacked next to the program comes before an installed one. lexically_normal only
  // tidies the path for messages: /usr/bin/../share/loadspot becomes /usr/share/loadspot.
  std::vector<std::filesystem::path> candidates{
      exe.parent_path(), (exe.parent_path() / LOADSPOT_DATA_FROM_PROGRAM).lexically_normal()};
  if (from_build) candidates.push_back(LOADSPOT_SOURCE_DIR);
  for (const auto& dir : candidates) {
    // Noted before the test, so that after a failure the caller can name each folder that was
    // tried.
    searched.push_back(dir);
    if (std::filesystem::exists(dir / "scenes" / "build.json", ec)) return DataFolder{dir, from_build};
  }
  return std::nullopt;
}

// The largest window or picture side --size takes (an 8K screen is 7680 pixels wide).
constexpr int max_side = 8192;

// Returns 2, the status for a command line that cannot be used, so callers can report and leave in
// one statement.
int fail_usage(const std::string& message) {
  std::fprintf(stderr, "loadspot: %s\nTry `loadspot --help`.\n", message.c_str());
  return 2;
}

// Takes the whole text or nothing: "12" gives 12, while "12x", "-1" and an empty text are refused.
// The upper bound lets callers cast the result to int without losing digits.
std::optional<long> parse_count(const std::string& s) {
  char* end = nullptr;
  long v = std::strtol(s.c_str(), &end, 10);
  // The empty text needs its own test, because strtol reads it as 0 and leaves `end` on the
  // terminator, just as after a good number.
  if (s.empty() || *end != '\0' || v < 0 || v > INT32_MAX) return std::nullopt;
  return v;
}

// Used only in the parts built with the desktop window, hence the attribute for builds without it.
[[maybe_unused]] const char* const headless_hint =
    "Or play without a window: loadspot --headless (scripted play: loadspot scenario FILE)";

}  // namespace

int run(int argc, char** argv);
int run_tools(const char* argv0, std::vector<std::string> args);
int run_privacy(const std::vector<std::string>& args);

int main(int argc, char** argv) {
  // run returns from many places, so the shutdown step sits here, where each of those returns
  // passes through it.
  int status = run(argc, argv);
  // Every component's last steps run now, while everything they may use still exists.
  engine::runtime().reset();
  return status;
}

// Works in stages that build on each other: parse the options, find the data, configure the ads,
// open log and progress, check scene and level, then hand over to one way of running. Scenarios
// branch off before the player's progress is opened.
int run(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::optional<std::filesystem::path> data_dir, assets, screenshot;
  std::optional<std::string> scene;
  std::optional<long> frames, level;
  bool headless_mode = false, fullscreen = false, scenario = false, verbose = false;
  bool autoplay = false, no_hud = false, fps = false;
  std::optional<std::filesystem::path> record;
  ads::Settings ad_settings;
  ad_settings.network = ads::Network::house;
  int width = 1280, height = 720;
  float render_scale = 1.0f;
  // 0 is off, 1 low and 2 high. As 2 is also the starting value, shadows_given records whether the
  // player asked for it; render_scale_given does the same for the scale.
  int shadow_quality = 2;
  bool shadows_given = false;
  bool render_scale_given = false;
  std::optional<engine::GraphicsLevel> graphics_level;
  std::vector<std::string> files, presses, holds;
  std::optional<std::string> ad_cap;

  // These commands have their own options and parser, so they leave before the common loop. The
  // words count as commands only in first place.
  if (!args.empty() && (args[0] == "autoplay" || args[0] == "replay")) return run_tools(argv[0], args);
  if (!args.empty() && args[0] == "privacy")
    return run_privacy(std::vector<std::string>(args.begin() + 1, args.end()));
  if (!args.empty() && args[0] == "scenario") {
    scenario = true;
    // With the command word gone, the loop below sees just options and files. --commands is
    // recognised only when it stands alone.
    args.erase(args.begin());
    if (args.size() == 1 && args[0] == "--commands") {
      headless::print_commands(std::cout);
      return 0;
    }
  }
  for (std::size_t k = 0; k < args.size(); ++k) {
    const std::string& a = args[k];
    // Takes the next argument as the option's value and moves k past it, so the loop does not read
    // it as an option. It returns nothing at the end of the line. `a` still refers to the option
    // itself afterwards, so messages can name it.
    auto value = [&](const char* what) -> std::optional<std::string> {
      if (k + 1 >= args.size()) return std::nullopt;
      (void)what;
      return args[++k];
    };
    // Acts as soon as it is reached: an unusable option further left is reported first, and
    // anything to its right is not looked at.
    if (a == "--help" || a == "-h") {
      std::fputs(usage, stdout);
      return 0;
    } else if (a == "--version") {
      std::printf("loadspot %s\n", LOADSPOT_VERSION);
      return 0;
    } else if (a == "--press") {
      auto v = value("--press");
      if (!v) return fail_usage("--press needs a button's path");
      presses.push_back(*v);
    } else if (a == "--hold") {
      auto v = value("--hold");
      if (!v) return fail_usage("--hold needs a button's path");
      holds.push_back(*v);
    } else if (a == "--data-dir" || a == "--assets" || a == "--screenshot" || a == "--scene") {
      auto v = value(a.c_str());
      if (!v) return fail_usage(a + " needs a value");
      // An empty text, as from an unset shell variable in quotes, would otherwise become an empty
      // path or scene name.
      if (v->empty()) return fail_usage(a + " needs a value, not an empty text");
      if (a == "--data-dir") data_dir = *v;
      else if (a == "--assets") assets = *v;
      else if (a == "--screenshot") screenshot = *v;
      else scene = *v;
    } else if (a == "--frames" || a == "--level") {
      auto v = value(a.c_str());
      // A missing value and one that is not a number both end as nothing, so one message serves
      // for both.
      auto n = v ? parse_count(*v) : std::nullopt;
      if (!n) return fail_usage(a + " needs a whole number");
      (a == "--frames" ? frames : level) = *n;
    } else if (a == "--size") {
      auto v = value("--size");
      // A picture of 16384x16384 is a gigabyte of pixels: the size is bounded.
      if (!v || std::sscanf(v->c_str(), "%dx%d", &width, &height) != 2 || width < 64 || height < 64 ||
          width > max_side || height > max_side)
        return fail_usage("--size takes WIDTHxHEIGHT from 64x64 to " + std::to_string(max_side) + "x" +
                          std::to_string(max_side) + ", e.g. 1280x720");
    } else if (a == "--record") {
      auto v = value("--record");
      if (!v) return fail_usage("--record needs a FILE");
      record = *v;
    } else if (a == "--autoplay") {
      autoplay = true;
    } else if (a == "--ads") {
      auto v = value("--ads");
      auto n = v ? ads::parse_network(*v) : std::nullopt;
      if (!n) return fail_usage("--ads takes house, test or off");
      ad_settings.network = *n;
    } else if (a == "--ad-delay") {
      auto v = value("--ad-delay");
      char* end = nullptr;
      // Without a value the number is -1, which lies outside the range, and `end` stays null; that
      // is why the next line tests `v` before it looks at *end.
      double d = v ? std::strtod(v->c_str(), &end) : -1.0;
      // The range is written as a negated "inside" test because strtod also accepts "nan": each
      // comparison with it is false, so it is refused here, while "d < 0 || d > 60" would let it
      // through.
      if (!v || v->empty() || *end != '\0' || !(d >= 0.0 && d <= 60.0))
        return fail_usage("--ad-delay takes seconds from 0 to 60");
      ad_settings.load_seconds = d;
    } else if (a == "--ad-cap") {
      auto v = value("--ad-cap");
      if (!v || v->empty()) return fail_usage("--ad-cap needs the caps or a file holding them");
      ad_cap = *v;
    } else if (a == "--render-scale") {
      auto v = value("--render-scale");
      char* end = nullptr;
      float f = v ? std::strtof(v->c_str(), &end) : 0.0f;
      // The same negated test as for --ad-delay: "0.5" passes, while "0.5x", "2" and "nan" do not.
      if (!v || v->empty() || *end != '\0' || !(f >= 0.25f && f <= 1.0f))
        return fail_usage("--render-scale takes a number from 0.25 to 1, e.g. 0.5");
      render_scale = f;
      render_scale_given = true;
    } else if (a == "--graphics") {
      auto v = value("--graphics");
      graphics_level = v ? engine::graphics_level_from_word(*v) : std::nullopt;
      if (!graphics_level) return fail_usage("--graphics takes LOW, MEDIUM or HIGH");
    } else if (a == "--shadows") {
      auto v = value("--shadows");
      if (!v || (*v != "off" && *v != "low" && *v != "high"))
        return fail_usage("--shadows takes off, low or high");
      // Anything other than "off" and "low" can only be "high" here, since the test above refused
      // the rest.
      shadow_quality = *v == "off" ? 0 : *v == "low" ? 1 : 2;
      shadows_given = true;
    } else if (a == "--headless") {
      headless_mode = true;
    } else if (a == "--fullscreen") {
      fullscreen = true;
    } else if (a == "--verbose") {
      verbose = true;
    } else if (a == "--no-hud") {
      no_hud = true;
    } else if (a == "--fps") {
      fps = true;
    } else if (scenario && !a.starts_with("--")) {
      // Bare words are files in scenario mode only. In the other modes they fall through to the
      // unknown option message.
      files.push_back(a);
    } else {
      return fail_usage("unknown option " + a);
    }
  }

  engine::Runtime& rt = engine::runtime();
  const std::filesystem::path exe = program_path(argv[0]);
  // A folder given with --assets is taken as it is; if it has no build list, loading that list
  // below reports it. Whether the program runs from its build tree is decided by the program's own
  // place, not by that folder.
  DataFolder data{assets ? *assets : std::filesystem::path(), in_build_tree(exe)};
  if (!assets) {
    std::vector<std::filesystem::path> searched;
    auto found = find_data(exe, searched);
    if (!found) {
      std::string where;
      // Joins the folders with commas, so the message shows the player where the data was
      // expected.
      for (const auto& d : searched) where += (where.empty() ? "" : ", ") + d.string();
      std::fprintf(stderr,
                   "loadspot: the game's data (scenes/build.json) is not in %s; reinstall the game "
                   "or say where it is with --assets DIR\n",
                   where.c_str());
      return 1;
    }
    data = *found;
  }
  const std::filesystem::path& root = data.root;

  // Overrides --ads for scenarios. It has to stand before the pacing and the caps, which are both
  // derived from the network.
  if (scenario) ad_settings.network = ads::Network::test;
  // A player sees an interstitial of one place at most every half minute (scenarios and tests
  // see every one they ask for).
  ad_settings.pacing_seconds = ad_settings.network == ads::Network::house ? 30.0 : 0.0;
  if (ad_settings.network == ads::Network::house) {
    // The built-in caps are the base that --ad-cap is parsed against. With the other networks the
    // option has no effect, because it is read only in this block.
    ad_settings.caps = ads::house_caps();
    if (ad_cap) {
      std::string text = *ad_cap, error;
      std::error_code ec;
      // An argument that names an existing regular file is read as settings; anything else is
      // taken as the settings themselves. A file that happens to be called "none" therefore wins
      // over the word.
      if (std::filesystem::is_regular_file(*ad_cap, ec)) {
        std::ifstream in(*ad_cap, std::ios::binary);
        text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        if (!in && !in.eof()) return fail_usage("--ad-cap: cannot read " + *ad_cap);
      }
      auto caps = ads::parse_caps(text, ad_settings.caps, error);
      if (!caps) return fail_usage("--ad-cap " + *ad_cap + ": " + error);
      ad_settings.caps = *caps;
    }
  }
  ads::adrix().configure(ad_settings, loadspot::HouseAds::Catalogue());

  if (scenario) {
    // Returns before the log file and the progress are opened below, so a scenario run does not go
    // through the player's own store here. run_scenarios gets the --data-dir, if there was one,
    // and decides about its store itself.
    if (files.empty()) return fail_usage("scenario needs at least one FILE");
    headless::ScenarioOptions options;
    options.data_dir = data_dir;
    options.assets = root;
    return headless::run_scenarios(files, options, std::cout);
  }

  // The list is loaded this early because the checks of --scene below look names up in it, and
  // --record takes its first entry when no scene is given.
  rt.scenes().set_data_root(root);
  try {
    rt.scenes().load_build_list();
  } catch (const engine::SceneError& e) {
    std::fprintf(stderr, "loadspot: %s\n", e.what());
    return 1;
  }
  std::filesystem::path store = (data_dir ? *data_dir : engine::Preferences::default_folder(
                                    {loadspot::PrefKeys::DataFolderName,
                                     loadspot::PrefKeys::DataFolderVariable})) /
                                engine::Preferences::file_name;
  // A demo drive and a screenshot leave the player's data folder as it is: they start from a
  // copy of the progress in memory, and their log stays in memory (--verbose shows it).
  const bool demo = screenshot || autoplay;
  // The whole log goes to the file next to the progress; the terminal shows what the player
  // should see (warnings and errors, but not the game's diagnostics for the log) unless asked
  // for everything.
  static engine::LogFile log_file;
  // The log sits beside the progress: --data-dir moves both. It is opened before the sink is set,
  // so the first line sent there can already be written.
  if (!demo) log_file.open(store.parent_path() / engine::LogFile::file_name);
  // This function outlives run: main resets the runtime after run has returned, and lines logged
  // then still come here. That is why `verbose` is captured by copy and log_file is static; a
  // reference to a local would be dangling by then.
  engine::log().set_sink([verbose](const engine::LogLine& line) {
    log_file.write(line);
    // Warnings and errors go to stderr unless they are meant for the log alone. With --verbose the
    // remaining lines go to stdout, so the two can be redirected separately.
    if (line.level != engine::LogLevel::info && !line.log_only) {
      std::fprintf(stderr, "%s\n", line.text.c_str());
    } else if (verbose) {
      std::fprintf(stdout, "%s\n", line.text.c_str());
    }
  });
  if (demo) {
    rt.prefs().read_copy(store);
  } else {
    rt.prefs().open(store);
  }
  // What the browser opened for a store page prints goes where the rest of the log goes.
  const std::filesystem::path program_output =
      verbose ? std::filesystem::path() : log_file.is_open() ? log_file.path() : "/dev/null";
  // The combinations of options are checked here and not while parsing, because options may come
  // in any order: --level may stand before --scene.
  if (level && !scene) return fail_usage("--level needs --scene NAME; " + app::levels_text(nullptr));
  if (no_hud && !screenshot) return fail_usage("--no-hud is for --screenshot");
  if (!holds.empty() && !screenshot) return fail_usage("--hold is for --screenshot");
  // build_index is negative for a name that the list does not have. Finding that out here gives a
  // message with the list's path instead of a failed load later.
  if (scene && rt.scenes().build_index(*scene) < 0)
    return fail_usage("scene \"" + *scene + "\" is not in the build list " +
                      (root / "scenes" / "build.json").string());
  if (level) {
    const loadspot::ModeInfo* mode = loadspot::mode_by_scene(*scene);
    if (!mode) return fail_usage("--level is for the mode scenes (CarTransfer, BikeTransport, Parking, BikeParking)");
    // --level 1 becomes index 0. For a mode with 20 levels, 0 and 21 both give nothing and end in
    // the message with the permitted range.
    const std::optional<int> index = app::level_index(*mode, *level);
    if (!index) return fail_usage("--level " + std::to_string(*level) + ": " + app::levels_text(mode));
    // The ways of running below are told the scene but not the level, which reaches the scene
    // through the store. In a demo drive or a screenshot this changes just the copy in memory.
    rt.prefs().set_int(mode->selected_level_key, *index);
  }

#ifdef LOADSPOT_HAS_DESKTOP
  // The frame-time overlay of the desktop game, over every scene: F3 shows and hides it.
  if (!headless_mode) {
    engine::Object* overlay = rt.scenes().create_object("FrameTimeOverlay");
    // Without --fps the display starts disabled. The toggle is a component of its own and stays
    // enabled, so that it can still notice the key and switch the display on.
    overlay->add_component<loadspot::FPSDisplay1>()->set_enabled(fps);
    overlay->add_component<loadspot::FrameTimeToggle>();
  }
#endif
  (void)fps;

  if (screenshot) {
#ifdef LOADSPOT_HAS_DESKTOP
    if (!scene) return fail_usage("--screenshot needs --scene NAME");
    desktop::ScreenshotOptions options;
    options.headless_hint = headless_hint;
    options.file = *screenshot;
    options.scene_only = no_hud;
    options.scene = *scene;
    // Without --frames the picture is taken after 30 frames. The cast loses nothing, as
    // parse_count refuses numbers above the int range.
    options.frames = frames ? static_cast<int>(*frames) : 30;
    options.width = width;
    options.height = height;
    options.render_scale = render_scale;
    options.shadow_quality = shadow_quality;
    options.shadows_fixed = shadows_given;
    options.graphics = graphics_level;
    options.source_tree_assets = data.source_tree;
    options.program_output = program_output;
    // Runs once the scene has loaded. It returns an empty text for success, or the reason for the
    // first path that cannot be used, after which the remaining ones are not tried. The paths are
    // captured by copy, so the function does not depend on this block's variables.
    options.after_load = [presses, holds]() -> std::string {
      for (const std::string& path : presses) {
        // Looked up one at a time, after the previous press has acted: a path may name a button
        // that exists only because an earlier press opened its panel.
        engine::Object* o = engine::runtime().scenes().find(path);
        engine::Button* b = o ? o->get_component<engine::Button>() : nullptr;
        if (!b)
          return "--press " + path + ": " + (o ? "the object has no Button" : "no such object");
        b->press();
      }
      // Holds come after all presses, so a button on a panel opened by --press can be held.
      // Nothing here lets go of them again; they stay down while the frames run.
      for (const std::string& path : holds) {
        engine::Object* o = engine::runtime().scenes().find(path);
        engine::Button* b = o ? o->get_component<engine::Button>() : nullptr;
        if (!b) return "--hold " + path + ": " + (o ? "the object has no Button" : "no such object");
        b->set_held(true);
      }
      return {};
    };
    return desktop::run_screenshot(options);
#else
    return fail_usage("this build has no renderer for screenshots");
#endif
  }
  // The demo needs a definite level: without one the pilot would find itself in a menu or in
  // whichever level the progress had selected.
  if (autoplay && (!scene || !level)) return fail_usage("--autoplay needs --scene NAME and --level N");
  if (autoplay && headless_mode) return fail_usage("--autoplay is for the window; headless: loadspot autoplay");
  // -1 stands for no limit: the run then goes on until the device asks to quit.
  if (headless_mode && record) return app::run_headless_recorded(frames ? *frames : -1, *record, LOADSPOT_VERSION);
  if (headless_mode) {
    headless::LoopOptions options;
    // Frames and scene are set only when given, so that otherwise the defaults of LoopOptions
    // hold.
    if (frames) options.frames = *frames;
    if (scene) options.scene = *scene;
    options.echo_log = false;  // the sink above prints already
    return headless::run_headless(options);
  }
#ifdef LOADSPOT_HAS_DESKTOP
  desktop::WindowOptions options;
  options.headless_hint = headless_hint;
  options.fullscreen = fullscreen;
  options.source_tree_assets = data.source_tree;
  options.width = width;
  options.height = height;
  options.render_scale = render_scale;
  options.shadow_quality = shadow_quality;
  options.shadows_fixed = shadows_given;
  options.graphics = graphics_level;
  // An explicit render scale is for this run alone: the setting is neither followed nor measured.
  options.follow_graphics = !render_scale_given;
  options.program_output = program_output;
  if (frames) options.frames = *frames;
  // --scene and --level were checked (and the level stored) above.
  if (scene) options.scene = *scene;
  options.echo_log = false;  // the sink above prints already
  if (record) {
    const auto& list = rt.scenes().build_list();
    // Begun before the window runs, but after the level was stored above: the recording takes the
    // store as it is now, and a replay finds its level there. Without --scene the game starts in
    // the first scene of the list, so that name is recorded.
    app::begin_recording(scene ? *scene : (list.empty() ? std::string() : list.front()), LOADSPOT_VERSION);
  }
  if (autoplay || record) {
    // The pilot steps before the capture, so the recorded frame holds what it did. Without
    // --record the capture passes the time through unchanged, and so the same function serves a
    // demo, a recording or both.
    options.before_frame = [autoplay](float dt) {
      if (autoplay) app::attract_step();
      return app::capture_frame(dt);
    };
  }
  int status = desktop::run_window(options);
  // finish_recording runs whenever --record was given, even after the window failed, because it
  // comes before the test of `status`. A failed write turns 0 into 1, while a status that already
  // reports a failure is kept.
  if (record && !app::finish_recording(*record) && status == 0) status = 1;
  return status;
#else
  (void)fullscreen;
  (void)render_scale;
  (void)shadow_quality;
  (void)shadows_given;
  (void)render_scale_given;
  return fail_usage("this build has no window; run `loadspot --headless`");
#endif
}

// `loadspot autoplay` and `loadspot replay`.
int run_tools(const char* argv0, std::vector<std::string> args) {
  const bool autoplay = args[0] == "autoplay";
  args.erase(args.begin());
  app::AutoplayOptions a;
  app::ReplayOptions r;
  bool window = false;
  std::optional<std::filesystem::path> assets;
  for (std::size_t k = 0; k < args.size(); ++k) {
    const std::string& o = args[k];
    auto value = [&]() -> std::optional<std::string> {
      if (k + 1 >= args.size()) return std::nullopt;
      return args[++k];
    };
    if (o == "--help" || o == "-h") {
      std::fputs(autoplay ? autoplay_usage : replay_usage, stdout);
      return 0;
    } else if (o == "--assets" || (autoplay && (o == "--mode" || o == "--report" || o == "--maps" ||
                                         o == "--record" || o == "--level" || o == "--jobs" ||
                                         o == "--inputs"))) {
      // The condition above admits most of these names for autoplay alone, so `replay --jobs 2`
      // ends as an unknown option instead of being silently accepted.
      auto v = value();
      if (!v) return fail_usage(o + " needs a value");
      if (o == "--assets") assets = *v;
      else if (o == "--mode") a.modes.push_back(*v);
      else if (o == "--report") a.report = *v;
      else if (o == "--maps") a.maps = *v;
      else if (o == "--record") a.record = *v;
      else if (o == "--inputs") a.inputs.push_back(*v);
      else {
        // Just --level and --jobs are left at this point. --jobs 0 is raised to 1. --level 0
        // passes here and is refused in run_autoplay, where the modes and their level ranges are
        // known.
        auto n = parse_count(*v);
        if (!n) return fail_usage(o + " needs a whole number");
        if (o == "--level") a.level = *n;
        else a.jobs = static_cast<int>(std::max(1L, *n));
      }
    } else if (!autoplay && o == "--window") {
      window = true;
    } else if (!autoplay && !o.starts_with("--") && r.file.empty()) {
      // The first bare word is the recording. A second one no longer meets the condition, because
      // the file is set, and is reported as an unknown option.
      r.file = o;
    } else {
      return fail_usage("unknown option " + o);
    }
  }
  std::filesystem::path root;
  // A given folder is used without a search. If it holds no scenes, that shows when the build list
  // is loaded: in the level's process for autoplay, or in run_replay.
  if (assets) {
    root = *assets;
  } else {
    std::vector<std::filesystem::path> searched;
    auto found = find_data(program_path(argv0), searched);
    if (!found) {
      std::fprintf(stderr, "loadspot: the game's data (scenes/build.json) is not found; say where it is with --assets DIR\n");
      return 1;
    }
    root = found->root;
  }
  // Prints warnings and errors only; these commands open no log file. The processes that autoplay
  // starts replace this sink with an empty one, so what is seen of a level is its result line.
  engine::log().set_sink([](const engine::LogLine& line) {
    if (line.level != engine::LogLevel::info && !line.log_only) std::fprintf(stderr, "%s\n", line.text.c_str());
  });
  // As in scenarios: ads fill at once and every one asked for is shown.
  ads::Settings ad_settings;
  ad_settings.network = ads::Network::test;
  // With no pacing, an ad asked for soon after another is not held back by the clock, so the
  // timing of ads does not depend on how fast the frames run.
  ad_settings.pacing_seconds = 0.0;
  ads::adrix().configure(ad_settings, loadspot::HouseAds::Catalogue());
  if (autoplay) {
    a.assets = root;
    a.version = LOADSPOT_VERSION;
    return app::run_autoplay(a);
  }
  // Tested after the loop because FILE may stand before or after the options.
  if (r.file.empty()) return fail_usage("replay needs a FILE");
  r.assets = root;
  r.version = LOADSPOT_VERSION;
  if (window) {
#ifdef LOADSPOT_HAS_DESKTOP
    // Captures `root` by reference, which holds because run_replay is called from this function
    // and is done with the runner before it returns.
    r.window = [&](const std::string& scene, std::function<float(float)> before, std::function<bool()> stop) {
      desktop::WindowOptions w;
      w.headless_hint = headless_hint;
      w.data_root = root;
      w.scene = scene;
      w.sound = false;
      // `before` feeds in the recorded input and frame time, and `stop` closes the window at the
      // recording's end. Both work on variables of run_replay, which waits for run_window to
      // return.
      w.before_frame = std::move(before);
      w.stop = std::move(stop);
      return desktop::run_window(w);
    };
#else
    return fail_usage("this build has no window; replay without --window");
#endif
  }
  return app::run_replay(r);
}
