// The game's own scenes in a real window (under Xvfb): a click where the menu's PLAY button is
// drawn opens the mode screen, a pointer held where the on-screen throttle pedal of a car
// transport level is drawn drives the player's car forward, and a first start asks for consent
// with the shipped pictures and leads to the menu, whose privacy panel shows the notice.
// With LOADSPOT_SCREENSHOTS=DIR the consent test also saves what it saw there.

#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "core/PrefKeys.h"
#include "core/SceneCatalogue.h"
#include "services/HouseAds.h"
#include "platform/ads/host.h"
#include "platform/ads/mediation.h"
#include "platform/desktop/app.h"
#include "platform/engine/engine.h"
#include "platform/engine/physics/physics.h"
#include "platform/vehicles/vehicles.h"
#include "tests/desktop/mouse.h"

namespace {

struct Picture {
  std::vector<unsigned char> rgba;
  int width = 0, height = 0;
  glm::ivec3 at(int x, int y) const {
    const unsigned char* p = &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
    return {p[0], p[1], p[2]};
  }
  // How many distinct colours (5 bits a channel) a grid of samples shows: a real picture has
  // many, a blank or failed one a handful.
  std::size_t colours() const {
    std::set<int> seen;
    for (int y = 0; y < height; y += 4)
      for (int x = 0; x < width; x += 4) {
        glm::ivec3 c = at(x, y);
        seen.insert((c.r >> 3) << 10 | (c.g >> 3) << 5 | (c.b >> 3));
      }
    return seen.size();
  }
  // The bounding box of the pixels within 4 of `c` inside `near_box` grown by 20 pixels.
  engine::UiRect::Box find(glm::ivec3 c, const engine::UiRect::Box& near_box) const {
    engine::UiRect::Box box{{1e9f, 1e9f}, {-1.0f, -1.0f}};
    for (int y = std::max(0, static_cast<int>(near_box.min.y) - 20);
         y < std::min(height, static_cast<int>(near_box.max.y) + 20); ++y)
      for (int x = std::max(0, static_cast<int>(near_box.min.x) - 20);
           x < std::min(width, static_cast<int>(near_box.max.x) + 20); ++x) {
        glm::ivec3 d = glm::abs(at(x, y) - c);
        if (d.r <= 4 && d.g <= 4 && d.b <= 4) {
          box.min = glm::min(box.min, glm::vec2(static_cast<float>(x), static_cast<float>(y)));
          box.max = glm::max(box.max, glm::vec2(static_cast<float>(x), static_cast<float>(y)));
        }
      }
    return box;
  }
};

glm::vec2 centre(const engine::UiRect::Box& b) { return (b.min + b.max) * 0.5f; }

class GameWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Runtime& rt = engine::runtime();
    rt.reset();
    engine::log().clear();
    rt.prefs().clear();
    rt.scenes().set_data_root(LOADSPOT_SOURCE_DIR);
    rt.scenes().load_build_list();
    desktop::AppConfig config;
    config.vsync = false;
    config.sound = false;
    config.address_opener = [](const std::string&) { return true; };
    std::string error = app.open(config);
    ASSERT_EQ(error, "") << "the window did not open (run the test under xvfb-run)";
  }
  void TearDown() override {
    app.close();
    engine::runtime().reset();
  }

  void frames(int n) {
    for (int k = 0; k < n; ++k) ASSERT_TRUE(app.step(1.0f / 60.0f));
  }
  Picture picture() {
    Picture p;
    EXPECT_TRUE(app.read_pixels(p.rgba, p.width, p.height));
    return p;
  }
  engine::Object& object(const std::string& path) {
    engine::Object* o = engine::runtime().scenes().find(path);
    if (!o) throw std::runtime_error("no object " + path);
    return *o;
  }
  engine::UiRect::Box laid_out(const engine::Object& o) {
    return engine::UiRect::screen_box(o, glm::vec2(app.frame_size()));
  }
  // Starts level `index` of `mode` and runs until its driving controls (at `controls`) are on.
  void start_level(const loadspot::ModeInfo& mode, int index, const std::string& controls) {
    engine::runtime().prefs().set_int(mode.selected_level_key, index);
    engine::runtime().scenes().load_now(mode.scene);
    engine::Object& c = object(controls);
    for (int k = 0; k < 600 && !c.active_in_scene(); ++k) frames(1);
    ASSERT_TRUE(c.active_in_scene()) << "the driving controls never came on";
  }
  // A key pressed and let go, then two frames.
  void key(SDL_Scancode code) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.windowID = SDL_GetWindowID(app.window());
    e.key.keysym.scancode = code;
    SDL_PushEvent(&e);
    e.type = SDL_KEYUP;
    SDL_PushEvent(&e);
    frames(2);
  }
  // A key held down: its first press and `repeats` repeats (as the keyboard sends while held),
  // two frames after each; then let go.
  void hold_key(SDL_Scancode code, int repeats) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.windowID = SDL_GetWindowID(app.window());
    e.key.keysym.scancode = code;
    SDL_PushEvent(&e);
    frames(2);
    for (int k = 0; k < repeats; ++k) {
      e.key.repeat = 1;
      SDL_PushEvent(&e);
      frames(2);
    }
    e.type = SDL_KEYUP;
    e.key.repeat = 0;
    SDL_PushEvent(&e);
    frames(2);
  }
  // A left button press or release at `p` (window coordinates), as SDL reports it.
  void button(bool down, glm::vec2 p) { testing_mouse::push_button(app, down, p); }

  // The mouse moved to `p` (window coordinates) with the left button held.
  void drag_to(glm::vec2 p) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.windowID = SDL_GetWindowID(app.window());
    e.motion.state = SDL_BUTTON_LMASK;
    glm::vec2 w = p / app.window_to_pixels();
    e.motion.x = static_cast<int>(w.x);
    e.motion.y = static_cast<int>(w.y);
    SDL_PushEvent(&e);
  }

  desktop::App app;
};

