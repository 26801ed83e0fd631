#include "platform/desktop/app.h"

#include <signal.h>
#include <stb_image_write.h>

#include <algorithm>
#include <csignal>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>

#ifdef __EMSCRIPTEN__
#include <emscripten/html5.h>
#endif

#include "platform/desktop/assets.h"
#include "platform/desktop/gl.h"
#include "platform/desktop/library_chatter.h"
#include "platform/engine/file_read.h"
#include "platform/engine/input.h"
#include "platform/engine/log.h"

namespace desktop {

namespace {
volatile std::sig_atomic_t hung_up = 0;
void on_hangup(int) { hung_up = 1; }

// The drawing threads of Mesa's software renderer (llvmpipe): by default one per core, and every
// thread costs processor time (handing the frame's tiles over, waiting, caches shared with other
// programs) for a wall clock the game does not need: drawn on the game's own thread (none of
// llvmpipe's), a driven level's frame takes the least processor time and still keeps 60 frames a
// second in a 1280x720 window (docs/performance.md, "Drawing threads"). A player's own
// LP_NUM_THREADS is left alone (a bigger window may want threads).
constexpr const char* software_threads_variable = "LP_NUM_THREADS";
#ifndef __EMSCRIPTEN__
constexpr const char* software_threads = "0";
#endif

// The drawing buffer's size in pixels. In a browser the page chooses it (the canvas at the pixel
// ratio it picked), and the canvas says what it is.
glm::ivec2 drawable_size(SDL_Window* window) {
  int w = 0, h = 0;
#ifdef __EMSCRIPTEN__
  (void)window;
  emscripten_get_canvas_element_size("#canvas", &w, &h);
#else
  SDL_GL_GetDrawableSize(window, &w, &h);
#endif
  return {w, h};
}

bool set_software_threads() {
#ifdef __EMSCRIPTEN__
  return false;
#else
  const char* own = std::getenv(software_threads_variable);
  if (own && *own) return false;
  return setenv(software_threads_variable, software_threads, 1) == 0;
#endif
}

// The renderer's shadow settings for a graphics level's: 0 off, 1 the small map read once a
// pixel, 2 the bigger map with soft edges.
int shadow_quality_of(const engine::ShadowQuality& q) {
  if (!q.enabled()) return 0;
  return q.map_size <= 512 && q.filter_taps <= 1 ? 1 : 2;
}

}  // namespace

App::App() = default;

App::~App() { close(); }

std::string App::open(const AppConfig& config, OpenError* kind) {
  auto fail = [&](OpenError k, std::string message) {
    if (kind) *kind = k;
    close();
    return message;
  };
  if (kind) *kind = OpenError::none;
  close();
  config_ = config;
  Assets::instance().set_extra_roots(config.asset_roots);
  Assets::instance().set_source_tree(config.source_tree_assets);

  // The screen saver follows the platform until the game says the screen must never sleep.
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
  // Only without a display to name is a failure the missing display's (too many open files,
  // say, is not): with one named, the message says which could not be used, without the hint to
  // start a virtual one.
  const auto named_display = []() -> std::string {
    for (const char* variable : {"WAYLAND_DISPLAY", "DISPLAY"})
      if (const char* value = SDL_getenv(variable); value && *value) return std::string(variable) + "=" + value;
    return {};
  };
  // SDL tries each video driver in turn; libwayland says on standard error that it found no
  // Wayland display even where X11 then serves.
  LibraryChatter video("video");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    video.finish();
    if (named_display().empty())
      return fail(OpenError::no_display, std::string("no display to open a window on (") + SDL_GetError() + ")");
    return fail(OpenError::other, "the display " + named_display() + " cannot be used (" + SDL_GetError() + ")");
  }
  video.finish();
  sdl_started_ = true;
  // SDL turns SIGINT and SIGTERM into a quit event; a closed terminal (SIGHUP) ends the game the
  // same way, with its last save. Left alone when ignored (nohup).
  struct sigaction hangup {};
  if (::sigaction(SIGHUP, nullptr, &hangup) == 0 && hangup.sa_handler == SIG_DFL) {
    hangup.sa_handler = on_hangup;
    sigemptyset(&hangup.sa_mask);
    hangup.sa_flags = SA_RESTART;
    ::sigaction(SIGHUP, &hangup, nullptr);
  }
  // Without a display SDL falls back to drawing nowhere; a window nobody sees is no window.
  const char* driver = SDL_GetCurrentVideoDriver();
  const char* asked = SDL_getenv("SDL_VIDEODRIVER");
  if (!config.hidden && driver && (!asked || !*asked) &&
      (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0)) {
    if (!named_display().empty())
      return fail(OpenError::other, "the display " + named_display() + " cannot be used (SDL found only its \"" +
                                        driver + "\" video driver)");
    return fail(OpenError::no_display, std::string("no display to open a window on (SDL found only its \"") +
                                           driver + "\" video driver)");
  }
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
    engine::log().warning(std::string(log_prefix) + "no game controller support: " + SDL_GetError());

  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, gl::profile.major);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, gl::profile.minor);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                      gl::profile.es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  // At full scale the 3D view draws straight into the window, which then needs a depth buffer
  // of its own. A window that starts below full scale (or unseen) draws its 3D view into a
  // buffer of its own, and without depth in the window's own picture llvmpipe passes over it
  // more cheaply (the stretch and the UI); set to full scale later, such a window draws the
  // 3D view into a full-size buffer and copies it over.
  base_scale_ = std::isfinite(config.render_scale) ? std::clamp(config.render_scale, 0.25f, 1.0f) : 1.0f;
  const std::optional<engine::GraphicsLevel> level = wanted_level();
  const float scale =
      std::clamp(base_scale_ * (level ? engine::GraphicsQuality::of(*level).render_scale : 1.0f), 0.25f, 1.0f);
  window_depth_ = scale >= 1.0f && !config.hidden;
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, window_depth_ ? 24 : 0);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE;
  if (config.high_dpi) flags |= SDL_WINDOW_ALLOW_HIGHDPI;
  if (config.hidden) flags |= SDL_WINDOW_HIDDEN;
  if (config.fullscreen && !config.hidden) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  // Mesa's software renderer reads its thread count when the display's driver is set up, which
  // is when the window is made; a graphics card's driver does not read it at all.
  const bool threads_set = set_software_threads();
  // Mesa's loader speaks up about the drivers it tries while the window and its context open.
  LibraryChatter driver_chatter("OpenGL driver");
  window_ = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             std::max(config.width, 64), std::max(config.height, 64), flags);
  // Programs the game starts (the browser it opens) choose their own.
  if (threads_set && !window_) unsetenv(software_threads_variable);
  // The display is there (SDL started on it): a window it refuses (too large, say) is no
  // missing display.
  if (!window_)
    return fail(OpenError::other, std::string("the window cannot be opened (") + SDL_GetError() + ")");
  SDL_SetWindowMinimumSize(window_, 320, 180);
  context_ = SDL_GL_CreateContext(window_);
  driver_chatter.finish();
  if (threads_set) unsetenv(software_threads_variable);
  if (!context_)
    return fail(OpenError::no_opengl,
                std::string(gl::profile.name) + " is not available (" + SDL_GetError() +
                    "); with Mesa, LIBGL_ALWAYS_SOFTWARE=1 uses its software renderer");
  SDL_GL_MakeCurrent(window_, context_);
  if (std::string missing = gl::load(); !missing.empty()) return fail(OpenError::no_opengl, missing);
  SDL_GL_SetSwapInterval(config.vsync ? 1 : 0);
  const char* name = reinterpret_cast<const char*>(gl::GetString(GL_RENDERER));
  renderer_name_ = name ? name : "unknown";
  software_ = renderer_name_.find("llvmpipe") != std::string::npos ||
              renderer_name_.find("softpipe") != std::string::npos ||
              renderer_name_.find("Software") != std::string::npos;
  GLint max_samples = 0;
  gl::GetIntegerv(GL_MAX_SAMPLES, &max_samples);
  max_samples_ = std::max(0, static_cast<int>(max_samples));
  int alpha_bits = 8;
  if (SDL_GL_GetAttribute(SDL_GL_ALPHA_SIZE, &alpha_bits) != 0) alpha_bits = 8;
  window_alpha_ = alpha_bits > 0;
  applied_level_.reset();  // a window opened again starts from its new config
  renderer_.set_shadow_quality(config.shadow_quality);  // a graphics level may change it below
  renderer_.set_finish_shadow_map(software_);
  renderer_.set_min_highlight(0.0f);
  if (level) {
    apply_graphics(*level);
  } else {
    samples_ = config.msaa >= 0 ? config.msaa : (software_ ? 0 : 4);
    samples_ = std::clamp(samples_, 0, max_samples_);
    if (samples_ == 1) samples_ = 0;
    render_scale_ = scale;
    // The 3D view at a lower resolution is drawn without multisampling: it is for slow machines.
    if (render_scale_ < 1.0f) samples_ = 0;
  }

  std::string error;
  if (!renderer_.init(error) || !ui_.init(error)) return fail(OpenError::no_opengl, error);

  audio_.open(config.sound);
  device_.rumble = [this] { return input_.rumble(); };
  device_.opener = config.address_opener;
  device_.program_output = config.program_output;
  // Taken up at the end of the frame that opened it, not in the middle of a button's press.
  device_.on_opened = [this] { away_wanted_ = true; };
  device_.reset_quit();
  engine::Runtime& rt = engine::runtime();
  rt.device().set_backend(&device_);
  rt.audio().set_backend(&audio_);
  rt.add_hook(this);
  device_.set_screen_sleep(rt.device().sleep_timeout() != engine::Device::sleep_never);
  engine::input().clear();
  focus_lost_ = minimised_ = quit_ = away_ = away_wanted_ = held_ = false;
  have_frame_ = false;
  present_wanted_ = true;
  frames_drawn_ = frames_changed_ = 0;
  last_counter_ = 0;
  frame_size_ = drawable_size(window_);
  engine::input().screen_size = glm::vec2(frame_size_);
  return {};
}

