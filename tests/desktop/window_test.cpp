// The desktop game in a real window (under Xvfb): it draws the scene with its UI where the layout
// says, clicks and holds reach the buttons that were drawn there, Escape presses the pause
// button, a window without focus stands still, and bad input is a message, not a crash.

#include <gtest/gtest.h>

#include <stb_image.h>
#include <stb_image_write.h>
#include <unistd.h>
#include <SDL2/SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>

#include "platform/desktop/app.h"
#include "platform/desktop/assets.h"
#include "platform/desktop/desktop.h"
#include "platform/desktop/ui_renderer.h"
#include "platform/engine/engine.h"

// Draws on the immediate-mode overlay, as the utility components do.
class DesktopOverlayProbe : public engine::Component {
  ENGINE_COMPONENT(DesktopOverlayProbe)
 public:
  void on_overlay(engine::Overlay& overlay) override {
    overlay.box({100, 200}, {300, 80}, {1.0f, 0.0f, 1.0f, 1.0f});
    overlay.label({110, 210}, {280, 60}, "fps 60", {0.0f, 1.0f, 0.0f, 1.0f}, 40);
  }
};
ENGINE_REGISTER_COMPONENT(DesktopOverlayProbe, t) { (void)t; }

namespace {

namespace fs = std::filesystem;

struct Rgb {
  int r, g, b;
};

Rgb to_rgb(glm::vec4 c) {
  return {static_cast<int>(c.r * 255.0f + 0.5f), static_cast<int>(c.g * 255.0f + 0.5f),
          static_cast<int>(c.b * 255.0f + 0.5f)};
}

struct Picture {
  std::vector<unsigned char> rgba;
  int width = 0, height = 0;
  Rgb at(int x, int y) const {
    const unsigned char* p = &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
    return {p[0], p[1], p[2]};
  }
  static bool near(Rgb a, Rgb b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
  }
  // The bounding box of the pixels of colour `c` within `near_box` grown by 40 pixels; empty
  // (max < min) when there are none.
  engine::UiRect::Box find(Rgb c, const engine::UiRect::Box& near_box, int tolerance = 4) const {
    engine::UiRect::Box box{{1e9f, 1e9f}, {-1.0f, -1.0f}};
    int x0 = std::max(0, static_cast<int>(near_box.min.x) - 40);
    int y0 = std::max(0, static_cast<int>(near_box.min.y) - 40);
    int x1 = std::min(width, static_cast<int>(near_box.max.x) + 40);
    int y1 = std::min(height, static_cast<int>(near_box.max.y) + 40);
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x)
        if (near(at(x, y), c, tolerance)) {
          box.min = glm::min(box.min, glm::vec2(static_cast<float>(x), static_cast<float>(y)));
          box.max = glm::max(box.max, glm::vec2(static_cast<float>(x), static_cast<float>(y)));
        }
    return box;
  }
};

class DesktopWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Runtime& rt = engine::runtime();
    rt.reset();
    engine::log().clear();
    desktop::forget_warnings();
    rt.prefs().clear();
    rt.scenes().set_data_root(LOADSPOT_TEST_DATA);
    rt.scenes().load_build_list();
    desktop::AppConfig config;
    config.vsync = false;
    config.address_opener = [this](const std::string& a) {
      opened.push_back(a);
      return true;
    };
    std::string error = app.open(config);
    ASSERT_EQ(error, "") << "the window did not open (run the test under xvfb-run)";
  }
  void TearDown() override {
    app.close();
    engine::runtime().reset();
  }

  void load(const std::string& scene) { engine::runtime().scenes().load_now(scene); }
  // A data folder of one scene: scenes/build.json naming it and scenes/NAME.json holding `json`.
  static void write_one_scene(const fs::path& root, const std::string& name, const std::string& json) {
    fs::create_directories(root / "scenes");
    std::ofstream(root / "scenes" / "build.json") << R"({"scenes": [")" << name << R"("]})";
    std::ofstream(root / "scenes" / (name + ".json")) << json;
  }
  // The game's scenes from the data folder at `root`.
  static void use_data(const fs::path& root) {
    engine::runtime().scenes().set_data_root(root);
    engine::runtime().scenes().load_build_list();
  }
  void frames(int n) {
    for (int k = 0; k < n; ++k) ASSERT_TRUE(app.step(1.0f / 60.0f));
  }
  Picture picture() {
    Picture p;
    EXPECT_TRUE(app.read_pixels(p.rgba, p.width, p.height));
    return p;
  }
  template <typename T>
  T* component(const std::string& path) {
    engine::Object* o = engine::runtime().scenes().find(path);
    EXPECT_NE(o, nullptr) << path;
    return o ? o->get_component<T>() : nullptr;
  }
  Uint32 window_id() { return SDL_GetWindowID(app.window()); }
  void mouse(Uint32 type, glm::vec2 p) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
      e.motion.windowID = window_id();
      e.motion.x = static_cast<int>(p.x);
      e.motion.y = static_cast<int>(p.y);
      e.motion.state = mouse_down ? SDL_BUTTON_LMASK : 0;
    } else {
      mouse_down = type == SDL_MOUSEBUTTONDOWN;
      e.button.windowID = window_id();
      e.button.button = SDL_BUTTON_LEFT;
      e.button.state = mouse_down ? SDL_PRESSED : SDL_RELEASED;
      e.button.clicks = 1;
      e.button.x = static_cast<int>(p.x);
      e.button.y = static_cast<int>(p.y);
    }
    SDL_PushEvent(&e);
  }
  void finger(Uint32 type, SDL_FingerID id, glm::vec2 p) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = id;
    e.tfinger.x = p.x / static_cast<float>(app.frame_size().x);
    e.tfinger.y = p.y / static_cast<float>(app.frame_size().y);
    e.tfinger.windowID = window_id();
    SDL_PushEvent(&e);
  }
  // A key pressed down, as SDL reports it.
  void key_down(SDL_Scancode code, SDL_Keycode sym) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.windowID = window_id();
    e.key.keysym.scancode = code;
    e.key.keysym.sym = sym;
    SDL_PushEvent(&e);
  }
  void window_event(Uint8 event) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = event;
    e.window.windowID = window_id();
    SDL_PushEvent(&e);
  }

  desktop::App app;
  std::vector<std::string> opened;
  bool mouse_down = false;
};

glm::vec2 centre(const engine::UiRect::Box& b) { return (b.min + b.max) * 0.5f; }

