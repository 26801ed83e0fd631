// House ads in the real window (under Xvfb): an interstitial drawn over a level's pause panel
// that takes every click until its close button comes, and after it the level as it was; the
// main menu's banner at the bottom edge from a start at the first scene; the shop's rewarded video
// watched to the end, and the menu's new coin total. Pictures of the three go to ad-screenshots/ in
// the build folder.

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include "core/Modes.h"
#include "core/PrefKeys.h"
#include "core/SceneCatalogue.h"
#include "frontend/MainMenuHandler.h"
#include "platform/ads/host.h"
#include "platform/ads/mediation.h"
#include "platform/desktop/app.h"
#include "platform/engine/engine.h"
#include "services/AdrixInitialize.h"
#include "services/HouseAds.h"
#include "services/PanelAd.h"
#include "tests/desktop/mouse.h"

namespace {

glm::ivec3 to_rgb(glm::vec4 c) { return glm::ivec3(glm::round(glm::vec3(c) * 255.0f)); }

class AdsWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Runtime& rt = engine::runtime();
    rt.reset();
    engine::log().clear();
    rt.prefs().clear();
    ads::Settings settings;
    settings.network = ads::Network::test;
    ads::adrix().configure(settings, loadspot::HouseAds::Catalogue());
    rt.scenes().set_data_root(LOADSPOT_SOURCE_DIR);
    rt.scenes().load_build_list();
    desktop::AppConfig config;
    config.vsync = false;
    config.sound = false;
    config.address_opener = [this](const std::string& a) {
      opened = a;
      return true;
    };
    std::string error = app.open(config);
    ASSERT_EQ(error, "") << "the window did not open (run the test under xvfb-run)";
    std::filesystem::create_directories(shots);
  }
  void TearDown() override {
    app.close();
    engine::runtime().reset();
  }

  // The SDK's object with its facade, as the first scene of the game brings it (for a level
  // loaded straight away).
  void sdk_object() {
    engine::SceneManager& scenes = engine::runtime().scenes();
    if (scenes.find("/AdrixAds")) return;
    engine::Object* o = scenes.create_object("AdrixAds");
    scenes.keep_across_loads(*o);
    o->add_component<ads::AdrixAdsHost>();
    o->add_component<loadspot::AdrixInitialize>();
  }

  void frames(int n) {
    for (int k = 0; k < n; ++k) ASSERT_TRUE(app.step(1.0f / 60.0f));
  }
  glm::ivec3 pixel(glm::vec2 p) {
    std::vector<unsigned char> rgba;
    int w = 0, h = 0;
    EXPECT_TRUE(app.read_pixels(rgba, w, h));
    int x = std::clamp(static_cast<int>(p.x), 0, w - 1),
        y = std::clamp(static_cast<int>(p.y), 0, h - 1);
    const unsigned char* q = &rgba[(static_cast<std::size_t>(y) * w + x) * 4];
    return {q[0], q[1], q[2]};
  }
  static bool near(glm::ivec3 a, glm::ivec3 b, int tol = 6) {
    glm::ivec3 d = glm::abs(a - b);
    return d.r <= tol && d.g <= tol && d.b <= tol;
  }
  // `a` is colour `c` in a light or shade of it (a button's face is lighter at its top).
  static bool shade_of(glm::ivec3 a, glm::ivec3 c, int tol = 6) {
    const glm::vec3 af(a), cf(c);
    const float k = glm::dot(af, cf) / std::max(1.0f, glm::dot(cf, cf));
    return k >= 0.7f && k <= 1.03f && near(a, glm::ivec3(glm::round(cf * k)), tol);
  }
  engine::Object& object(const std::string& path) {
    engine::Object* o = engine::runtime().scenes().find(path);
    if (!o) throw std::runtime_error("no object " + path);
    return *o;
  }
  glm::vec2 centre_of(const engine::Object& o) {
    engine::UiRect::Box b = engine::UiRect::screen_box(o, glm::vec2(app.frame_size()));
    return (b.min + b.max) * 0.5f;
  }
  void click(glm::vec2 p) {
    for (bool down : {true, false}) {
      testing_mouse::push_button(app, down, p);
      frames(1);
    }
    // A click that opened a store page leaves the game standing still until the player is
    // back: here at once, with a key.
    if (app.away()) {
      SDL_Event e{};
      e.type = SDL_KEYDOWN;
      e.key.windowID = SDL_GetWindowID(app.window());
      e.key.keysym.scancode = SDL_SCANCODE_SPACE;
      SDL_PushEvent(&e);
      frames(1);
      EXPECT_FALSE(app.away());
    }
  }

  desktop::App app;
  std::string opened;
  std::filesystem::path shots = std::filesystem::path(LOADSPOT_AD_SHOTS);
};

