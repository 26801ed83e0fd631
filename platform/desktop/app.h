#pragma once
// The desktop program's window: SDL2 window and OpenGL 3.3 core context, the engine's device and
// audio backends, input from SDL events, and drawing as the engine's frame hook. Each frame draws
// straight into the window (3D view, then the UI, then the overlay); at a render scale below 1
// the 3D view is drawn into a smaller buffer first and stretched over the window in place of its
// clear. A frame whose picture would be the one in the window (nothing moved, no text or colour
// changed) draws nothing and is not presented again; an uncovered or resized window, a paused
// one and one whose notice went are drawn again. A hidden window (screenshots) draws into a
// buffer of its own; a screenshot of a window on screen draws the same frame again into one.
//
// While the window has lost focus or is minimised the game stands still: no engine frames run,
// sound is held, keys and pointers are let go, and the window shows the last frame dimmed with
// "Paused". Focus back: the game goes on where it stood. The same after the game opened an
// address, until the player is back (focus again, or any key, button or touch). F12 saves the window's picture as
// loadspot-DATE-TIME.png in the current folder and says so at the foot of the window; F11 or Alt+Enter toggles full screen.

#include <SDL2/SDL.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/desktop/audio_mixer.h"
#include "platform/desktop/device.h"
#include "platform/desktop/font.h"
#include "platform/desktop/menu_focus.h"
#include "platform/desktop/pointer_router.h"
#include "platform/desktop/renderer.h"
#include "platform/desktop/sdl_input.h"
#include "platform/desktop/textures.h"
#include "platform/desktop/ui_renderer.h"
#include "platform/engine/graphics_quality.h"
#include "platform/engine/overlay.h"
#include "platform/engine/runtime.h"

namespace desktop {

struct AppConfig {
  std::string title = "Loadspot";
  int width = 1280, height = 720;
  bool fullscreen = false;
  bool hidden = false;   // no window on screen: screenshots
  bool scene_ui = true;  // draw the scene's UI over the 3D view (off: pictures of the levels)
  bool vsync = true;
  // The drawing buffer at the screen's own pixel density where the platform scales windows (a
  // browser's device pixel ratio); the UI is laid out on the buffer's pixels.
  bool high_dpi = false;
  int msaa = -1;         // samples; -1: 4 on a graphics card, none on a software renderer
  bool sound = true;     // open the sound card (without it sources still run, silently)
  // The 3D view is drawn at this fraction of the window's resolution (from 0.25 to 1) and
  // stretched to it; the UI is always drawn at full resolution. Below 1 for slow machines.
  float render_scale = 1.0f;
  // The sun's shadows: 0 off (blob shadows only), 1 low, 2 high (see Renderer).
  int shadow_quality = 2;
  // Kept whatever the graphics level says (--shadows).
  bool shadows_fixed = false;
  // The graphics setting (engine::graphics()) chooses the render scale (times the one above),
  // the anti-aliasing (in place of msaa) and the shadows, applied as it changes; while nothing
  // is stored, the frames' own times go to it for the default.
  bool follow_graphics = false;
  // The default is measured from the intervals between frames instead of their own times: where
  // the frame's drawing is done after the frame returns (a browser's WebGL), its own time says
  // little of what the drawing costs.
  bool measure_intervals = false;
  // A fixed level instead (pictures, benchmarks): nothing measured, nothing stored.
  std::optional<engine::GraphicsLevel> graphics_level;
  std::vector<std::filesystem::path> asset_roots;
  bool source_tree_assets = true;  // the source tree's assets/ last (see Assets)
  std::function<bool(const std::string&)> address_opener;  // empty: the system's browser
  // Where the browser it starts writes its output (see SdlDevice::program_output).
  std::filesystem::path program_output;
  // Runs just before each frame with the frame time measured; returns the frame time to run
  // (recordings, replays and the attract mode's autopilot take part here).
  std::function<float(float)> before_frame;
};

class App final : public engine::FrameHook {
 public:
  enum class OpenError { none, no_display, no_opengl, other };

  App();
  ~App() override;
  App(const App&) = delete;
  App& operator=(const App&) = delete;

  // Opens the window and attaches to the engine's runtime. Returns "" or what went wrong, with
  // its kind in `kind`.
  std::string open(const AppConfig& config, OpenError* kind = nullptr);
  void close();
  bool is_open() const { return window_ != nullptr; }

  // One pass of the loop: events, one engine frame of `dt` real seconds (measured when < 0;
  // none while paused), then the picture to the window. Returns false once the game quits.
  bool step(float dt = -1.0f);
  bool paused() const { return focus_lost_ || minimised_ || away_ || held_; }
  // The platform holds the game still while it cannot be played (a phone held upright shows
  // a "turn your phone" view instead): as a window without focus, until let go.
  void hold(bool held);
  bool held() const { return held_; }
  // After the game opened an address (a store page) it stands still as if the window had lost
  // focus, until the player is back: the window gets focus again, or a key, button or touch.
  bool away() const { return away_; }
  bool quit_requested() const;