// Different colours in the picture (5 bits a channel, every 4th pixel each way).
std::size_t colour_count(const Picture& p) {
  std::set<int> colours;
  for (int y = 0; y < p.height; y += 4)
    for (int x = 0; x < p.width; x += 4) {
      Rgb c = p.at(x, y);
      colours.insert((c.r >> 3) << 10 | (c.g >> 3) << 5 | (c.b >> 3));
    }
  return colours.size();
}

// A pixel of the clear sky above the horizon: each channel between the camera's horizon colour
// and its colour overhead, and no longer the horizon's.
void expect_sky(Rgb c, const engine::Camera& cam) {
  const Rgb low = to_rgb(glm::vec4(cam.background, 1)), high = to_rgb(glm::vec4(cam.sky_top, 1));
  auto between = [](int v, int a, int b) { return v >= std::min(a, b) - 3 && v <= std::max(a, b) + 3; };
  EXPECT_TRUE(between(c.r, low.r, high.r) && between(c.g, low.g, high.g) && between(c.b, low.b, high.b))
      << "sky pixel " << int(c.r) << " " << int(c.g) << " " << int(c.b);
  EXPECT_FALSE(Picture::near(c, low, 3)) << "the sky is one colour: no gradient towards the top";
}

// The image's colour fills the box its UiRect lays out, to within 2 pixels.
void expect_drawn_where_laid_out(const Picture& p, const engine::Image& image) {
  engine::UiRect::Box laid = engine::UiRect::screen_box(image.object(), {1280, 720});
  engine::UiRect::Box drawn = p.find(to_rgb(image.color), laid);
  EXPECT_NEAR(drawn.min.x, laid.min.x, 2);
  EXPECT_NEAR(drawn.max.x, laid.max.x - 1, 2);
  EXPECT_NEAR(drawn.min.y, laid.min.y, 2);
  EXPECT_NEAR(drawn.max.y, laid.max.y - 1, 2);
}

TEST_F(DesktopWindow, DrawsTheSceneAndItsUiWhereTheLayoutSays) {
  load("DesktopDemo");
  frames(3);
  Picture p = picture();
  ASSERT_EQ(p.width, 1280);
  ASSERT_EQ(p.height, 720);

  // A real picture: sky, ground, road, vehicles, UI.
  EXPECT_GT(colour_count(p), 200u);

  // The sky: from the camera's background at the horizon towards its colour overhead (the top
  // of the picture looks a little above the horizon).
  auto* cam = component<engine::Camera>("/Main Camera");
  expect_sky(p.at(640, 4), *cam);

  // The PLAY button's colour fills the box its UiRect lays out (its corners are rounded).
  expect_drawn_where_laid_out(p, *component<engine::Image>("/Canvas/Play"));

  // Fills: the timer ring shows its right half (radial, clockwise from the top), the gauge its
  // left half (horizontal).
  auto* timer = component<engine::Image>("/Canvas/Timer");
  engine::UiRect::Box t = engine::UiRect::screen_box(timer->object(), {1280, 720});
  Rgb ring = to_rgb(timer->color);
  glm::vec2 c = centre(t);
  float r = (t.max.x - t.min.x) * 0.42f;  // on the ring
  EXPECT_TRUE(Picture::near(p.at(static_cast<int>(c.x + r), static_cast<int>(c.y)), ring, 6));
  EXPECT_FALSE(Picture::near(p.at(static_cast<int>(c.x - r), static_cast<int>(c.y)), ring, 40));
  auto* gauge = component<engine::Image>("/Canvas/Gauge");
  engine::UiRect::Box g = engine::UiRect::screen_box(gauge->object(), {1280, 720});
  engine::UiRect::Box green = p.find(to_rgb(gauge->color), g);
  EXPECT_NEAR(green.max.x, g.min.x + (g.max.x - g.min.x) * 0.5f, 2);

  // The same frame as a screenshot file, at another size.
  fs::path file = fs::temp_directory_path() / ("loadspot-shot-" + std::to_string(getpid()) + ".png");
  ASSERT_EQ(app.save_png(file), "");
  int w = 0, h = 0, n = 0;
  unsigned char* data = stbi_load(file.string().c_str(), &w, &h, &n, 3);
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(w, 1280);
  EXPECT_EQ(h, 720);
  EXPECT_EQ(data[(4 * 1280 + 640) * 3 + 2], p.at(640, 4).b);
  stbi_image_free(data);
  fs::remove(file);
}

TEST_F(DesktopWindow, AnImageShowsItsRunTimeSpriteAndItsRectangle) {
  load("DesktopDemo");
  // A 2 x 2 picture: red, green on top; blue, white below.
  const unsigned char px[] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
  std::vector<unsigned char> png;
  stbi_write_png_to_func(
      [](void* ctx, void* data, int size) {
        auto* out = static_cast<std::vector<unsigned char>*>(ctx);
        out->insert(out->end(), static_cast<unsigned char*>(data), static_cast<unsigned char*>(data) + size);
      },
      &png, 2, 2, 4, px, 8);
  auto texture = std::make_shared<engine::Texture>(512, 512, engine::TextureFormat::dxt1, false);
  std::string error;
  ASSERT_TRUE(texture->load_image(png, error)) << error;

  engine::Object* canvas = engine::runtime().scenes().find("/Canvas");
  ASSERT_NE(canvas, nullptr);
  auto make = [&](const std::string& name, glm::vec2 offset, glm::vec4 rect) {
    engine::Object* o = engine::runtime().scenes().create_object(name, canvas);
    auto* r = o->add_component<engine::UiRect>();
    r->anchor = {0, 0};
    r->pivot = {0, 0};
    r->offset = offset;
    r->size = {200, 200};
    o->add_component<engine::Image>()->set_picture(
        engine::Sprite::create(texture, rect, {0.5f, 0.5f}, 128.0f));
  };
  make("Whole", {40, 300}, {0, 0, 2, 2});
  make("BottomLeft", {300, 300}, {0, 0, 1, 1});  // sprite rectangles count from the bottom left
  frames(2);
  Picture p = picture();
  EXPECT_TRUE(Picture::near(p.at(60, 320), {255, 0, 0}, 12));
  EXPECT_TRUE(Picture::near(p.at(220, 320), {0, 255, 0}, 12));
  EXPECT_TRUE(Picture::near(p.at(60, 480), {0, 0, 255}, 12));
  EXPECT_TRUE(Picture::near(p.at(220, 480), {255, 255, 255}, 12));
  EXPECT_TRUE(Picture::near(p.at(400, 400), {0, 0, 255}, 12));

  // A picture loaded again into the same texture (a later fetch) is drawn in the next frame,
  // although nothing else on the screen changed.
  const unsigned char all_green[] = {0, 255, 0, 255, 0, 255, 0, 255, 0, 255, 0, 255, 0, 255, 0, 255};
  png.clear();
  stbi_write_png_to_func(
      [](void* ctx, void* data, int size) {
        auto* out = static_cast<std::vector<unsigned char>*>(ctx);
        out->insert(out->end(), static_cast<unsigned char*>(data), static_cast<unsigned char*>(data) + size);
      },
      &png, 2, 2, 4, all_green, 8);
  ASSERT_TRUE(texture->load_image(png, error)) << error;
  frames(1);
  EXPECT_TRUE(Picture::near(picture().at(60, 320), {0, 255, 0}, 12));
}

