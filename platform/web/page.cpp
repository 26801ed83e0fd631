#include "platform/web/page.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <vector>
#include <memory>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/desktop/app.h"
#include "platform/desktop/assets.h"
#include "platform/engine/graphics_quality.h"
#include "platform/engine/log.h"
#include "platform/engine/object.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene.h"
#include "platform/engine/ui.h"
#include "platform/web/drawing_resolution.h"

namespace web {

namespace {

// Everything the loop needs lives here: main() has returned long before the frames run.
struct Page {
  PageOptions options;
  std::unique_ptr<desktop::App> app;
  bool storage_ready = false;
  bool started = false;
  bool failed = false;
  uint64_t writes_kept = 0;  // the store's writes already handed to IndexedDB
  int awake = -1;            // whether the page was told to keep the screen on (-1: not yet)
  std::string drawn_scene;   // the scene whose first drawn frame the page was told of
  int packages_seen = 0;     // packages arrived when last looked
  std::string waiting;       // the scene the page was told a load waits for (its package)
  double last_keep = 0;      // when the folder was last written out (ms)
  // How long the last frames took to run and draw (ms), oldest first overwritten.
  std::array<double, 120> step_ms{};
  std::size_t steps = 0;
  // The drawing buffer's pixel ratio, and when the browser's last frame came (ms).
  DrawingResolution resolution;
  double fixed_ratio = 0;  // from the page's address; 0: the steps choose
  double last_frame = 0;
  const engine::Scene* scene = nullptr;  // the scene of the last frame
};
Page* page = nullptr;

// The page's side (shell.html defines Module.loadspot with these hooks).
EM_JS(void, js_mount_store, (const char* folder), {
  const dir = UTF8ToString(folder);
  try { FS.mkdirTree(dir); } catch (e) {}
  FS.mount(IDBFS, {}, dir);
  Module.loadspotStore = dir;
  FS.syncfs(true, function(err) {
    Module.ccall('loadspot_storage_ready', null, ['number', 'string'],
                 [err ? 0 : 1, err ? String(err) : ""]);
  });
});

EM_JS(void, js_keep_store, (), {
  const l = Module.loadspot;
  if (l.keeping) { l.keepAgain = true; return; }
  l.keeping = true;
  FS.syncfs(false, function(err) {
    l.keeping = false;
    if (err) {
      console.error('loadspot: progress not kept in the browser storage: ' + err);
    } else {
      l.kept = (l.kept || 0) + 1;
    }
    if (l.keepAgain) { l.keepAgain = false; _loadspot_keep_store(); }
  });
});

EM_JS(void, js_started, (), { Module.loadspot.started(); });
EM_JS(void, js_failed, (const char* what), { Module.loadspot.failed(UTF8ToString(what)); });
EM_JS(void, js_ended, (), { Module.loadspot.ended(); });
// The page's address may fix the pixel ratio (index.html?pixel-ratio=1.5): no steps then. 0: none.
EM_JS(double, js_fixed_pixel_ratio, (), {
  if (typeof location === 'undefined') return 0;
  const v = Number(new URLSearchParams(location.search).get('pixel-ratio'));
  return isFinite(v) && v > 0 ? Math.min(v, 4) : 0;
});

EM_JS(int, js_online, (), { return (typeof navigator === 'undefined' || navigator.onLine) ? 1 : 0; });
EM_JS(int, js_vibrate, (int ms), { return Module.loadspot.vibrate(ms) ? 1 : 0; });
EM_JS(void, js_keep_awake, (int on), { Module.loadspot.keepAwake(on); });
// When each scene was first drawn, on the page's clock (the phone benchmark reads these).
EM_JS(void, js_scene_drawn, (const char* name), {
  Module.loadspot.drawn.push({scene: UTF8ToString(name), at: performance.now()});
});

// A load waits for a scene whose package is still on its way (empty: none waits any more).
EM_JS(void, js_waiting, (const char* scene), { Module.loadspot.waitingFor(UTF8ToString(scene)); });

// Whether the game's file FOLDER/NAME comes with a package still on its way, and how many
// packages have arrived.
EM_JS(int, js_on_its_way, (const char* folder, const char* name), {
  return Module.loadspot.onItsWay(UTF8ToString(folder), UTF8ToString(name)) ? 1 : 0;
});
EM_JS(int, js_packages_arrived, (), { return Module.loadspot.arrived.length; });

// How long the phone buzzes when the game vibrates it (short: a hit, a coin, a win).
constexpr int buzz_ms = 40;

void keep_store() {
  if (!page || !page->storage_ready) return;
  page->last_keep = emscripten_get_now();
  js_keep_store();
}

void fail(const std::string& what) {
  page->failed = true;
  engine::log().error("loadspot: " + what);
  js_failed(what.c_str());
  emscripten_cancel_main_loop();
}

// The canvas's drawing buffer at the page's size times the chosen pixel ratio. The window's own
// resize handling sets it to the page's size alone; it is set again at the next frame.
void size_canvas() {
  double css_w = 0, css_h = 0;
  if (emscripten_get_element_css_size("#canvas", &css_w, &css_h) != EMSCRIPTEN_RESULT_SUCCESS) return;
  const double fixed = page->fixed_ratio;
  page->resolution.set_device_ratio(emscripten_get_device_pixel_ratio());
  const double ratio = fixed > 0 ? fixed : page->resolution.ratio();
  const int want_w = std::max(1, static_cast<int>(std::lround(css_w * ratio)));
  const int want_h = std::max(1, static_cast<int>(std::lround(css_h * ratio)));
  int w = 0, h = 0;
  emscripten_get_canvas_element_size("#canvas", &w, &h);
  if (w != want_w || h != want_h) emscripten_set_canvas_element_size("#canvas", want_w, want_h);
}

void start() {
  page->started = true;
  engine::Runtime& rt = engine::runtime();
  rt.web().set_threads(false);  // a page without shared memory has no worker threads
  rt.prefs().open(page->options.store_folder / engine::Preferences::file_name);
  page->writes_kept = rt.prefs().writes();
  if (page->options.before_start) page->options.before_start();

  double css_w = 1280, css_h = 720;
  emscripten_get_element_css_size("#canvas", &css_w, &css_h);
  desktop::AppConfig config;
  config.width = std::max(64, static_cast<int>(css_w));
  config.height = std::max(64, static_cast<int>(css_h));
  // The canvas's pixels are the page's to choose (size_canvas), not the window's.
  config.high_dpi = false;
  config.msaa = 0;
  config.vsync = true;
  // The player's graphics setting chooses the shadows, the anti-aliasing and the 3D view's share
  // of the drawing buffer, whose pixel ratio the page chooses (DrawingResolution: the setting
  // scales within it). While none is stored, the first seconds of play at HIGH choose it, from
  // the intervals between the browser's frames: WebGL draws after the frame's own work returns.
  config.shadow_quality = 1;
  config.follow_graphics = true;
  config.measure_intervals = true;
  config.source_tree_assets = false;
  // The page fetches the menu's and the levels' packages while the first scene runs; a scene is
  // loaded once its file is there, and a package's files arrive all at once.
  rt.scenes().set_arrival_check([](const std::string& name) {
    std::error_code ec;
    return std::filesystem::exists(engine::runtime().scenes().scene_file(name), ec);
  });
  // Sounds and pictures may come in a later package than the scene that uses them: the caches
  // ask again when it has arrived (music starts a little late, a picture shows a moment later).
  desktop::Assets::instance().set_on_its_way([](std::string_view folder, std::string_view name) {
    return js_on_its_way(std::string(folder).c_str(), std::string(name).c_str()) != 0;
  });
  page->packages_seen = js_packages_arrived();
  page->app = std::make_unique<desktop::App>();
  desktop::App::OpenError kind;
  if (std::string error = page->app->open(config, &kind); !error.empty()) {
    if (kind == desktop::App::OpenError::no_opengl || kind == desktop::App::OpenError::no_display)
      error = "This browser cannot show the game: WebGL2 is needed (" + error + ")";
    fail(error);
    return;
  }
  page->app->device().probe = [] {
    return js_online() ? engine::Reachability::wifi : engine::Reachability::none;
  };
  // The phone's vibrator as well as a game controller's rumble.
  page->app->device().rumble = [pad = page->app->device().rumble] {
    bool felt = js_vibrate(buzz_ms) != 0;
    if (pad && pad()) felt = true;
    return felt;
  };
  try {
    rt.scenes().load_now(0);
  } catch (const engine::SceneError& e) {
    fail(e.what());
    return;
  }
  js_started();
}

void frame() {
  if (!page || page->failed || !page->storage_ready) return;
  if (!page->started) {
    start();
    if (page->failed) return;
  }
  engine::Scene* active = engine::runtime().scenes().active();
  const std::string showing = active ? active->name() : "";
  const double before = emscripten_get_now();
  if (const int arrived = js_packages_arrived(); arrived != page->packages_seen) {
    page->packages_seen = arrived;
    desktop::Assets::instance().files_arrived();
  }
  // Frames running late lower the pixel ratio; a page held still or hidden does not count.
  engine::Scene* scene = engine::runtime().scenes().active();
  if (scene != page->scene) {
    page->scene = scene;
    page->resolution.begin_scene(scene ? scene->name() : std::string());
  }
  if (page->last_frame > 0 && !page->app->paused() && page->fixed_ratio <= 0)
    page->resolution.frame_interval(before - page->last_frame);
  page->last_frame = before;
  size_canvas();
  page->app->set_render_scale(page->fixed_ratio > 0 ? 1.0f : static_cast<float>(page->resolution.render_scale()));
  const bool going_on = page->app->step();
  page->step_ms[page->steps++ % page->step_ms.size()] = emscripten_get_now() - before;
  // This step drew the scene that was active when it began (a load happens at its end).
  if (!showing.empty() && showing != page->drawn_scene && page->app->frames_drawn() > 0) {
    page->drawn_scene = showing;
    js_scene_drawn(showing.c_str());
  }
  if (!going_on) {
    // The player quit (the menu's QUIT): a page cannot close itself, so it says the game is over
    // and offers to start again. What the game stored is kept first.
    page->failed = true;
    engine::runtime().prefs().save();
    keep_store();
    emscripten_cancel_main_loop();
    js_ended();
    return;
  }
  engine::Runtime& rt = engine::runtime();
  if (rt.scenes().waiting_for() != page->waiting) {
    page->waiting = rt.scenes().waiting_for();
    js_waiting(page->waiting.c_str());
  }
  // The screen stays on while the game asks it never to sleep (the menu and the levels do).
  const int awake = rt.device().sleep_timeout() == engine::Device::sleep_never ? 1 : 0;
  if (awake != page->awake) {
    page->awake = awake;
    js_keep_awake(awake);
  }
  if (rt.prefs().writes() != page->writes_kept) {
    page->writes_kept = rt.prefs().writes();
    keep_store();
  } else if (emscripten_get_now() - page->last_keep > 10000.0) {
    keep_store();  // the analytics events, now and then
  }
}

std::string probe_text(const std::string& query) {
  std::istringstream in(query);
  std::string what, arg;
  in >> what;
  std::getline(in >> std::ws, arg);
  engine::Runtime& rt = engine::runtime();
  nlohmann::json out;
  if (what == "scene") {
    engine::Scene* s = rt.scenes().active();
    out = s ? s->name() : "";
  } else if (what == "position" || what == "box" || what == "active") {
    engine::Object* o = rt.scenes().find(arg);
    if (!o) return "null";
    if (what == "active") {
      out = o->active_in_scene();
    } else if (what == "position") {
      glm::vec3 p = o->position();
      out = {p.x, p.y, p.z};
    } else {
      if (!page || !page->app) return "null";
      // Frame pixels to the page's pixels (what a touch on the page is measured in).
      glm::vec2 scale = page->app->window_to_pixels();
      auto box = engine::UiRect::screen_box(*o, glm::vec2(page->app->frame_size()));
      out = {{"x", box.min.x / scale.x}, {"y", box.min.y / scale.y},
             {"w", (box.max.x - box.min.x) / scale.x}, {"h", (box.max.y - box.min.y) / scale.y}};
    }
  } else if (what == "pref") {
    switch (rt.prefs().kind(arg)) {
      case engine::Preferences::Kind::integer: out = rt.prefs().get_int(arg); break;
      case engine::Preferences::Kind::real: out = rt.prefs().get_float(arg); break;
      case engine::Preferences::Kind::text: out = rt.prefs().get_text(arg); break;
      case engine::Preferences::Kind::none: return "null";
    }
  } else if (what == "frames") {
    out = page && page->app ? page->app->frames_drawn() : 0;
  } else if (what == "step_ms") {
    // The median time of the last frames' work (the browser draws them after).
    if (!page || page->steps == 0) return "null";
    std::vector<double> v(page->step_ms.begin(),
                          page->step_ms.begin() + std::min(page->steps, page->step_ms.size()));
    std::sort(v.begin(), v.end());
    out = v[v.size() / 2];
  } else if (what == "waiting") {
    out = rt.scenes().waiting_for();
  } else if (what == "vibrations") {
    out = rt.device().vibrations();
  } else if (what == "paused") {
    out = page && page->app && page->app->paused();
  } else if (what == "resolution") {
    // The drawing buffer's pixel ratio as chosen, the screen's own, the cap, the steps taken
    // down and the median interval between the browser's last frames.
    if (!page) return "null";
    const DrawingResolution& r = page->resolution;
    out = {{"ratio", page->fixed_ratio > 0 ? page->fixed_ratio : r.ratio()},
           {"device", r.device_ratio()}, {"cap", r.cap()}, {"fixed", page->fixed_ratio > 0},
           {"steps", r.steps()}, {"interval_ms", r.median_interval()},
           {"render_scale", page->app ? page->app->render_scale() : 1.0f}};
    if (page->app) out["buffer"] = {page->app->frame_size().x, page->app->frame_size().y};
  } else if (what == "graphics") {
    // What the page draws at: the graphics level (and whether the player's or the first
    // seconds' choice is stored), the 3D view's scale, the anti-aliasing samples and the shadows
    // (0 off, 1 the small map, 2 the large soft one); page_scale is the page's own share
    // (DrawingResolution), which the level's scales.
    if (!page || !page->app) return "null";
    const std::optional<engine::GraphicsLevel> level = page->app->graphics_level();
    out = {{"level", level ? engine::word_of(*level) : ""}, {"stored", engine::graphics().stored()},
           {"render_scale", page->app->render_scale()}, {"msaa", page->app->msaa()},
           {"shadows", page->app->shadow_quality()},
           {"page_scale", page->fixed_ratio > 0 ? 1.0 : page->resolution.render_scale()}};
  } else if (what == "size") {
    if (!page || !page->app) return "null";
    out = {page->app->frame_size().x, page->app->frame_size().y};
  } else {
    return "null";
  }
  return out.dump();
}

}  // namespace

void run(const PageOptions& options) {
  page = new Page();
  page->options = options;
  page->fixed_ratio = js_fixed_pixel_ratio();
  js_mount_store(options.store_folder.c_str());
  // The browser's frames (requestAnimationFrame), not a loop of ours.
  emscripten_set_main_loop(frame, 0, 0);
}

}  // namespace web