// Can be called at any stage, also twice or on an App that never opened: each part is let go only
// if it exists, and the handles are cleared afterwards. The destructor, open() and its failure
// path all rely on this.
void App::close() {
  // The window goes first: whatever the sound server and the driver take to let go, the player
  // sees the game end at once.
  if (window_) SDL_HideWindow(window_);
  engine::Runtime& rt = engine::runtime();
  rt.remove_hook(this);
  // An App that never started SDL set no backends, so it leaves those of the engine alone.
  if (window_ || sdl_started_) {
    rt.device().set_backend(nullptr);
    rt.audio().set_backend(nullptr);
  }
  audio_.close();
  input_.close();
  router_.cancel_all();
  // The buffers, renderers and textures belong to the context, so they are deleted while it is
  // current and before it goes. The window follows after its context.
  if (context_) {
    SDL_GL_MakeCurrent(window_, context_);
    release_buffers();
    renderer_.release();
    ui_.release();
    textures_.release();
    SDL_GL_DeleteContext(context_);
    context_ = nullptr;
  }
  if (window_) SDL_DestroyWindow(window_);
  window_ = nullptr;
  if (sdl_started_) {
    SDL_EnableScreenSaver();
    SDL_Quit();
    sdl_started_ = false;
  }
  engine::input().clear();
}