// A frame that would show what the buffer holds draws nothing; whatever changes what is seen (an
// object moved, a text, a shared material's colour, the camera) is drawn in the next frame.
TEST_F(DesktopWindow, AFrameDrawsOnlyWhenWhatItShowsChanged) {
  load("DesktopDemo");
  // The vehicles settle on their wheels first.
  uint64_t changed = app.frames_changed();
  for (int k = 0; k < 600; ++k) {
    frames(1);
    if (app.frames_changed() == changed) break;
    changed = app.frames_changed();
  }
  Picture still = picture();
  frames(10);
  EXPECT_EQ(app.frames_changed(), changed) << "a still scene was drawn again";
  EXPECT_EQ(picture().rgba, still.rgba);

  auto redrawn = [&](const char* what, const std::function<void()>& change) {
    uint64_t before = app.frames_changed();
    Picture was = picture();
    change();
    frames(1);
    EXPECT_EQ(app.frames_changed(), before + 1) << what << " was not drawn";
    EXPECT_NE(picture().rgba, was.rgba) << what << " did not change the picture";
    frames(2);
    EXPECT_EQ(app.frames_changed(), before + 1) << "after " << what << ", a still frame was drawn again";
  };
  engine::Object* crate = engine::runtime().scenes().find("/Props/Crate");
  ASSERT_NE(crate, nullptr);
  redrawn("a moved object", [&] { crate->set_position(crate->position() + glm::vec3(0.5f, 0.0f, 0.0f)); });
  auto* title = component<engine::Text>("/Canvas/Title");
  ASSERT_NE(title, nullptr);
  redrawn("a new text", [&] { title->text += "!"; });
  auto* crate_renderer = crate->get_component<engine::MeshRenderer>();
  ASSERT_TRUE(crate_renderer && !crate_renderer->materials.empty() && crate_renderer->materials[0]);
  redrawn("a material's colour", [&] { crate_renderer->materials[0]->color = {1.0f, 0.0f, 1.0f, 1.0f}; });
  auto* cam = component<engine::Camera>("/Main Camera");
  redrawn("a turned camera", [&] { cam->field_of_view += 10.0f; });
}

// At a render scale below 1 the 3D view is drawn smaller and stretched over the window; the UI
// is still drawn at the window's full resolution, where its layout says.
TEST_F(DesktopWindow, ARenderScaleDrawsTheViewSmallerAndTheUiAtFullResolution) {
  app.close();
  desktop::AppConfig config;
  config.vsync = false;
  config.render_scale = 0.5f;
  ASSERT_EQ(app.open(config), "");
  EXPECT_EQ(app.render_scale(), 0.5f);
  load("DesktopDemo");
  frames(3);
  Picture p = picture();
  ASSERT_EQ(p.width, 1280);
  ASSERT_EQ(p.height, 720);
  auto* cam = component<engine::Camera>("/Main Camera");
  expect_sky(p.at(640, 4), *cam);
  EXPECT_GT(colour_count(p), 150u) << "the 3D view is not drawn";
  expect_drawn_where_laid_out(p, *component<engine::Image>("/Canvas/Play"));

  // Out of range: held to the nearest end.
  app.close();
  config.render_scale = 0.01f;
  ASSERT_EQ(app.open(config), "");
  EXPECT_EQ(app.render_scale(), 0.25f);
  app.close();
  config.render_scale = 7.0f;
  ASSERT_EQ(app.open(config), "");
  EXPECT_EQ(app.render_scale(), 1.0f);
}

// A window that follows the graphics setting opens at the stored level and takes a new one at
// once: LOW draws the 3D view smaller without multisampling, HIGH at full scale with it, and
// the picture is drawn either way (also when the window opened without a depth buffer of its
// own, below full scale).
TEST_F(DesktopWindow, TheGraphicsSettingSetsScaleAndSamplesAtOnce) {
  app.close();
  engine::graphics().set_level(engine::GraphicsLevel::low);
  desktop::AppConfig config;
  config.vsync = false;
  config.follow_graphics = true;
  ASSERT_EQ(app.open(config), "");
  EXPECT_EQ(app.render_scale(), engine::GraphicsQuality::of(engine::GraphicsLevel::low).render_scale);
  EXPECT_EQ(app.msaa(), 0);
  ASSERT_TRUE(app.graphics_level());
  EXPECT_EQ(*app.graphics_level(), engine::GraphicsLevel::low);
  load("DesktopDemo");
  frames(3);
  auto* cam = component<engine::Camera>("/Main Camera");
  Picture low = picture();
  expect_sky(low.at(640, 4), *cam);

  engine::graphics().set_level(engine::GraphicsLevel::high);
  frames(3);
  EXPECT_EQ(*app.graphics_level(), engine::GraphicsLevel::high);
  EXPECT_EQ(app.render_scale(), 1.0f);
  EXPECT_GT(app.msaa(), 1) << "four samples where the window has them";
  Picture high = picture();
  expect_sky(high.at(640, 4), *cam);
  EXPECT_GT(colour_count(high), 150u) << "the 3D view is not drawn";
  expect_drawn_where_laid_out(high, *component<engine::Image>("/Canvas/Play"));
  EXPECT_FALSE(engine::graphics().measuring()) << "a stored level is not measured over";

  // A window with a render scale of its own and no setting to follow stays as it was asked.
  app.close();
  config.follow_graphics = false;
  config.render_scale = 0.5f;
  ASSERT_EQ(app.open(config), "");
  EXPECT_EQ(app.render_scale(), 0.5f);
  EXPECT_FALSE(app.graphics_level());
}