// Called by the page.
extern "C" {

EMSCRIPTEN_KEEPALIVE void loadspot_storage_ready(int ok, const char* error) {
  if (!web::page) return;
  if (!ok) {
    // The game still runs; what it stores lasts only as long as the page.
    engine::log().warning(std::string("loadspot: the browser storage cannot be read (") + error +
                          "): progress is not kept after this visit");
  }
  web::page->storage_ready = true;
}

EMSCRIPTEN_KEEPALIVE void loadspot_keep_store() { web::keep_store(); }

// A phone held upright (the page shows "turn your phone") or the page hidden.
EMSCRIPTEN_KEEPALIVE void loadspot_hold(int held) {
  if (web::page && web::page->app) web::page->app->hold(held != 0);
  if (held) web::keep_store();
}

// The page hidden (a call, the home button) or shown again: a level being played pauses, so the
// player comes back to the pause panel.
EMSCRIPTEN_KEEPALIVE void loadspot_page_hidden(int hidden) {
  if (web::page && web::page->started && !web::page->failed)
    engine::runtime().application_paused(hidden != 0);
}

// Read-only answers about the running game, as JSON (the browser test reads them).
EMSCRIPTEN_KEEPALIVE const char* loadspot_probe(const char* query) {
  static std::string answer;
  answer = web::probe_text(query ? query : "");
  return answer.c_str();
}

}  // extern "C"