TEST_F(GameWindow, AClickOnTheMenusPlayButtonOpensTheModeScreen) {
  engine::runtime().scenes().load_now(loadspot::SceneCatalogue::Main);
  frames(3);
  Picture p = picture();
  EXPECT_GT(p.colours(), 40u) << "the menu is not drawn";

  engine::Object& play = object("/Canvas/MainMenuPanel/PlayButton");
  engine::Object& modes = object("/Canvas/ModePanel");
  ASSERT_FALSE(modes.active_in_scene());
  // Where the button's colour is on screen, not only where its layout says.
  glm::vec4 colour = play.get_component<engine::Image>()->color;
  engine::UiRect::Box drawn = p.find(glm::ivec3(glm::round(glm::vec3(colour) * 255.0f)), laid_out(play));
  ASSERT_LT(drawn.min.x, drawn.max.x) << "the PLAY button is not drawn";
  glm::vec2 at{drawn.min.x + 16, centre(drawn).y};

  button(true, at);
  frames(1);
  EXPECT_FALSE(modes.active_in_scene()) << "a press runs on release, not on the way down";
  button(false, at);
  frames(2);
  EXPECT_TRUE(modes.active_in_scene());
  EXPECT_FALSE(object("/Canvas/MainMenuPanel").active_in_scene());
}

TEST_F(GameWindow, DraggingTheMusicSliderOfTheSettingsPanelStoresAndAppliesTheVolume) {
  engine::Runtime& rt = engine::runtime();
  rt.prefs().set_int("ConsentAd", 1);  // consent given on an earlier run
  rt.scenes().load_now("Splash");  // the sound manager comes with the start-up scene
  for (int k = 0; k < 900 && rt.scenes().active()->name() != loadspot::SceneCatalogue::Main; ++k)
    frames(1);
  ASSERT_EQ(rt.scenes().active()->name(), loadspot::SceneCatalogue::Main);
  object("/Canvas/MainMenuPanel/SettingsButton").get_component<engine::Button>()->press();
  frames(2);
  engine::Object& slider = object("/Canvas/SettingsPanel/Music/Slider");
  ASSERT_TRUE(slider.active_in_scene());
  engine::UiRect::Box box = laid_out(slider);
  auto at = [&](float share) {
    return glm::vec2(box.min.x + (box.max.x - box.min.x) * share, centre(box).y);
  };
  button(true, at(0.9f));
  frames(1);
  drag_to(at(0.5f));
  frames(1);
  drag_to(at(0.2f));
  frames(1);
  button(false, at(0.2f));
  frames(1);
  EXPECT_NEAR(rt.prefs().get_float(loadspot::PrefKeys::MusicVolume, -1), 0.2f, 0.01f);
  engine::Object* music = rt.scenes().find("/SoundsManager/Music");
  ASSERT_NE(music, nullptr);
  EXPECT_NEAR(music->get_component<engine::AudioSource>()->volume, 0.2f, 0.01f);
  EXPECT_FALSE(rt.prefs().has(loadspot::PrefKeys::SoundsVolume)) << "the other slider is untouched";
}