// Where the picture is finished after the frame returns (a browser's WebGL), the default level
// is measured from the intervals between frames instead of the frames' own times: frames 80 ms
// apart choose LOW from a typical frame of at least 80 ms, whatever their own work took.
TEST_F(DesktopWindow, TheDefaultCanBeMeasuredFromTheIntervalsBetweenFrames) {
  app.close();
  engine::graphics().reset();
  ASSERT_FALSE(engine::graphics().stored());
  desktop::AppConfig config;
  config.vsync = false;
  config.follow_graphics = true;
  config.measure_intervals = true;
  ASSERT_EQ(app.open(config), "");
  load("DesktopDemo");
  engine::Object* cam = engine::runtime().scenes().find("/Main Camera");
  ASSERT_NE(cam, nullptr);
  const glm::vec3 start = cam->position();
  // A picture that changes every frame (a still one says nothing of the machine).
  for (int k = 0; k < 120 && engine::graphics().measuring(); ++k) {
    cam->set_position(start + glm::vec3(0.01f * static_cast<float>(k % 10), 0.0f, 0.0f));
    SDL_Delay(80);
    ASSERT_TRUE(app.step(1.0f / 60.0f));
  }
  ASSERT_FALSE(engine::graphics().measuring()) << "no default was chosen";
  ASSERT_TRUE(engine::graphics().last_choice());
  EXPECT_GE(engine::graphics().last_choice()->typical_ms, 80.0);
  EXPECT_EQ(engine::graphics().level(), engine::GraphicsLevel::low);
  EXPECT_TRUE(engine::graphics().stored());
}

// What the window itself shows (its front buffer once presented), read back: the frame is drawn
// straight into the window, and it is the picture a screenshot of a hidden window takes (drawn
// into a buffer of its own), within 2/255 a channel but for edge pixels; so is a screenshot of
// the window on screen.
// Paused, the window shows the frame dimmed; back, the frame again.
TEST_F(DesktopWindow, TheWindowShowsThePictureAScreenshotTakes) {
  // The window's pixels as the X server holds them.
  auto window_picture = [&] {
    Picture p;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(app.window(), &info) || info.subsystem != SDL_SYSWM_X11) {
      ADD_FAILURE() << "not an X11 window";
      return p;
    }
    XSync(info.info.x11.display, False);
    XImage* image = XGetImage(info.info.x11.display, info.info.x11.window, 0, 0,
                              static_cast<unsigned>(app.frame_size().x),
                              static_cast<unsigned>(app.frame_size().y), AllPlanes, ZPixmap);
    if (!image) {
      ADD_FAILURE() << "the window's pixels cannot be read";
      return p;
    }
    p.width = image->width;
    p.height = image->height;
    p.rgba.resize(static_cast<std::size_t>(p.width) * p.height * 4);
    for (int y = 0; y < p.height; ++y)
      for (int x = 0; x < p.width; ++x) {
        unsigned long v = XGetPixel(image, x, y);
        unsigned char* q = &p.rgba[(static_cast<std::size_t>(y) * p.width + x) * 4];
        q[0] = static_cast<unsigned char>((v & image->red_mask) >> 16);
        q[1] = static_cast<unsigned char>((v & image->green_mask) >> 8);
        q[2] = static_cast<unsigned char>(v & image->blue_mask);
        q[3] = 255;
      }
    XDestroyImage(image);
    return p;
  };
  // Pixels off by more than 2/255 in a channel. The window's buffer runs top row first where an
  // offscreen buffer runs bottom row first, so the rasteriser's rule for pixels exactly on a
  // triangle's edge falls the other way for a few edge pixels (4 of 921,600 here): one in
  // 10,000 is allowed.
  auto pixels_off = [](const Picture& a, const Picture& b) {
    EXPECT_EQ(a.width, b.width);
    EXPECT_EQ(a.height, b.height);
    if (a.rgba.size() != b.rgba.size()) return a.rgba.size() / 4;
    std::size_t off = 0;
    for (std::size_t k = 0; k < a.rgba.size(); k += 4)
      for (std::size_t c = 0; c < 3; ++c)
        if (std::abs(a.rgba[k + c] - b.rgba[k + c]) > 2) {
          ++off;
          break;
        }
    return off;
  };
  const std::size_t allowed = 1280 * 720 / 10000;
  load("DesktopDemo");
  frames(30);
  Picture shown = window_picture();
  EXPECT_GT(colour_count(shown), 150u) << "the window shows no 3D view";
  EXPECT_LE(pixels_off(shown, picture()), allowed) << "a screenshot of the window on screen";
  // The frames after the screenshot still find the picture unchanged, or draw it anew.
  frames(2);
  EXPECT_LE(pixels_off(window_picture(), picture()), allowed);

  // Paused: the same frame, dimmed with "Paused" over it.
  app.hold(true);
  frames(1);
  Picture paused = window_picture();
  EXPECT_LT(paused.at(640, 20).r + paused.at(640, 20).g + paused.at(640, 20).b,
            shown.at(640, 20).r + shown.at(640, 20).g + shown.at(640, 20).b);
  app.hold(false);
  frames(1);
  EXPECT_LE(pixels_off(window_picture(), picture()), allowed) << "back from the pause";
  Picture window_frame = window_picture();

  // The same scene and frames in a hidden window, as `loadspot --screenshot` takes them.
  app.close();
  engine::runtime().reset();
  engine::runtime().scenes().set_data_root(LOADSPOT_TEST_DATA);
  engine::runtime().scenes().load_build_list();
  desktop::AppConfig config;
  config.vsync = false;
  config.hidden = true;
  ASSERT_EQ(app.open(config), "");
  load("DesktopDemo");
  frames(33);  // as many engine frames as above (none ran while held)
  EXPECT_LE(pixels_off(window_frame, picture()), allowed) << "the hidden window's screenshot";

  // A window opened below full scale has no depth buffer of its own; set to full scale, it
  // draws the 3D view into a buffer and copies it over, and shows the same picture.
  app.close();
  engine::runtime().reset();
  engine::runtime().scenes().set_data_root(LOADSPOT_TEST_DATA);
  engine::runtime().scenes().load_build_list();
  config.hidden = false;
  config.render_scale = 0.5f;
  ASSERT_EQ(app.open(config), "");
  app.set_render_scale(1.0f);
  load("DesktopDemo");
  frames(33);
  EXPECT_LE(pixels_off(window_picture(), window_frame), allowed) << "set to full scale from 0.5";
}