TEST_F(AdsWindow, AnInterstitialCoversThePausePanelUntilItsCloseButtonAndTheLevelGoesOnAsItWas) {
  engine::Runtime& rt = engine::runtime();
  rt.prefs().set_int(loadspot::CarTransport.selected_level_key, 0);
  rt.scenes().load_now(loadspot::CarTransport.scene);
  sdk_object();
  ASSERT_NE(object("/Canvas/PausePannel").get_component<loadspot::PanelAd>(), nullptr);
  engine::Object& controls = object("/Canvas/CarController");
  for (int k = 0; k < 600 && !controls.active_in_scene(); ++k) frames(1);
  ASSERT_TRUE(controls.active_in_scene()) << "the driving controls never came on";
  frames(20);
  ASSERT_TRUE(ads::adrix().interstitial_ready());

  // The pause button, where it is drawn: the pause panel opens and the interstitial over it.
  click(centre_of(object("/Canvas/Pause")));
  frames(1);
  engine::Object& panel = object("/Canvas/PausePannel");
  ASSERT_TRUE(panel.active_in_scene());
  ASSERT_TRUE(ads::adrix().full_screen());
  const float paused_scale = ads::adrix().full_screen()->saved_time_scale;
  const bool paused_audio = ads::adrix().full_screen()->saved_audio_paused;
  EXPECT_EQ(rt.time().time_scale, 0.0f);
  EXPECT_TRUE(rt.audio().paused());

  engine::Object& resume = object("/Canvas/PausePannel/Box/Resume");
  const glm::ivec3 resume_colour = to_rgb(resume.get_component<engine::Image>()->color);
  const glm::vec2 resume_at = centre_of(resume);
  // Beside its label: the button's own colour, shaded.
  const glm::vec2 resume_face{
      engine::UiRect::screen_box(resume, glm::vec2(app.frame_size())).min.x + 10.0f, resume_at.y};
  EXPECT_FALSE(shade_of(pixel(resume_face), resume_colour))
      << "the panel's button shows through the ad";
  engine::Object* ad = ads::adrix().host()->full_screen_object();
  ASSERT_NE(ad, nullptr);
  engine::Object& close = *ad->find_child("Close");
  EXPECT_FALSE(close.active_in_scene());

  // A click where the panel's button is drawn reaches the ad, not the panel.
  click(resume_at);
  EXPECT_TRUE(panel.active_in_scene());
  EXPECT_TRUE(ads::adrix().full_screen());

  // After three seconds the close button is drawn at the top right.
  frames(185);
  ASSERT_TRUE(close.active_in_scene());
  glm::vec2 close_at = centre_of(close);
  EXPECT_GT(close_at.x, app.frame_size().x * 0.8f);
  EXPECT_LT(close_at.y, app.frame_size().y * 0.2f);
  EXPECT_EQ(app.save_png(shots / "ad-interstitial.png"), "");
  click(close_at);
  frames(1);
  EXPECT_FALSE(ads::adrix().full_screen());
  EXPECT_TRUE(shade_of(pixel(resume_face), resume_colour)) << "the pause panel is not drawn again";
  EXPECT_EQ(app.save_png(shots / "ad-medium-rectangle.png"), "");
  EXPECT_EQ(rt.time().time_scale, paused_scale);
  EXPECT_EQ(rt.audio().paused(), paused_audio);

  // Resume: the level runs again and the car drives under the throttle.
  click(resume_at);
  EXPECT_FALSE(panel.active_in_scene());
  EXPECT_EQ(rt.time().time_scale, 1.0f);
  engine::Object& car = object("/Vehicles/Vehicle0");
  glm::vec3 start = car.position();
  engine::Object& throttle = object("/Canvas/CarController/Throttle");
  testing_mouse::push_button(app, true, centre_of(throttle));
  frames(90);
  EXPECT_GT(glm::length(car.position() - start), 1.0f) << "the level did not go on";
  testing_mouse::push_button(app, false, centre_of(throttle));

  // The failure panel, with its rewarded-video button above the panel's own buttons.
  engine::Object& canvas = object("/Canvas");
  const engine::TypeInfo* hud = engine::find_type("UiManager");
  ASSERT_NE(hud, nullptr);
  engine::Component* manager = canvas.get_component(*hud);
  ASSERT_NE(manager, nullptr);
  ASSERT_EQ(hud->operation("OnFail")->call(*manager, engine::Value::none()), "");
  frames(200);
  ads::adrix().close_full_screen();
  frames(2);
  engine::Object& reward = object("/Canvas/FailPannel/Box/RewardButton");
  ASSERT_TRUE(reward.active_in_scene());
  const glm::vec2 reward_at = centre_of(reward);
  EXPECT_LT(reward_at.y, centre_of(object("/Canvas/FailPannel/Box/Restart")).y);
  EXPECT_EQ(app.save_png(shots / "ad-failure-panel.png"), "");
}