// The scale from window coordinates, in which SDL reports the mouse, to pixels of the picture. On
// a high-density screen a window of 1280 by 720 may have 2560 by 1440 pixels, which gives 2 and 2.
// Without a usable size it is 1, which avoids a division by zero.
glm::vec2 App::window_to_pixels() const {
  if (!window_) return {1, 1};
  int ww = 0, wh = 0;
  SDL_GetWindowSize(window_, &ww, &wh);
  if (ww <= 0 || wh <= 0) return {1, 1};
  return {static_cast<float>(frame_size_.x) / static_cast<float>(ww),
          static_cast<float>(frame_size_.y) / static_cast<float>(wh)};
}

bool App::quit_requested() const {
  return quit_ || hung_up != 0 || device_.quit_requested() || engine::runtime().device().quit_requested();
}

void App::set_away(bool away) {
  bool was = paused();
  away_ = away;
  pause_changed(was);
}

// Like the other setters, it notes paused() before changing its flag, so that pause_changed() can
// tell a real change from a further reason to pause.
void App::hold(bool held) {
  bool was = paused();
  held_ = held;
  pause_changed(was);
}

// `was` is the value of paused() before the flags changed. Sound and input are touched only when
// the answer flipped; a second reason while already paused just asks for a new picture.
void App::pause_changed(bool was) {
  present_wanted_ = true;
  if (paused() && !was) {
    // handle() passes no events on during a pause, so the release of a held key would be missed
    // and the key would seem stuck afterwards.
    input_.release_all(router_);
    audio_.set_focus_paused(true);
    // step() does not update the sound while paused, so the change is passed on now.
    audio_.sync();
  } else if (!paused() && was) {
    audio_.set_focus_paused(false);
    last_counter_ = 0;  // the time away does not count as a frame
  }
}

// Sets both flags before comparing, so that one window event causes at most one change. Callers
// pass the current value for the flag they do not mean to alter.
void App::set_paused(bool focus_lost, bool minimised) {
  bool was = paused();
  focus_lost_ = focus_lost;
  minimised_ = minimised;
  pause_changed(was);
}