TEST_F(DesktopWindow, AClickWhereAButtonIsDrawnRunsItsOperation) {
  load("DesktopDemo");
  frames(2);
  auto* click = component<engine::AudioSource>("/Sounds/Click");
  auto* play = component<engine::Image>("/Canvas/Play");
  // Find the button by its colour on screen (near where it is laid out).
  engine::UiRect::Box drawn =
      picture().find(to_rgb(play->color), engine::UiRect::screen_box(play->object(), {1280, 720}));
  ASSERT_LT(drawn.min.x, drawn.max.x) << "the PLAY button is not drawn";
  glm::vec2 at{drawn.min.x + 12, centre(drawn).y};

  // Off the buttons: nothing.
  mouse(SDL_MOUSEBUTTONDOWN, {640, 300});
  mouse(SDL_MOUSEBUTTONUP, {640, 300});
  frames(1);
  EXPECT_FALSE(click->is_playing());

  // Down on it, slid off, released elsewhere: no click.
  mouse(SDL_MOUSEBUTTONDOWN, at);
  frames(1);
  mouse(SDL_MOUSEMOTION, {640, 300});
  mouse(SDL_MOUSEBUTTONUP, {640, 300});
  frames(1);
  EXPECT_FALSE(click->is_playing());

  // A click on it: its binding (the click sound's Play) runs.
  mouse(SDL_MOUSEBUTTONDOWN, at);
  frames(1);
  EXPECT_FALSE(click->is_playing()) << "a press runs on release, not on the way down";
  mouse(SDL_MOUSEBUTTONUP, at);
  frames(1);
  EXPECT_TRUE(click->is_playing());

  // Buttons on top of each other: the one drawn last (later in the scene) takes the click.
  click->stop();
  auto* hold = component<engine::Button>("/Canvas/Hold");
  auto* hold_rect = hold->object().get_component<engine::UiRect>();
  auto* play_rect = component<engine::UiRect>("/Canvas/Play");
  hold_rect->anchor = play_rect->anchor;
  hold_rect->pivot = play_rect->pivot;
  hold_rect->offset = play_rect->offset;
  hold_rect->size = play_rect->size;
  frames(1);
  mouse(SDL_MOUSEBUTTONDOWN, at);
  frames(1);
  EXPECT_FALSE(hold->held()) << "the button underneath took the pointer";
  mouse(SDL_MOUSEBUTTONUP, at);
  frames(1);
  EXPECT_TRUE(click->is_playing());

  // A button that is not interactable takes no click.
  click->stop();
  auto* button = component<engine::Button>("/Canvas/Play");
  button->interactable = false;
  frames(1);
  mouse(SDL_MOUSEBUTTONDOWN, at);
  mouse(SDL_MOUSEBUTTONUP, at);
  frames(1);
  EXPECT_FALSE(click->is_playing());
}

TEST_F(DesktopWindow, HoldingAButtonSetsHeldAndDrawsItPressed) {
  load("DesktopDemo");
  frames(2);
  auto* hold = component<engine::Button>("/Canvas/Hold");
  auto* image = component<engine::Image>("/Canvas/Hold");
  Picture picture_before_press = picture();
  engine::UiRect::Box drawn =
      picture_before_press.find(to_rgb(image->color), engine::UiRect::screen_box(image->object(), {1280, 720}), 3);
  ASSERT_LT(drawn.min.x, drawn.max.x) << "the HOLD button is not drawn";
  glm::vec2 at{centre(drawn).x, drawn.min.y + 20};

  mouse(SDL_MOUSEBUTTONDOWN, at);
  frames(2);
  EXPECT_TRUE(hold->held());
  Rgb pressed = to_rgb(image->color * hold->pressed_color);
  Picture held = picture();
  EXPECT_TRUE(Picture::near(held.at(static_cast<int>(at.x), static_cast<int>(at.y)), pressed, 4));
  // Pressed in: drawn lower by the press depth (the window is at the reference size), the
  // same size, while it still takes the pointer where it was laid out.
  engine::UiRect::Box in = held.find(pressed, drawn, 3);
  const float depth = desktop::UiRenderer::kPressDepth;
  EXPECT_NEAR(in.min.y, drawn.min.y + depth, 1.0f);
  EXPECT_NEAR(in.max.y, drawn.max.y + depth, 1.0f);
  EXPECT_NEAR(in.min.x, drawn.min.x, 1.0f);
  EXPECT_NEAR(in.max.x, drawn.max.x, 1.0f);
  // Its caption goes down with it: no dark text pixel on the row it left at the top.
  auto* label = component<engine::Text>("/Canvas/Hold/Label");
  auto top_of_text = [&](const Picture& p) {
    for (int y = static_cast<int>(drawn.min.y); y < static_cast<int>(drawn.max.y); ++y)
      for (int x = static_cast<int>(drawn.min.x); x < static_cast<int>(drawn.max.x); ++x)
        if (Picture::near(p.at(x, y), to_rgb(label->color), 12)) return y;
    return -1;
  };
  const int text_up = top_of_text(picture_before_press);
  ASSERT_GE(text_up, 0) << "the caption is not drawn";
  EXPECT_NEAR(top_of_text(held), text_up + depth, 1.0f);

  mouse(SDL_MOUSEMOTION, {640, 300});  // slid off: let go
  frames(1);
  EXPECT_FALSE(hold->held());
  mouse(SDL_MOUSEMOTION, at);  // back on: held again
  frames(1);
  EXPECT_TRUE(hold->held());
  mouse(SDL_MOUSEBUTTONUP, at);
  frames(1);
  EXPECT_FALSE(hold->held());
  engine::UiRect::Box out = picture().find(to_rgb(image->color), drawn, 3);
  EXPECT_NEAR(out.min.y, drawn.min.y, 1.0f) << "let go, it is not drawn back in its place";

  // Two fingers at once: one holds HOLD, the other taps PLAY, and HOLD stays held.
  auto* click = component<engine::AudioSource>("/Sounds/Click");
  engine::UiRect::Box play_box =
      engine::UiRect::screen_box(*engine::runtime().scenes().find("/Canvas/Play"), {1280, 720});
  finger(SDL_FINGERDOWN, 7, at);
  frames(1);
  EXPECT_TRUE(hold->held());
  finger(SDL_FINGERDOWN, 8, centre(play_box) + glm::vec2(-100, 0));
  finger(SDL_FINGERUP, 8, centre(play_box) + glm::vec2(-100, 0));
  frames(1);
  EXPECT_TRUE(click->is_playing());
  EXPECT_TRUE(hold->held());
  finger(SDL_FINGERUP, 7, at);
  frames(1);
  EXPECT_FALSE(hold->held());
}