TEST_F(GameWindow, HoldingTheGaragesColourPickerStoresThePaintUnderThePointer) {
  engine::Runtime& rt = engine::runtime();
  // The custom colour bought in the garage: its picker shows there.
  rt.prefs().set_text("GarageOwned", "custom");
  rt.scenes().load_now(loadspot::SceneCatalogue::Main);
  object("/Canvas/MainMenuPanel/GarageButton").get_component<engine::Button>()->press();
  frames(2);
  // The palette (240 x 120 reference pixels) sits in the bottom right corner of the game's area,
  // above the banner's strip; its top row is white, the middle row the full colours (red at the
  // left end).
  const glm::vec2 size = glm::vec2(app.frame_size());
  const float k = engine::UiRect::game_scale(size);
  const glm::vec2 at = engine::UiRect::game_area(size).max - glm::vec2(239.0f, 60.0f) * k;
  const glm::ivec3 drawn = picture().at(static_cast<int>(at.x), static_cast<int>(at.y));
  EXPECT_GT(drawn.r, 200) << "the palette is drawn there";
  EXPECT_LT(drawn.g, 60);
  button(true, at);
  frames(2);
  button(false, at);
  frames(1);
  const std::string paint = rt.prefs().get_text("PlayerPaint", "");
  ASSERT_FALSE(paint.empty()) << "no paint taken";
  float r = 0, g = 1, b = 1;
  ASSERT_EQ(std::sscanf(paint.c_str(), "%f %f %f", &r, &g, &b), 3) << paint;
  EXPECT_GT(r, 0.8f) << paint;
  EXPECT_LT(g, 0.2f) << paint;
  const glm::vec4 swatch =
      object("/Canvas/GaragePanel/Preview/Swatch").get_component<engine::Image>()->color;
  EXPECT_NEAR(swatch.r, r, 1e-3) << "the swatch shows the paint";
}

TEST_F(GameWindow, AHeldThrottlePedalDrivesTheCarForward) {
  engine::Runtime& rt = engine::runtime();
  rt.prefs().set_int(loadspot::CarTransport.selected_level_key, 0);
  rt.scenes().load_now(loadspot::CarTransport.scene);
  engine::Object& controls_object = object("/Canvas/CarController");
  for (int k = 0; k < 600 && !controls_object.active_in_scene(); ++k) frames(1);
  ASSERT_TRUE(controls_object.active_in_scene()) << "the driving controls never came on";
  frames(30);  // the car settles on its wheels
  EXPECT_GT(picture().colours(), 200u) << "the level is not drawn";

  auto* controls = controls_object.get_component<vehicles::DrivingControls>();
  ASSERT_NE(controls, nullptr);
  engine::Button* throttle = controls->throttle_button.get();
  ASSERT_NE(throttle, nullptr);
  engine::Object& car = object("/Vehicles/Vehicle0");
  ASSERT_TRUE(car.active_in_scene());
  const glm::vec3 start = car.position();
  const glm::vec3 forward = glm::normalize(glm::vec3(car.forward().x, 0.0f, car.forward().z));

  // A press on an empty part of the screen does nothing to the car.
  button(true, {640, 300});
  frames(30);
  button(false, {640, 300});
  frames(1);
  EXPECT_LT(glm::length(car.position() - start), 0.2f);

  // Held on the pedal where it is drawn for two seconds: the car drives off ahead.
  glm::vec2 at = centre(laid_out(throttle->object()));
  button(true, at);
  frames(2);
  EXPECT_TRUE(throttle->held()) << "the pointer does not reach the throttle pedal at " << at.x
                                << ", " << at.y;
  frames(118);
  glm::vec3 moved = car.position() - start;
  EXPECT_GT(glm::dot(moved, forward), 3.0f) << "the car went " << glm::dot(moved, forward) << " m";
  EXPECT_LT(std::abs(glm::dot(moved, glm::vec3(forward.z, 0.0f, -forward.x))), 1.0f)
      << "the car turned";

  // Let go: the pedal is up.
  button(false, at);
  frames(1);
  EXPECT_FALSE(throttle->held());
}