void App::handle(const SDL_Event& e) {
  switch (e.type) {
    case SDL_QUIT:
      quit_ = true;
      return;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST: set_paused(true, minimised_); break;
        case SDL_WINDOWEVENT_FOCUS_GAINED: {
          bool was = paused();
          away_ = false;  // back from the page the game opened
          focus_lost_ = false;
          pause_changed(was);
          break;
        }
        case SDL_WINDOWEVENT_MINIMIZED: set_paused(focus_lost_, true); break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED: set_paused(focus_lost_, false); break;
        case SDL_WINDOWEVENT_CLOSE: quit_ = true; break;
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_SHOWN: present_wanted_ = true; break;
        default: break;
      }
      return;
    case SDL_KEYDOWN: {
      bool alt_enter = e.key.keysym.scancode == SDL_SCANCODE_RETURN && (e.key.keysym.mod & KMOD_ALT);
      if ((e.key.keysym.scancode == SDL_SCANCODE_F11 || alt_enter) && !e.key.repeat &&
          !config_.hidden) {
        bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
        SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
      }
      if (e.key.keysym.scancode == SDL_SCANCODE_F12 && !e.key.repeat) screenshot_wanted_ = true;
      break;
    }
    default:
      break;
  }
  if (away_ && !focus_lost_ && !minimised_ &&
      (e.type == SDL_KEYDOWN || e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_FINGERDOWN ||
       e.type == SDL_CONTROLLERBUTTONDOWN)) {
    // The player is back; this press only wakes the game (it presses nothing).
    bool function_key = e.type == SDL_KEYDOWN && e.key.keysym.scancode >= SDL_SCANCODE_F1 &&
                        e.key.keysym.scancode <= SDL_SCANCODE_F12;
    if (!function_key) set_away(false);
    return;
  }
  if (paused()) return;  // a window without focus takes no input
  // The focus frame shows once a key or a gamepad's button is used, and hides again at a touch.
  if (e.type == SDL_KEYDOWN || e.type == SDL_CONTROLLERBUTTONDOWN) keys_used_ = true;
  if (e.type == SDL_FINGERDOWN) keys_used_ = false;
  if (handle_focus(e)) return;
  int ww = 0, wh = 0;
  SDL_GetWindowSize(window_, &ww, &wh);
  bool escape = input_.handle(e, router_, window_to_pixels(),
                              glm::vec2(static_cast<float>(ww), static_cast<float>(wh)));
  if (escape) press_escape_button();
}

bool App::handle_focus(const SDL_Event& e) {
  using Move = MenuFocus::Move;
  if (e.type == SDL_KEYDOWN) {
    const SDL_Keymod mod = static_cast<SDL_Keymod>(e.key.keysym.mod);
    switch (e.key.keysym.scancode) {
      case SDL_SCANCODE_TAB:
        present_wanted_ = true;
        return focus_.move((mod & KMOD_SHIFT) ? Move::previous : Move::next);
      // A held arrow repeats: an arrow held for driving when the level ends (a panel or an ad
      // comes up) moves no focus.
      case SDL_SCANCODE_LEFT: return !e.key.repeat && focus_.move(Move::left);
      case SDL_SCANCODE_RIGHT: return !e.key.repeat && focus_.move(Move::right);
      case SDL_SCANCODE_UP: return !e.key.repeat && focus_.move(Move::up);
      case SDL_SCANCODE_DOWN: return !e.key.repeat && focus_.move(Move::down);
      case SDL_SCANCODE_RETURN:
      case SDL_SCANCODE_KP_ENTER:
        if ((mod & KMOD_ALT) || e.key.repeat) return false;
        return focus_.press();
      default: return false;
    }
  }
  if (e.type == SDL_CONTROLLERBUTTONDOWN) {
    switch (e.cbutton.button) {
      case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return focus_.move(Move::left);
      case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return focus_.move(Move::right);
      case SDL_CONTROLLER_BUTTON_DPAD_UP: return focus_.move(Move::up);
      case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return focus_.move(Move::down);
      case SDL_CONTROLLER_BUTTON_A:
        // Nothing focused yet: A takes the focus to the first button.
        return focus_.press() || focus_.move(Move::next);
      case SDL_CONTROLLER_BUTTON_B: return press_escape_button();
      default: return false;
    }
  }
  return false;
}