TEST_F(DesktopWindow, APointerDragsASliderAcrossItsWidthUntilLifted) {
  load("SliderDemo");
  frames(2);
  auto* slider = component<engine::Slider>("/Canvas/Volume");
  auto* knob = component<engine::UiRect>("/Canvas/Volume/Knob");
  auto* fill = component<engine::Image>("/Canvas/Volume/Fill");
  EXPECT_FLOAT_EQ(knob->anchor.x, 0.5f) << "the scene's value shows";
  engine::UiRect::Box box = engine::UiRect::screen_box(slider->object(), {1280, 720});
  auto at = [&](float share, float dy = 0.0f) {
    return glm::vec2(box.min.x + (box.max.x - box.min.x) * share, centre(box).y + dy);
  };
  // The fill is drawn as far as the value goes: green left of the knob, the track beyond it.
  Picture p = picture();
  EXPECT_TRUE(Picture::near(p.at(static_cast<int>(at(0.3f).x), static_cast<int>(at(0.3f).y)),
                            to_rgb(fill->color), 4));
  EXPECT_FALSE(Picture::near(p.at(static_cast<int>(at(0.7f).x), static_cast<int>(at(0.7f).y)),
                             to_rgb(fill->color), 4));

  mouse(SDL_MOUSEBUTTONDOWN, at(0.25f));
  frames(1);
  EXPECT_NEAR(slider->value(), 0.25f, 0.01f) << "a press sets the value where it lands";
  EXPECT_TRUE(slider->held());
  mouse(SDL_MOUSEMOTION, at(0.8f, 90.0f));  // off the slider vertically: still dragging
  frames(1);
  EXPECT_NEAR(slider->value(), 0.8f, 0.01f);
  EXPECT_NEAR(knob->anchor.x, 0.8f, 0.01f);
  EXPECT_NEAR(fill->fill_amount(), 0.8f, 0.01f);
  mouse(SDL_MOUSEMOTION, at(1.6f));
  frames(1);
  EXPECT_FLOAT_EQ(slider->value(), 1.0f) << "beyond the end: the end";
  mouse(SDL_MOUSEBUTTONUP, at(1.6f));
  frames(1);
  EXPECT_FALSE(slider->held());
  mouse(SDL_MOUSEMOTION, at(0.1f));
  frames(1);
  EXPECT_FLOAT_EQ(slider->value(), 1.0f) << "lifted: the pointer no longer drags";

  slider->interactable = false;
  mouse(SDL_MOUSEBUTTONDOWN, at(0.3f));
  mouse(SDL_MOUSEBUTTONUP, at(0.3f));
  frames(1);
  EXPECT_FLOAT_EQ(slider->value(), 1.0f) << "a switched-off slider takes no pointer";
}

TEST_F(DesktopWindow, EscapePressesTheEscapeButtonAndLostFocusStandsStill) {
  load("DesktopDemo");
  frames(2);
  auto* escape = component<engine::AudioSource>("/Sounds/Escape");
  key_down(SDL_SCANCODE_ESCAPE, SDLK_ESCAPE);
  frames(1);
  EXPECT_TRUE(escape->is_playing());
  EXPECT_TRUE(engine::input().key("escape"));

  // A store address opens as its web page, through the opener (no shell).
  EXPECT_TRUE(engine::runtime().device().open_address("market://details?id=com.example.game"));
  ASSERT_FALSE(opened.empty());
  EXPECT_EQ(opened.back(), "https://play.google.com/store/apps/details?id=com.example.game");

  // Focus lost: no frames run, keys are let go, sound is held; focus back: on it goes.
  engine::Time& time = engine::runtime().time();
  uint64_t before = time.frame_count;
  window_event(SDL_WINDOWEVENT_FOCUS_LOST);
  frames(3);
  EXPECT_TRUE(app.paused());
  EXPECT_EQ(time.frame_count, before);
  EXPECT_FALSE(engine::input().key("escape"));
  window_event(SDL_WINDOWEVENT_FOCUS_GAINED);
  frames(2);
  EXPECT_FALSE(app.paused());
  EXPECT_EQ(time.frame_count, before + 2);
}

TEST_F(DesktopWindow, BadInputIsAMessageNamingWhereAndWhat) {
  // A scene of its own: an unknown mesh, a missing sprite, a missing sound.
  fs::path root = fs::temp_directory_path() / ("loadspot-bad-" + std::to_string(getpid()));
  write_one_scene(root, "Bad", R"({"name": "Bad", "objects": [
    {"name": "Cam", "position": [0, 2, -6], "components": [{"type": "Camera"}]},
    {"name": "Teapot", "components": [{"type": "MeshRenderer", "mesh": "teapot"}]},
    {"name": "Box", "components": [{"type": "MeshRenderer", "mesh": "box"}]},
    {"name": "Icon", "components": [{"type": "UiRect"}, {"type": "Image", "sprite": "nothere"}]},
    {"name": "Horn", "components": [{"type": "AudioSource", "clip": "nosuch", "play_on_awake": true}]},
    {"name": "Fps", "components": [{"type": "DesktopOverlayProbe"}]}
  ]})");
  use_data(root);
  load("Bad");
  frames(3);
  std::string all;
  for (const auto& line : engine::log().lines()) all += line.text + "\n";
  EXPECT_NE(all.find("object /Teapot: MeshRenderer: unknown mesh \"teapot\""), std::string::npos) << all;
  EXPECT_NE(all.find("object /Icon: Image: texture \"nothere\" not found"), std::string::npos) << all;
  EXPECT_NE(all.find("object /Horn: AudioSource: clip \"nosuch\": no file nosuch.wav"), std::string::npos) << all;
  // Each once, not every frame.
  std::size_t first = all.find("unknown mesh");
  EXPECT_EQ(all.find("unknown mesh", first + 1), std::string::npos);
  // And the rest is drawn: the box, and over everything the overlay's box and label.
  EXPECT_EQ(app.render_stats().objects, 1);
  Picture p = picture();
  EXPECT_TRUE(Picture::near(p.at(105, 275), {255, 0, 255}, 2));
  engine::UiRect::Box label = p.find({0, 255, 0}, {{110, 210}, {390, 270}}, 60);
  EXPECT_GT(label.max.x - label.min.x, 60.0f) << "the label is not drawn";
  fs::remove_all(root);
}