// The camera button and the gear selector take clicks where they are drawn: VIEW switches the
// view and keeps it, R makes the pedal back the car up, D drives it forwards again.
TEST_F(GameWindow, TheCameraButtonAndTheGearSelectorTakeClicksWhereTheyAreDrawn) {
  engine::Runtime& rt = engine::runtime();
  start_level(loadspot::CarTransport, 0, "/Canvas/CarController");
  frames(60);  // past the start's own view; the car settles on its wheels
  auto click = [&](const std::string& path) {
    glm::vec2 at = centre(laid_out(object(path)));
    button(true, at);
    frames(1);
    button(false, at);
    frames(2);
  };

  click("/Canvas/CameraButton");
  EXPECT_EQ(rt.prefs().get_int("CameraView", 0), 1) << "the click did not reach VIEW";
  EXPECT_EQ(vehicles::VehicleSettings::view, vehicles::View::top);
  EXPECT_EQ(object("/Canvas/CameraButton/Label").get_component<engine::Text>()->text, "VIEW\nTOP");
  engine::Object& car = object("/Vehicles/Vehicle0");
  frames(60);
  EXPECT_GT(object("/CarCamera").position().y - car.position().y, 15.0f) << "the view is not high above";
  std::filesystem::create_directories(LOADSPOT_DOC_SHOTS);
  EXPECT_EQ(app.save_png(std::filesystem::path(LOADSPOT_DOC_SHOTS) / "view-top.png"), "");

  auto* controls = object("/Canvas/CarController").get_component<vehicles::DrivingControls>();
  ASSERT_NE(controls, nullptr);
  click("/Canvas/CarController/GearReverse");
  EXPECT_EQ(controls->gear, -1) << "the click did not reach R";
  const glm::vec3 start = car.position();
  const glm::vec3 forward = glm::normalize(glm::vec3(car.forward().x, 0.0f, car.forward().z));
  glm::vec2 pedal = centre(laid_out(controls->throttle_button->object()));
  button(true, pedal);
  frames(120);
  button(false, pedal);
  frames(1);
  EXPECT_LT(glm::dot(car.position() - start, forward), -1.0f) << "in R the pedal did not back up";

  click("/Canvas/CarController/GearDrive");
  EXPECT_EQ(controls->gear, 1) << "the click did not reach D";
}

// The parking sensors' bar is drawn over the level, red, once the bumper is all but touching the
// kerb behind the first level's bay.
TEST_F(GameWindow, TheParkingSensorsBarShowsRedWithAKerbJustAhead) {
  engine::runtime().prefs().set_int("HintShown_Parking", 1);  // nothing over the bar
  start_level(loadspot::CarParking, 0, "/Canvas/Controls");
  object("/Levels/Level1/ParkingPoint").set_active(false);  // no win meanwhile
  engine::Object& car = object("/PlayerCar");
  engine::physics_place(car, {0.0f, 0.0f, 24.55f}, 0.0f);
  frames(20);
  engine::Object& bar = object("/Canvas/Sensors");
  ASSERT_TRUE(bar.active_in_scene()) << "no bar with the kerb 0.2 m ahead";
  Picture p = picture();
  engine::UiRect::Box box = laid_out(object("/Canvas/Sensors/Fill"));
  int red = 0;
  for (int y = static_cast<int>(box.min.y) + 2; y < static_cast<int>(box.max.y) - 2; ++y)
    for (int x = static_cast<int>(box.min.x) + 2; x < static_cast<int>(box.min.x) + 60; ++x)
      red += p.at(x, y).r > 180 && p.at(x, y).g < 90;
  EXPECT_GT(red, 300) << "the bar's fill is not drawn red where it is laid out";
  std::filesystem::create_directories(LOADSPOT_DOC_SHOTS);
  EXPECT_EQ(app.save_png(std::filesystem::path(LOADSPOT_DOC_SHOTS) / "parking-sensors.png"), "");
}

TEST_F(GameWindow, MoreGamesLeavesTheLevelStandingStillUntilThePlayerIsBack) {
  engine::Runtime& rt = engine::runtime();
  start_level(loadspot::CarTransport, 0, "/Canvas/CarController");
  frames(2);

  glm::vec2 at = centre(laid_out(object("/Canvas/MoreApps")));
  button(true, at);
  button(false, at);
  frames(1);
  ASSERT_TRUE(app.away()) << "the MORE GAMES button at " << at.x << ", " << at.y << " opened nothing";
  // The window keeps its focus (no window manager), yet the level stands still: no frames run,
  // and the time scale is the level's own.
  const uint64_t still = rt.time().frame_count;
  frames(30);
  EXPECT_EQ(rt.time().frame_count, still);
  EXPECT_FLOAT_EQ(rt.time().time_scale, 1.0f);

  // A key: the player is back, and the level goes on from where it stood.
  key(SDL_SCANCODE_SPACE);
  EXPECT_FALSE(app.away());
  EXPECT_EQ(rt.time().frame_count, still + 2);
}