  // The last frame drawn, RGBA, top row first.
  bool read_pixels(std::vector<unsigned char>& rgba, int& width, int& height);
  // Writes the last frame drawn as a PNG; "" or what went wrong.
  std::string save_png(const std::filesystem::path& file);

  // A line shown for a moment at the foot of the window (not in the game's picture).
  void show_notice(const std::string& text, uint32_t milliseconds = 3000);
  const std::string& notice() const { return notice_; }

  glm::ivec2 frame_size() const { return frame_size_; }
  // Multiplies window coordinates (mouse events) into frame pixels.
  glm::vec2 window_to_pixels() const;
  SDL_Window* window() { return window_; }
  const std::string& renderer_name() const { return renderer_name_; }
  int msaa() const { return samples_; }
  float render_scale() const { return render_scale_; }
  // A new render scale (0.25 to 1), from the next frame on (times the graphics level's, when
  // the window follows the graphics setting).
  void set_render_scale(float scale);
  // The sun's shadows from the next frame on: 0 off, 1 low, 2 high (Renderer::set_shadow_quality).
  void set_shadow_quality(int quality);
  int shadow_quality() const { return renderer_.shadow_quality(); }
  // The graphics level the window draws at (when it follows the setting or has a fixed one).
  std::optional<engine::GraphicsLevel> graphics_level() const { return applied_level_; }
  // Frames whose picture differed from the last one (the others draw nothing new).
  uint64_t frames_changed() const { return frames_changed_; }
  // Frames whose picture was worked out (drawn, or found unchanged).
  uint64_t frames_drawn() const { return frames_drawn_; }

  SdlAudio& audio() { return audio_; }
  SdlDevice& device() { return device_; }
  PointerRouter& router() { return router_; }
  MenuFocus& focus() { return focus_; }
  const Renderer::Stats& render_stats() const { return renderer_.stats(); }

  // FrameHook: the engine's drawing step.
  void draw() override;

 private:
  void handle(const SDL_Event& e);
  void set_paused(bool focus_lost, bool minimised);
  void set_away(bool away);
  // Tab, arrows, Enter and the gamepad's D-pad, A and B on the menus; true when taken.
  bool handle_focus(const SDL_Event& e);
  bool keys_used_ = false;  // a key or gamepad button since the last touch: the focus is drawn
  void pause_changed(bool was_paused);
  void ensure_buffers();
  void release_buffers();
  // The frame's picture worked out and, when it changed (or `force`), drawn.
  void render(bool force = false);
  // The prepared frame drawn into `target` (0: the window).
  void draw_frame(GLuint target);
  void present();
  // The graphics setting's level, if the window follows one: the render scale and samples.
  std::optional<engine::GraphicsLevel> wanted_level() const;
  void apply_graphics(engine::GraphicsLevel level);
  int samples_for(const engine::GraphicsQuality& q) const;

  AppConfig config_;
  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
  bool sdl_started_ = false;
  std::string renderer_name_;
  int samples_ = 0;
  int max_samples_ = 0;
  bool software_ = false;
  std::optional<engine::GraphicsLevel> applied_level_;

  TextureCache textures_;
  Font font_;
  Renderer renderer_{textures_};
  UiRenderer ui_{textures_, font_};
  engine::Overlay overlay_;
  PointerRouter router_;
  MenuFocus focus_;
  SdlInput input_;
  SdlAudio audio_;
  SdlDevice device_;

  GLuint msaa_fbo_ = 0, msaa_color_ = 0, msaa_depth_ = 0;
  // The whole frame in a buffer: a hidden window's, or made for read_pixels().
  GLuint fbo_ = 0, color_ = 0, depth_ = 0;
  // The 3D view at a lower resolution (render_scale below 1).
  GLuint scene_fbo_ = 0, scene_color_ = 0, scene_depth_ = 0;
  glm::ivec2 buffer_size_{0}, frame_size_{0}, scene_size_{0};
  float render_scale_ = 1.0f;
  float base_scale_ = 1.0f;  // the render scale asked for, before the graphics level's
  bool window_depth_ = true;  // the window's own picture has a depth buffer
  // The window's own picture keeps alpha: a multisampled picture is resolved into it only from
  // a buffer of the same format (a browser's canvas has none).
  bool window_alpha_ = true;
  bool have_frame_ = false;
  bool buffers_made_ = false;
  // The window's back buffer holds the frame drawn last, not yet presented.
  bool window_fresh_ = false;
  // The window shows an older picture than the buffer, or was uncovered: present again.
  bool present_wanted_ = true;
  uint64_t frames_drawn_ = 0, frames_changed_ = 0;

  bool focus_lost_ = false, minimised_ = false, quit_ = false, screenshot_wanted_ = false;
  bool away_ = false, away_wanted_ = false, held_ = false;
  uint64_t last_counter_ = 0;
  std::string notice_;
  uint32_t notice_until_ = 0;
};

}  // namespace desktop