// A sprite named *.9 is drawn in nine pieces: its corners (a quarter of the picture each way)
// keep their size on screen, its edges and middle stretch; a box smaller than two corners gets
// its corners shrunk to fit, never pieces drawn outside the box or turned inside out; two such
// looks on one screen each draw their own picture (they share one texture).
TEST_F(DesktopWindow, ANinePieceSpriteKeepsItsCornersAndStaysInsideSmallBoxes) {
  fs::path root = fs::temp_directory_path() / ("loadspot-nine-" + std::to_string(getpid()));
  fs::create_directories(root / "scenes");
  fs::create_directories(root / "assets" / "textures");
  // 64 x 64: red corners, green edges, a blue middle, each piece 16 pixels from the edge.
  const int side = 64;
  std::vector<unsigned char> px(side * side * 4, 255);
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x) {
      const int edges = (x < 16 || x >= 48) + (y < 16 || y >= 48);
      unsigned char* p = &px[(y * side + x) * 4];
      p[0] = edges == 2 ? 255 : 0;
      p[1] = edges == 1 ? 255 : 0;
      p[2] = edges == 0 ? 255 : 0;
    }
  ASSERT_NE(stbi_write_png((root / "assets" / "textures" / "pieces.9.png").string().c_str(), side, side, 4,
                           px.data(), side * 4), 0);
  // A second look, all yellow, drawn beside the first (the looks share one texture).
  std::vector<unsigned char> yellow(32 * 32 * 4, 255);
  for (std::size_t k = 2; k < yellow.size(); k += 4) yellow[k] = 0;
  ASSERT_NE(stbi_write_png((root / "assets" / "textures" / "yellow.9.png").string().c_str(), 32, 32, 4,
                           yellow.data(), 32 * 4), 0);
  auto piece = [](const char* name, int x, int y, int w, int h, const char* sprite = "pieces.9") {
    return std::string(R"({"name": ")") + name + R"(", "components": [{"type": "UiRect", "anchor": [0, 0], "pivot": [0, 0], "offset": [)" +
           std::to_string(x) + ", " + std::to_string(y) + R"(], "size": [)" + std::to_string(w) + ", " +
           std::to_string(h) + R"(]}, {"type": "Image", "sprite": ")" + sprite + R"(", "color": [1, 1, 1, 1]}]})";
  };
  write_one_scene(root, "Nine", R"({"name": "Nine", "objects": [
    {"name": "Cam", "components": [{"type": "Camera", "background": [0, 0, 0], "sky_top": [0, 0, 0]}]},
    )" + piece("Big", 100, 100, 300, 200) + ",\n" + piece("Small", 600, 100, 20, 12) + ",\n" +
                                    piece("Thin", 800, 100, 200, 12) + ",\n" +
                                    piece("Yellow", 100, 400, 200, 100, "yellow.9") + "]}");
  use_data(root);
  load("Nine");
  frames(2);
  Picture p = picture();
  const Rgb red{255, 0, 0}, green{0, 255, 0}, blue{0, 0, 255};
  struct Probe {
    const char* where;
    int x, y;
    Rgb colour;
  };
  // The window is at the reference size: a corner is 16 pixels on screen.
  const Probe probes[] = {
      {"big, top left corner", 108, 108, red},       {"big, bottom right corner", 392, 292, red},
      {"big, top edge", 250, 108, green},            {"big, left edge", 108, 200, green},
      {"big, middle", 250, 200, blue},               {"small, top left quarter", 605, 103, red},
      {"small, bottom right quarter", 615, 109, red}, {"thin, left end", 805, 103, red},
      {"thin, top edge", 900, 103, green},           {"thin, bottom edge", 900, 109, green},
      {"the second look, its corner", 104, 404, {255, 255, 0}}, {"the second look, its middle", 200, 450, {255, 255, 0}},
  };
  for (const Probe& probe : probes)
    EXPECT_TRUE(Picture::near(p.at(probe.x, probe.y), probe.colour, 40))
        << probe.where << " at " << probe.x << ", " << probe.y;
  // Nothing of the pieces around the boxes, and no middle in the boxes too small for one.
  for (Rgb c : {red, green, blue}) {
    for (auto [x0, y0, x1, y1] : {std::array<int, 4>{560, 60, 660, 150}, std::array<int, 4>{760, 60, 1040, 150}}) {
      engine::UiRect::Box found = p.find(c, {{float(x0 + 40), float(y0 + 40)}, {float(x1 - 40), float(y1 - 40)}}, 60);
      if (found.min.x > found.max.x) continue;  // none of this colour
      EXPECT_GE(found.min.x, x0 + 40 - 0.5f);
      EXPECT_GE(found.min.y, 100 - 0.5f);
      EXPECT_LE(found.max.y, 112 - 0.5f);
      EXPECT_LE(found.max.x, (x0 == 560 ? 620 : 1000) - 0.5f);
    }
  }
  EXPECT_TRUE(p.find(blue, {{600, 100}, {620, 112}}, 60).min.x > 1e8f) << "a middle in the small box";
  EXPECT_TRUE(p.find(blue, {{800, 100}, {1000, 112}}, 60).min.x > 1e8f) << "a middle in the thin box";

  // On a screen half the reference size the looks are held at half size: the same pieces at
  // half the places, corners of 8 pixels.
  app.close();
  desktop::AppConfig small;
  small.vsync = false;
  small.width = 640;
  small.height = 360;
  ASSERT_EQ(app.open(small), "");
  load("Nine");
  frames(2);
  Picture half = picture();
  ASSERT_EQ(half.width, 640);
  for (const Probe& probe : probes)
    EXPECT_TRUE(Picture::near(half.at(probe.x / 2, probe.y / 2), probe.colour, 40))
        << "at half size: " << probe.where << " at " << probe.x / 2 << ", " << probe.y / 2;
  fs::remove_all(root);
}

TEST(DesktopNoDisplay, SaysHowToRunWithoutOne) {
  std::string display = std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "";
  std::string wayland = std::getenv("WAYLAND_DISPLAY") ? std::getenv("WAYLAND_DISPLAY") : "";
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  desktop::App app;
  desktop::App::OpenError kind;
  std::string error = app.open(desktop::AppConfig{}, &kind);
  if (!display.empty()) setenv("DISPLAY", display.c_str(), 1);
  if (!wayland.empty()) setenv("WAYLAND_DISPLAY", wayland.c_str(), 1);
  ASSERT_NE(error, "");
  EXPECT_EQ(kind, desktop::App::OpenError::no_display);
  std::string message = desktop::no_display_message(error, "Or: loadspot --headless");
  EXPECT_NE(message.find("xvfb-run -a -s \"-screen 0 1280x720x24\" loadspot"), std::string::npos);
  EXPECT_NE(message.find("loadspot --headless"), std::string::npos);
}

}  // namespace