TEST_F(GameWindow, TheFailurePanelSaysWhyTheLevelWasLost) {
  start_level(loadspot::CarParking, 0, "/Canvas/Controls");
  engine::Object& canvas = object("/Canvas");
  const engine::TypeInfo* hud = engine::find_type(loadspot::CarParking.hud_type);
  ASSERT_NE(hud, nullptr);
  engine::Component* manager = canvas.get_component(*hud);
  ASSERT_NE(manager, nullptr);
  ASSERT_EQ(hud->operation("OnTimesUp")->call(*manager, engine::Value::none()), "");
  frames(2);
  engine::Object& reason = object("/Canvas/FailPannel/Box/Reason");
  ASSERT_TRUE(reason.active_in_scene());
  EXPECT_NE(reason.get_component<engine::Text>()->text.find("TIME'S UP"), std::string::npos);
  // The line is drawn over the panel's box, where the player reads it: light letters there.
  Picture p = picture();
  engine::UiRect::Box box = laid_out(reason);
  int light = 0;
  for (int y = static_cast<int>(box.min.y); y < static_cast<int>(box.max.y); ++y)
    for (int x = static_cast<int>(box.min.x); x < static_cast<int>(box.max.x); ++x)
      light += p.at(x, y).r > 200 && p.at(x, y).g > 180;
  EXPECT_GT(light, 200) << "no text drawn where the reason is laid out";
  std::filesystem::create_directories(LOADSPOT_DOC_SHOTS);
  EXPECT_EQ(app.save_png(std::filesystem::path(LOADSPOT_DOC_SHOTS) / "failure-panel.png"), "");
}

// The results as the player sees them, at the desktop's size and a phone's held sideways: a
// parking win shows the stars kept in gold and the one lost dim; the second success view of car
// transport shows the whole result; the time-up banner stays behind the opaque failure panel.
// Each is saved to LOADSPOT_DOC_SHOTS.
TEST_F(GameWindow, TheResultPanelsShowTheWinAndHideTheBannerBehindTheFailure) {
  for (const glm::ivec2 size : {glm::ivec2(1280, 720), glm::ivec2(844, 390)}) {
    const std::string tag = std::to_string(size.x) + "x" + std::to_string(size.y);
    SCOPED_TRACE(tag);
    app.close();
    engine::runtime().reset();
    engine::runtime().scenes().set_data_root(LOADSPOT_SOURCE_DIR);
    engine::runtime().scenes().load_build_list();
    engine::runtime().prefs().clear();
    desktop::AppConfig config;
    config.vsync = false;
    config.sound = false;
    config.width = size.x;
    config.height = size.y;
    config.address_opener = [](const std::string&) { return true; };
    ASSERT_EQ(app.open(config), "");
    std::filesystem::create_directories(LOADSPOT_DOC_SHOTS);
    auto call = [](const loadspot::ModeInfo& mode, const char* op) {
      const engine::TypeInfo* hud = engine::find_type(mode.hud_type);
      ASSERT_NE(hud, nullptr);
      engine::Component* manager = engine::runtime().scenes().find("/Canvas")->get_component(*hud);
      ASSERT_NE(manager, nullptr);
      ASSERT_EQ(hud->operation(op)->call(*manager, engine::Value::none()), "");
    };

    // Parking: one hit (a star off the HUD), then the win.
    start_level(loadspot::CarParking, 0, "/Canvas/Controls");
    object("/Canvas/Stars/Star1").set_active(false);
    call(loadspot::CarParking, "SuccessPannel");
    frames(2);
    EXPECT_EQ(object("/Canvas/CompletePannel/Box/Result").get_component<engine::Text>()->text,
              "2 STARS KEPT  -  FIRST WIN!");
    Picture p = picture();
    auto gold_share = [&](const engine::Object& o) {
      const engine::UiRect::Box b = laid_out(o);
      int gold = 0, all = 0;
      for (int y = static_cast<int>(b.min.y); y < static_cast<int>(b.max.y); ++y)
        for (int x = static_cast<int>(b.min.x); x < static_cast<int>(b.max.x); ++x, ++all)
          gold += p.at(x, y).r > 200 && p.at(x, y).g > 150 && p.at(x, y).b < 90;
      return all ? static_cast<double>(gold) / all : 0.0;
    };
    EXPECT_GT(gold_share(object("/Canvas/CompletePannel/Box/Stars/Star2")), 0.2) << "a kept star in gold";
    EXPECT_LT(gold_share(object("/Canvas/CompletePannel/Box/Stars/Star3")), 0.02) << "the lost one dim";
    EXPECT_EQ(app.save_png(std::filesystem::path(LOADSPOT_DOC_SHOTS) / ("parking-result-" + tag + ".png")), "");

    // Car transport: the second success view with the whole result.
    start_level(loadspot::CarTransport, 0, "/Canvas/CarController");
    call(loadspot::CarTransport, "SuccessPannel");
    frames(1);
    EXPECT_EQ(app.save_png(std::filesystem::path(LOADSPOT_DOC_SHOTS) / ("transport-complete-" + tag + ".png")), "");
    call(loadspot::CarTransport, "victory_continue");
    frames(2);
    EXPECT_TRUE(object("/Canvas/Success/Box/Best/Value").active_in_scene());
    EXPECT_EQ(app.save_png(std::filesystem::path(LOADSPOT_DOC_SHOTS) / ("transport-success-" + tag + ".png")), "");

    // The time-up banner up, then the failure panel over it: none of the banner's red shows.
    start_level(loadspot::CarTransport, 1, "/Canvas/CarController");
    object("/Canvas/TimeUpBanner").set_active(true);
    frames(1);
    const engine::UiRect::Box banner = laid_out(object("/Canvas/TimeUpBanner"));
    auto banner_red = [&](const Picture& q) {
      int red = 0;
      for (int y = static_cast<int>(banner.min.y); y < static_cast<int>(banner.max.y); ++y)
        for (int x = static_cast<int>(banner.min.x); x < static_cast<int>(banner.max.x); ++x) {
          const glm::ivec3 c = q.at(x, y);
          red += c.r > 150 && c.g < 60 && c.b < 60;
        }
      return red;
    };
    EXPECT_GT(banner_red(picture()), 500) << "the banner shows before the panel";
    call(loadspot::CarTransport, "OnTimesUp");
    frames(2);
    EXPECT_EQ(banner_red(picture()), 0) << "the banner shows through the failure panel";
    EXPECT_EQ(app.save_png(std::filesystem::path(LOADSPOT_DOC_SHOTS) / ("failure-time-up-" + tag + ".png")), "");
  }
}