bool App::step(float dt) {
  if (!window_) return false;
  SDL_Event e;
  while (SDL_PollEvent(&e)) handle(e);
  if (quit_requested()) return false;
  frame_size_ = drawable_size(window_);
  engine::input().screen_size = glm::vec2(frame_size_);

  uint64_t now = SDL_GetPerformanceCounter();
  float measured = last_counter_ ? static_cast<float>(static_cast<double>(now - last_counter_) /
                                                      static_cast<double>(SDL_GetPerformanceFrequency()))
                                 : 1.0f / 60.0f;
  last_counter_ = now;
  const bool ran = !paused();
  const uint64_t changed_before = frames_changed_;
  if (ran) {
    input_.poll_gamepad();
    float frame_dt = dt >= 0.0f ? dt : measured;
    if (config_.before_frame) frame_dt = config_.before_frame(frame_dt);
    // The player's graphics setting, as it is now (the settings panel changes it).
    if (std::optional<engine::GraphicsLevel> level = wanted_level(); level && level != applied_level_)
      apply_graphics(*level);
    engine::runtime().frame(frame_dt);
    input_.end_frame();
    audio_.sync();
  } else if (!have_frame_ || buffer_size_ != frame_size_) {
    render();  // a resized window while paused still shows the game
  }
  if (away_wanted_) {
    away_wanted_ = false;
    set_away(true);
  }
  if (screenshot_wanted_ && have_frame_) {
    screenshot_wanted_ = false;
    char name[64];
    std::time_t now_time = std::time(nullptr);
    std::strftime(name, sizeof name, "loadspot-%Y%m%d-%H%M%S.png", std::localtime(&now_time));
    std::string error = save_png(name);
    if (error.empty()) {
      std::string where = (std::filesystem::current_path() / name).string();
      engine::log().info(std::string(log_prefix) + "screenshot saved to " + where);
      show_notice("Screenshot saved to " + where);
    } else {
      engine::log().warning(std::string(log_prefix) + "screenshot: " + error);
      show_notice("Screenshot not saved: " + error);
    }
  }
  if (!notice_.empty() && SDL_GetTicks() >= notice_until_) present_wanted_ = true;  // it goes
  if (!config_.hidden && !minimised_) {
    present();
  } else {
    // Nothing shows the picture, so nothing else makes the driver finish what was queued: wait
    // for it each frame, or every frame's buffers pile up in the driver.
    gl::Finish();
  }
  // Once a picture is on screen, programs the game has not needed yet are compiled, one a
  // frame, so that a scene's first 3D frame does not wait for them all.
  if (have_frame_ && !ui_.warm_up()) renderer_.warm_up();
  // The frame's own time, from its events to its picture on screen (not the wait for the next
  // one), measured for the graphics setting's default while nothing is stored: frames that drew
  // a new picture only (a still screen draws nothing and says nothing of the machine).
  if (ran && frames_changed_ != changed_before && config_.follow_graphics && !config_.graphics_level && engine::graphics().measuring()) {
    const uint64_t done = SDL_GetPerformanceCounter();
    const float own =
        static_cast<float>(static_cast<double>(done - now) / static_cast<double>(SDL_GetPerformanceFrequency()));
    engine::graphics().observe_frame(config_.measure_intervals ? measured : own, measured);
  }
  return !quit_requested();
}

// Shows a line at the foot of the window for the given time. A newer notice replaces the one
// before it, and its time starts anew.
void App::show_notice(const std::string& text, uint32_t milliseconds) {
  notice_ = text;
  notice_until_ = SDL_GetTicks() + milliseconds;
  present_wanted_ = true;
}

void App::draw() {
  if (!window_) return;
  render();
}

namespace {

// A framebuffer with a colour texture and a depth buffer. The texture filters linearly: it is
// stretched over a window (or the frame) of another size; at the same size each pixel is read
// at its centre, unchanged.
// On a desktop its pixels are asked for in the window's own order (blue, green, red, alpha):
// Mesa then stores them so, and its software renderer stretches or copies such a texture over
// the window on a fast path of its own (a third of the time of its general shading path).
// OpenGL ES has no such order.
void make_target(glm::ivec2 size, GLuint& fbo, GLuint& color, GLuint& depth) {
  gl::GenFramebuffers(1, &fbo);
  gl::BindFramebuffer(GL_FRAMEBUFFER, fbo);
  gl::GenTextures(1, &color);
  gl::BindTexture(GL_TEXTURE_2D, color);
#ifdef __EMSCRIPTEN__
  gl::TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.x, size.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
#else
  gl::TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, size.x, size.y, 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
#endif
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  gl::FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color, 0);
  gl::GenRenderbuffers(1, &depth);
  gl::BindRenderbuffer(GL_RENDERBUFFER, depth);
  gl::RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, size.x, size.y);
  gl::FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
}

}  // namespace