TEST_F(AdsWindow, TheMenuBannerSitsAtTheBottomAndAWatchedVideoPaysFiveHundredCoins) {
  engine::Runtime& rt = engine::runtime();
  // From the start: the first scene brings the SDK's object, then the menu comes (six seconds
  // later, consent having been given on an earlier run).
  rt.prefs().set_int(loadspot::PrefKeys::ConsentAd, 1);
  rt.scenes().load_now(loadspot::SceneCatalogue::FirstScenePosition);
  for (int k = 0; k < 600 && rt.scenes().active()->name() != loadspot::SceneCatalogue::Main; ++k)
    frames(1);
  ASSERT_EQ(rt.scenes().active()->name(), loadspot::SceneCatalogue::Main);
  frames(3);
  ASSERT_EQ(ads::adrix().banners().size(), 1u);
  const ads::HouseAd& shown = ads::adrix().catalogue()[ads::adrix().banners()[0].ad];
  glm::vec2 size(app.frame_size());
  // The banner's own colour at the bottom edge, in the middle.
  EXPECT_TRUE(near(pixel({size.x * 0.5f, size.y - 4.0f}), to_rgb(shown.colour)))
      << "no banner at the bottom edge";
  EXPECT_EQ(app.save_png(shots / "ad-banner.png"), "");
  // A click on it opens its store page.
  click({size.x * 0.5f, size.y - 4.0f});
  EXPECT_EQ(opened, desktop::browser_address(shown.address));

  // The shop's rewarded-video button: "reward in N s", then the reward and the menu again.
  click(centre_of(object("/Canvas/MainMenuPanel/ShopButton")));
  frames(1);
  engine::Object& reward = object("/Canvas/ShopPanel/RewardButton");
  ASSERT_TRUE(reward.active_in_scene());
  ASSERT_TRUE(ads::adrix().rewarded_video_ready());
  click(centre_of(reward));
  ASSERT_TRUE(ads::adrix().full_screen());
  frames(60 * 4);
  engine::Object* video = ads::adrix().host()->full_screen_object();
  ASSERT_NE(video, nullptr);
  EXPECT_EQ(video->find_child("Countdown")->get_component<engine::Text>()->text, "reward in 6 s");
  EXPECT_EQ(app.save_png(shots / "ad-rewarded.png"), "");
  frames(60 * 6 + 2);
  click(centre_of(*video->find_child("Close")));
  frames(2);
  EXPECT_EQ(rt.prefs().get_int(loadspot::PrefKeys::TotalCoins, 0), 500);
  auto* menu = object("/MenuManager").get_component<loadspot::MainMenuHandler>();
  ASSERT_NE(menu, nullptr);
  ASSERT_FALSE(menu->coinTxt.empty());
  ASSERT_TRUE(menu->coinTxt[0]);
  EXPECT_EQ(menu->coinTxt[0]->text, "500");
}

}  // namespace