// Menus by keyboard: Tab and the arrows move a visible focus, Enter presses; from "Main" through
// the mode screen and the level list into a level.
TEST_F(GameWindow, TheKeyboardMovesTheFocusThroughTheMenusAndEnterStartsALevel) {
  engine::Runtime& rt = engine::runtime();
  rt.scenes().load_now(loadspot::SceneCatalogue::Main);
  frames(3);
  auto focused = [&]() -> std::string {
    engine::Button* b = app.focus().focused();
    return b ? b->object().name() : "";
  };
  // Tab until the focus is on `name` (at most `limit` steps).
  auto tab_to = [&](const std::string& name, int limit = 12) {
    for (int k = 0; k < limit && focused() != name; ++k) key(SDL_SCANCODE_TAB);
    return focused() == name;
  };

  EXPECT_EQ(focused(), "") << "no focus before a key";
  ASSERT_TRUE(tab_to("PlayButton"));
  // The focus is drawn: a yellow frame just outside the button.
  const engine::UiRect::Box box = laid_out(object("/Canvas/MainMenuPanel/PlayButton"));
  const glm::ivec3 frame = picture().at(static_cast<int>(centre(box).x), static_cast<int>(box.min.y) - 2);
  EXPECT_GT(frame.r, 200);
  EXPECT_GT(frame.g, 170);
  EXPECT_LT(frame.b, 90);
  // The arrows go to the buttons beside and below it.
  key(SDL_SCANCODE_DOWN);
  EXPECT_TRUE(focused() == "ShopButton" || focused() == "GarageButton" || focused() == "QuitButton")
      << focused();
  key(SDL_SCANCODE_UP);
  EXPECT_EQ(focused(), "PlayButton");

  key(SDL_SCANCODE_RETURN);
  ASSERT_TRUE(object("/Canvas/ModePanel").active_in_scene());
  ASSERT_TRUE(tab_to("CarTransportButton"));
  // The mode cards, the first one focused (docs/screenshots/mode-select.png).
  std::filesystem::create_directories(LOADSPOT_DOC_SHOTS);
  EXPECT_EQ(app.save_png(std::filesystem::path(LOADSPOT_DOC_SHOTS) / "mode-select.png"), "");
  key(SDL_SCANCODE_RIGHT);
  EXPECT_EQ(focused(), "BikeTransportButton");
  key(SDL_SCANCODE_LEFT);
  EXPECT_EQ(focused(), "CarTransportButton");
  key(SDL_SCANCODE_RETURN);
  EXPECT_EQ(rt.prefs().get_int(loadspot::PrefKeys::Mode_Select, 0), loadspot::CarTransport.number);
  ASSERT_TRUE(object("/Canvas/CarTransportLevels").active_in_scene());

  // The open first level of the list, then Enter: the level loads after the menu's wait.
  ASSERT_TRUE(tab_to("Level1", 20)) << "the focus is on " << focused();
  key(SDL_SCANCODE_RETURN);
  for (int k = 0; k < 11 * 60 && rt.scenes().active()->name() != loadspot::CarTransport.scene; ++k)
    frames(1);
  EXPECT_EQ(rt.scenes().active()->name(), loadspot::CarTransport.scene);
  EXPECT_EQ(rt.prefs().get_int(loadspot::CarTransport.selected_level_key, -1), 0);
}