void App::ensure_buffers() {
  if (buffers_made_ && buffer_size_ == frame_size_) return;
  release_buffers();
  buffers_made_ = true;
  buffer_size_ = glm::max(frame_size_, glm::ivec2(1));
  // A multisampled buffer has a depth buffer of its own: a window without one draws its full
  // scale 3D view there (a graphics level raised after the window opened below full scale).
  const bool multisampled = samples_ > 1 && render_scale_ >= 1.0f;
  if (render_scale_ < 1.0f || (!window_depth_ && !config_.hidden && !multisampled)) {
    scene_size_ = glm::max(glm::ivec2(glm::round(glm::vec2(buffer_size_) * render_scale_)), glm::ivec2(1));
    make_target(scene_size_, scene_fbo_, scene_color_, scene_depth_);
  } else {
    scene_size_ = buffer_size_;
  }
  // A window nobody sees has no picture of its own to draw into: the frame goes to a buffer.
  if (config_.hidden) make_target(buffer_size_, fbo_, color_, depth_);
  if (samples_ > 1 && !scene_fbo_) {
    gl::GenFramebuffers(1, &msaa_fbo_);
    gl::BindFramebuffer(GL_FRAMEBUFFER, msaa_fbo_);
    gl::GenRenderbuffers(1, &msaa_color_);
    gl::BindRenderbuffer(GL_RENDERBUFFER, msaa_color_);
    // Resolved into the window's picture or the unseen window's buffer (RGBA): the same format.
    const GLenum format = config_.hidden || window_alpha_ ? GL_RGBA8 : GL_RGB8;
    gl::RenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, format, buffer_size_.x,
                                       buffer_size_.y);
    gl::FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, msaa_color_);
    gl::GenRenderbuffers(1, &msaa_depth_);
    gl::BindRenderbuffer(GL_RENDERBUFFER, msaa_depth_);
    gl::RenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_DEPTH_COMPONENT24,
                                       buffer_size_.x, buffer_size_.y);
    gl::FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, msaa_depth_);
    if (gl::CheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
      warn_once("multisampling (" + std::to_string(samples_) + " samples) is not available; drawing without it");
      gl::DeleteFramebuffers(1, &msaa_fbo_);
      gl::DeleteRenderbuffers(1, &msaa_color_);
      gl::DeleteRenderbuffers(1, &msaa_depth_);
      msaa_fbo_ = msaa_color_ = msaa_depth_ = 0;
      samples_ = 0;
    }
  }
  gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
  have_frame_ = false;
  window_fresh_ = false;
}

void App::release_buffers() {
  if (msaa_fbo_) gl::DeleteFramebuffers(1, &msaa_fbo_);
  if (msaa_color_) gl::DeleteRenderbuffers(1, &msaa_color_);
  if (msaa_depth_) gl::DeleteRenderbuffers(1, &msaa_depth_);
  if (fbo_) gl::DeleteFramebuffers(1, &fbo_);
  if (color_) gl::DeleteTextures(1, &color_);
  if (depth_) gl::DeleteRenderbuffers(1, &depth_);
  if (scene_fbo_) gl::DeleteFramebuffers(1, &scene_fbo_);
  if (scene_color_) gl::DeleteTextures(1, &scene_color_);
  if (scene_depth_) gl::DeleteRenderbuffers(1, &scene_depth_);
  msaa_fbo_ = msaa_color_ = msaa_depth_ = fbo_ = color_ = depth_ = 0;
  scene_fbo_ = scene_color_ = scene_depth_ = 0;
  buffer_size_ = {0, 0};
  buffers_made_ = false;
  have_frame_ = false;
  window_fresh_ = false;
}

void App::set_render_scale(float scale) {
  base_scale_ = std::isfinite(scale) ? std::clamp(scale, 0.25f, 1.0f) : 1.0f;
  const float factor = applied_level_ ? engine::GraphicsQuality::of(*applied_level_).render_scale : 1.0f;
  float s = std::clamp(base_scale_ * factor, 0.25f, 1.0f);
  if (s == render_scale_) return;
  render_scale_ = s;
  if (applied_level_ && render_scale_ < 1.0f) samples_ = 0;
  else if (applied_level_) samples_ = samples_for(engine::GraphicsQuality::of(*applied_level_));
  if (context_) release_buffers();  // made again at the new size by the next frame
  present_wanted_ = true;
}