TEST_F(DesktopWindow, F12SavesThePictureAndSaysWhereForAMoment) {
  namespace fs = std::filesystem;
  fs::path dir = fs::temp_directory_path() / ("loadspot-f12-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  fs::path was = fs::current_path();
  fs::current_path(dir);
  load("DesktopDemo");
  frames(2);
  key_down(SDL_SCANCODE_F12, SDLK_F12);
  frames(1);
  std::vector<fs::path> saved;
  for (const auto& f : fs::directory_iterator(dir)) saved.push_back(f.path());
  fs::current_path(was);
  ASSERT_EQ(saved.size(), 1u);
  EXPECT_EQ(saved[0].extension(), ".png");
  // The notice names the file the player will look for.
  EXPECT_NE(app.notice().find(saved[0].string()), std::string::npos) << app.notice();
  fs::remove_all(dir);
}

// The sun's shadow: a box floating over the ground, lit from one side (the light travels along
// +x and down at 45 degrees), seen from straight above. Its shadow falls on the ground beside
// it, on the side the light goes to, and a changed quality is drawn again; with the sun's
// shadows off only the blob shadow straight under the box is left, and the ground beside it is
// lit on both sides.
TEST_F(DesktopWindow, TheSunsShadowFallsBesideACasterOnTheSideTheLightGoesTo) {
  fs::path root = fs::temp_directory_path() / ("loadspot-shadow-" + std::to_string(getpid()));
  write_one_scene(root, "Sun", R"({"name": "Sun",
    "materials": {"Grey": {"color": [0.6, 0.6, 0.6, 1], "shininess": 0}}, "objects": [
    {"name": "Cam", "position": [0, 12, 0], "rotation": [90, 0, 0],
     "components": [{"type": "Camera", "field_of_view": 60, "background": [0.5, 0.7, 0.9], "sky_top": [0.3, 0.5, 0.8]}]},
    {"name": "Sun", "rotation": [45, 90, 0], "components": [{"type": "Light", "intensity": 1.0, "ambient": 0.4}]},
    {"name": "Ground", "position": [0, -0.1, 0], "scale": [60, 0.2, 60],
     "components": [{"type": "MeshRenderer", "mesh": "box", "materials": ["Grey"]}]},
    {"name": "Box", "position": [0, 2, 0],
     "components": [{"type": "MeshRenderer", "mesh": "box", "materials": ["Grey"]}]}
  ]})");
  use_data(root);
  load("Sun");
  // 2 m to either side of the box on the ground, 12 m below the eye, and a point far from both.
  const int side = static_cast<int>(std::lround(2.0 / 12.0 / std::tan(glm::radians(30.0)) * 360.0));
  struct Sample {
    int dark, lit, far;
  };
  auto sample = [&] {
    Picture p = picture();
    int a = p.at(640 - side, 360).g, b = p.at(640 + side, 360).g, far = p.at(640, 360 - 2 * side).g;
    return Sample{std::min(a, b), std::max(a, b), far};
  };
  for (int quality : {2, 1}) {
    SCOPED_TRACE("quality " + std::to_string(quality));
    uint64_t before = app.frames_changed();
    app.set_shadow_quality(quality);
    frames(2);
    EXPECT_GT(app.frames_changed(), before) << "a changed shadow quality was not drawn";
    EXPECT_EQ(app.shadow_quality(), quality);
    Sample s = sample();
    EXPECT_NEAR(s.lit, s.far, 3) << "the ground away from the shadow is lit";
    EXPECT_LT(s.dark, s.far - 40) << "no shadow beside the box";
  }
  app.set_shadow_quality(0);
  frames(2);
  Sample off = sample();
  EXPECT_NEAR(off.dark, off.lit, 3);
  EXPECT_NEAR(off.lit, off.far, 3);
  EXPECT_EQ(app.render_stats().shadows, 1) << "the blob shadow under the box";
  // Out of range: held to the nearest end.
  app.set_shadow_quality(9);
  EXPECT_EQ(app.shadow_quality(), 2);
  app.set_shadow_quality(-1);
  EXPECT_EQ(app.shadow_quality(), 0);
  fs::remove_all(root);
}

// The graphics levels below HIGH leave out the faint highlight of dull materials (grass,
// asphalt, walls) and keep the bright one of shiny ones (paint, coins, water); HIGH draws both.
TEST_F(DesktopWindow, LowerGraphicsLevelsDrawOnlyTheShinyHighlights) {
  fs::path root = fs::temp_directory_path() / ("loadspot-gloss-" + std::to_string(getpid()));
  // The sun straight down and the eye straight above the middle: the highlight's centre is there,
  // where the dull half (x < 0) meets the shiny half.
  write_one_scene(root, "Gloss", R"({"name": "Gloss",
    "materials": {"Dull": {"color": [0.4, 0.4, 0.4, 1], "shininess": 0.2},
                  "Shiny": {"color": [0.4, 0.4, 0.4, 1], "shininess": 0.8}}, "objects": [
    {"name": "Cam", "position": [0, 12, 0], "rotation": [90, 0, 0],
     "components": [{"type": "Camera", "field_of_view": 60, "background": [0.5, 0.7, 0.9], "sky_top": [0.3, 0.5, 0.8]}]},
    {"name": "Sun", "rotation": [90, 0, 0], "components": [{"type": "Light", "intensity": 0.6, "ambient": 0.3}]},
    {"name": "DullHalf", "position": [-10, 0, 0], "scale": [20, 1, 40],
     "components": [{"type": "MeshRenderer", "mesh": "plane", "materials": ["Dull"]}]},
    {"name": "ShinyHalf", "position": [10, 0, 0], "scale": [20, 1, 40],
     "components": [{"type": "MeshRenderer", "mesh": "plane", "materials": ["Shiny"]}]}
  ]})");
  app.close();
  desktop::AppConfig config;
  config.vsync = false;
  config.follow_graphics = true;
  engine::graphics().set_level(engine::GraphicsLevel::high);
  ASSERT_EQ(app.open(config), "");
  use_data(root);
  load("Gloss");
  frames(3);
  struct Sides {
    int dull, shiny;
  };
  auto sample = [&] {
    Picture p = picture();
    return Sides{p.at(620, 360).g, p.at(660, 360).g};
  };
  const Sides high = sample();
  EXPECT_GT(high.shiny, high.dull + 30) << "the shiny highlight is the brighter";
  for (engine::GraphicsLevel level : {engine::GraphicsLevel::medium, engine::GraphicsLevel::low}) {
    SCOPED_TRACE(engine::word_of(level));
    uint64_t before = app.frames_changed();
    engine::graphics().set_level(level);
    frames(3);
    EXPECT_GT(app.frames_changed(), before) << "the changed level was not drawn";
    const Sides s = sample();
    EXPECT_LT(s.dull, high.dull - 8) << "the dull half kept its highlight";
    EXPECT_NEAR(s.shiny, high.shiny, 3) << "the shiny half lost its highlight";
  }
  engine::graphics().set_level(engine::GraphicsLevel::high);
  frames(3);
  EXPECT_NEAR(sample().dull, high.dull, 3) << "HIGH draws the dull highlight again";
  fs::remove_all(root);
}