TEST_F(GameWindow, AFirstStartAsksForConsentWithTheShippedPicturesThenShowsTheMenu) {
  const char* shots = std::getenv("LOADSPOT_SCREENSHOTS");
  // A press and release at `at`, then `after` frames.
  auto click = [&](glm::vec2 at, int after) {
    button(true, at);
    frames(1);
    button(false, at);
    frames(after);
  };
  auto shot = [&](const char* name) {
    if (shots) {
      EXPECT_EQ(app.save_png(std::filesystem::path(shots) / name), "");
    }
  };
  engine::runtime().scenes().load_now(loadspot::SceneCatalogue::FirstScenePosition);
  // The pictures are read on worker threads; a few frames bring them in.
  for (int k = 0; k < 120 && !object("/Canvas/ConsentUntick").active_in_scene(); ++k) frames(1);
  ASSERT_TRUE(object("/Canvas/ConsentUntick").active_in_scene());
  frames(2);
  Picture p = picture();
  EXPECT_GT(p.colours(), 40u);
  // The shipped picture's tick box: white inside a grey frame, at (240, 516), 56 pixels.
  const glm::vec2 scale = glm::vec2(app.frame_size()) / glm::vec2(1280, 720);
  const glm::vec2 box = glm::vec2(268, 544) * scale;
  EXPECT_GT(p.at(static_cast<int>(box.x), static_cast<int>(box.y)).g, 230);
  shot("consent.png");

  // The full notice opens over the consent screen and closes again.
  glm::vec2 notice = centre(laid_out(object("/Canvas/ConsentUntick/NoticeButton")));
  click(notice, 3);
  ASSERT_TRUE(object("/Canvas/NoticePanel").active_in_scene());
  EXPECT_TRUE(object("/Canvas/NoticePanel/View").get_component<engine::Text>()->text.starts_with(
      "Loadspot privacy notice"));
  shot("consent-notice.png");
  glm::vec2 close = centre(laid_out(object("/Canvas/NoticePanel/CloseButton")));
  click(close, 2);
  ASSERT_FALSE(object("/Canvas/NoticePanel").active_in_scene());

  click(box, 2);
  ASSERT_TRUE(object("/Canvas/ConsentTick").active_in_scene());
  p = picture();
  glm::ivec3 ticked = p.at(static_cast<int>(box.x) - 20, static_cast<int>(box.y));
  EXPECT_LT(ticked.r, 90) << "the ticked picture's green box";
  EXPECT_GT(ticked.g, 120);
  shot("consent-ticked.png");

  engine::Object& ok = object("/Canvas/ConsentTick/OKButton");
  glm::vec2 at = centre(laid_out(ok));
  click(at, 2);
  EXPECT_EQ(engine::runtime().prefs().get_int(loadspot::PrefKeys::ConsentAd, 0), 1);
  // Six seconds of game time later the menu loads (in long frames: the wait is not the test).
  for (int k = 0; k < 26; ++k) ASSERT_TRUE(app.step(0.25f));
  ASSERT_EQ(engine::runtime().scenes().active()->name(), loadspot::SceneCatalogue::Main);

  engine::Object& privacy = object("/Canvas/MainMenuPanel/PrivacyButton");
  frames(2);
  at = centre(laid_out(privacy));
  click(at, 3);
  ASSERT_TRUE(object("/Canvas/PrivacyPanel").active_in_scene());
  const std::string shown = object("/Canvas/PrivacyPanel/View").get_component<engine::Text>()->text;
  EXPECT_TRUE(shown.starts_with("Loadspot privacy notice")) << shown;
  EXPECT_GT(picture().colours(), 10u);
  shot("privacy-panel.png");
}

}  // namespace