void App::set_shadow_quality(int quality) {
  if (quality == renderer_.shadow_quality()) return;
  renderer_.set_shadow_quality(quality);
  present_wanted_ = true;
}

std::optional<engine::GraphicsLevel> App::wanted_level() const {
  if (config_.graphics_level) return config_.graphics_level;
  if (config_.follow_graphics) return engine::graphics().level();
  return std::nullopt;
}

int App::samples_for(const engine::GraphicsQuality& q) const {
  int n = software_ && !q.msaa_on_software ? 0 : std::clamp(q.msaa_samples, 0, max_samples_);
  return n > 1 ? n : 0;
}

void App::apply_graphics(engine::GraphicsLevel level) {
  const engine::GraphicsQuality& q = engine::GraphicsQuality::of(level);
  applied_level_ = level;
  if (!config_.shadows_fixed) set_shadow_quality(shadow_quality_of(q.shadows));
  if (q.min_highlight != renderer_.min_highlight()) {
    renderer_.set_min_highlight(q.min_highlight);
    present_wanted_ = true;
  }
  const float s = std::clamp(base_scale_ * q.render_scale, 0.25f, 1.0f);
  // Multisampling goes with a 3D view drawn at the window's own resolution.
  const int samples = s < 1.0f ? 0 : samples_for(q);
  if (s == render_scale_ && samples == samples_ && buffers_made_) return;
  render_scale_ = s;
  samples_ = samples;
  if (context_) release_buffers();  // made again by the next frame
  present_wanted_ = true;
}

void App::render(bool force) {
  if (frame_size_.x <= 0 || frame_size_.y <= 0) return;
  ensure_buffers();
  // First what the frame shows, on the CPU; when it is what the window already shows (a still
  // menu, a paused level), nothing is drawn and the window keeps its picture.
  bool changed = renderer_.prepare(scene_size_);

  std::vector<ButtonTarget> targets;
  ui_.begin(buffer_size_);
  if (config_.scene_ui) {
    ui_.draw_scene_ui(buffer_size_, targets);
    overlay_.clear();
    engine::runtime().draw_overlay(overlay_);
    ui_.draw_overlay(buffer_size_, overlay_);
  }
  focus_.set_targets(targets, glm::vec2(buffer_size_));
  if (focus_.has_focus() && keys_used_) {
    // The focus: a yellow frame around its control.
    const engine::UiRect::Box b = focus_.focused_box();
    const float w = std::max(3.0f, static_cast<float>(buffer_size_.y) / 180.0f);
    const glm::vec4 c{1.0f, 0.85f, 0.1f, 1.0f};
    ui_.rect({{b.min.x - w, b.min.y - w}, {b.max.x + w, b.min.y}}, c);
    ui_.rect({{b.min.x - w, b.max.y}, {b.max.x + w, b.max.y + w}}, c);
    ui_.rect({{b.min.x - w, b.min.y}, {b.min.x, b.max.y}}, c);
    ui_.rect({{b.max.x, b.min.y}, {b.max.x + w, b.max.y}}, c);
  }
  changed = ui_.finish() || changed;

  router_.set_targets(std::move(targets));
  ++frames_drawn_;
  if (!changed && have_frame_ && !force) return;
  if (changed || !have_frame_) ++frames_changed_;
  present_wanted_ = true;
  draw_frame(config_.hidden ? fbo_ : 0);
  have_frame_ = true;
  window_fresh_ = !config_.hidden;
}

void App::draw_frame(GLuint target) {
  // One pass over the target's pixels, whatever the scale: at full scale the 3D view is drawn
  // straight into it (or into the multisampled buffer, resolved into it), below full scale the
  // small 3D picture is stretched over it in place of its clear; the UI is then drawn over it.
  GLuint ui_target = target;
  if (scene_fbo_) {
    gl::BindFramebuffer(GL_FRAMEBUFFER, scene_fbo_);
    renderer_.render();
    gl::BindFramebuffer(GL_FRAMEBUFFER, target);
    ui_.copy(scene_color_, buffer_size_);
  } else {
    if (msaa_fbo_) ui_target = msaa_fbo_;
    gl::BindFramebuffer(GL_FRAMEBUFFER, ui_target);
    renderer_.render();
  }
  gl::BindFramebuffer(GL_FRAMEBUFFER, ui_target);
  ui_.submit();
  if (msaa_fbo_) {
    gl::BindFramebuffer(GL_READ_FRAMEBUFFER, msaa_fbo_);
    gl::BindFramebuffer(GL_DRAW_FRAMEBUFFER, target);
    gl::BlitFramebuffer(0, 0, buffer_size_.x, buffer_size_.y, 0, 0, buffer_size_.x, buffer_size_.y,
                        GL_COLOR_BUFFER_BIT, GL_NEAREST);
  }
  gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
}