// The keyboard reaches only what is visible and on top: sliders move with the arrows, the
// consent screen's buttons under the full notice take no focus, and an ad's own click areas
// never do (Enter meant for the game opens no store page; arrows still held from driving move
// nothing).
TEST_F(GameWindow, TheKeyboardFocusReachesOnlyControlsOnTopAndNeverAnAdsStorePage) {
  engine::Runtime& rt = engine::runtime();
  auto focused = [&]() -> std::string {
    if (engine::Slider* s = app.focus().focused_slider()) return s->object().name();
    engine::Button* b = app.focus().focused();
    return b ? b->object().path() : "";
  };

  // The settings: Tab reaches the music slider, the arrows move it by a tenth.
  rt.scenes().load_now(loadspot::SceneCatalogue::Main);
  frames(3);
  object("/Canvas/MainMenuPanel/SettingsButton").get_component<engine::Button>()->press();
  frames(2);
  auto* music = object("/Canvas/SettingsPanel/Music/Slider").get_component<engine::Slider>();
  for (int k = 0; k < 6 && app.focus().focused_slider() != music; ++k) key(SDL_SCANCODE_TAB);
  ASSERT_EQ(app.focus().focused_slider(), music) << "the focus is on " << focused();
  const float before = music->value();
  key(SDL_SCANCODE_LEFT);
  EXPECT_NEAR(music->value(), before - 0.1f, 1e-4f);
  key(SDL_SCANCODE_RIGHT);
  EXPECT_NEAR(music->value(), before, 1e-4f);

  // The consent screen with the full notice open over it: Tab walks the notice only, and Enter
  // there leaves the consent as it is.
  rt.prefs().set_int(loadspot::PrefKeys::ConsentAd, 0);
  rt.scenes().load_now(0);
  for (int k = 0; k < 120 && !object("/Canvas/ConsentUntick").active_in_scene(); ++k) frames(1);
  object("/Canvas/ConsentUntick/TickBox").get_component<engine::Button>()->press();
  frames(2);
  ASSERT_TRUE(object("/Canvas/ConsentTick").active_in_scene());
  object("/Canvas/ConsentTick/NoticeButton").get_component<engine::Button>()->press();
  frames(2);
  ASSERT_TRUE(object("/Canvas/NoticePanel").active_in_scene());
  std::set<std::string> reached;
  for (int k = 0; k < 8; ++k) {
    key(SDL_SCANCODE_TAB);
    reached.insert(focused());
  }
  for (const std::string& path : reached)
    EXPECT_TRUE(path.starts_with("/Canvas/NoticePanel/")) << path << " is under the notice";
  key(SDL_SCANCODE_RETURN);
  EXPECT_TRUE(object("/Canvas/ConsentTick").active_in_scene()) << "Enter unticked the consent";

  // An interstitial: arrows held from driving and Tab never reach its picture or its button;
  // Enter opens nothing; Tab reaches the close button once it is up.
  rt.scenes().load_now(loadspot::SceneCatalogue::Main);
  frames(3);
  ads::AdrixAds& sdk = ads::adrix();
  ads::Settings settings;
  settings.network = ads::Network::test;
  sdk.configure(settings, loadspot::HouseAds::Catalogue());
  sdk.initialize(true);
  sdk.load_interstitial();
  sdk.show_interstitial(ads::PlaceholderName::OnSuccess);
  frames(2);
  ASSERT_TRUE(sdk.full_screen());
  const std::string opened = rt.device().last_opened();
  hold_key(SDL_SCANCODE_UP, 20);
  hold_key(SDL_SCANCODE_RIGHT, 20);
  EXPECT_EQ(focused(), "");
  key(SDL_SCANCODE_TAB);
  key(SDL_SCANCODE_RETURN);
  EXPECT_TRUE(sdk.full_screen());
  EXPECT_EQ(rt.device().last_opened(), opened) << "Enter opened the ad's store page";
  for (int k = 0; k < 200 && !sdk.can_close(); ++k) frames(1);
  ASSERT_TRUE(sdk.can_close());
  key(SDL_SCANCODE_TAB);
  EXPECT_EQ(focused(), "/AdrixAds/Interstitial/Close");
  key(SDL_SCANCODE_RETURN);
  EXPECT_FALSE(sdk.full_screen());
  EXPECT_EQ(rt.device().last_opened(), opened);
}