void App::present() {
  if (!have_frame_) return;
  // An unchanged picture is already in the window (unless it was uncovered or resized).
  if (!present_wanted_) return;
  // The window's back buffer holds nothing once presented: the frame is drawn into it again
  // (a window uncovered, resized or paused, a notice gone).
  if (!window_fresh_) render(true);
  if (!window_fresh_) return;
  present_wanted_ = false;
  window_fresh_ = false;
  gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
  if (!notice_.empty() && SDL_GetTicks() < notice_until_) {
    // A short line at the foot of the window, over the game's picture (not part of it).
    ui_.begin(frame_size_);
    glm::vec2 s(frame_size_);
    float px = s.y / 720.0f * 24.0f;
    engine::UiRect::Box bar{{0.0f, s.y - px * 2.2f}, {s.x, s.y - px * 0.6f}};
    ui_.rect(bar, {0.0f, 0.0f, 0.0f, 0.6f});
    ui_.text(notice_, bar, static_cast<int>(px), {1, 1, 1, 0.95f}, Align::center, true);
    ui_.end();
  } else if (!notice_.empty()) {
    notice_.clear();
  }
  if (paused()) {
    ui_.begin(frame_size_);
    glm::vec2 s(frame_size_);
    ui_.rect({{0, 0}, s}, {0.0f, 0.0f, 0.0f, 0.45f});
    int px = static_cast<int>(s.y / 720.0f * 56.0f);
    ui_.text("Paused", {{0, 0}, s}, px, {1, 1, 1, 0.95f}, Align::center, true);
    if (away_) {
      int small = static_cast<int>(s.y / 720.0f * 26.0f);
      ui_.text("Click or press a key to go on", {{0, s.y * 0.5f + px}, {s.x, s.y * 0.5f + px * 2.0f}},
               small, {1, 1, 1, 0.85f}, Align::center, true);
    }
    ui_.end();
  }
  SDL_GL_SwapWindow(window_);
}

bool App::read_pixels(std::vector<unsigned char>& rgba, int& width, int& height) {
  if (!have_frame_) return false;
  if (!fbo_) {
    // A window on screen drew its frame into the window itself: the same frame is drawn again
    // into a buffer of its own to be read.
    glm::ivec2 size = glm::max(buffer_size_, glm::ivec2(1));
    make_target(size, fbo_, color_, depth_);
    gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
    draw_frame(fbo_);
  } else if (!config_.hidden) {
    draw_frame(fbo_);
  }
  width = buffer_size_.x;
  height = buffer_size_.y;
  std::vector<unsigned char> raw(static_cast<std::size_t>(width) * height * 4);
  gl::BindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
  gl::PixelStorei(GL_PACK_ALIGNMENT, 1);
  gl::ReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
  gl::BindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  rgba.resize(raw.size());
  const std::size_t row = static_cast<std::size_t>(width) * 4;
  for (int y = 0; y < height; ++y)
    std::memcpy(rgba.data() + static_cast<std::size_t>(y) * row,
                raw.data() + static_cast<std::size_t>(height - 1 - y) * row, row);
  for (std::size_t k = 3; k < rgba.size(); k += 4) rgba[k] = 255;  // the picture is opaque
  return true;
}

std::string App::save_png(const std::filesystem::path& file) {
  std::vector<unsigned char> rgba;
  int w = 0, h = 0;
  if (!read_pixels(rgba, w, h)) return "no frame has been drawn";
  std::error_code ec;
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
  // Encoded in memory and written whole, so that a full disk or a folder in its place is an
  // error, not a picture cut short.
  std::string png;
  const auto append = [](void* to, void* data, int size) {
    static_cast<std::string*>(to)->append(static_cast<const char*>(data), static_cast<std::size_t>(size));
  };
  if (!stbi_write_png_to_func(append, &png, w, h, 4, rgba.data(), w * 4)) return "cannot encode the picture";
  if (const int error = engine::write_whole_file(file, png); error != 0)
    return "cannot write " + file.string() + " (" + engine::write_problem(error) + ")";
  return {};
}

}  // namespace desktop
