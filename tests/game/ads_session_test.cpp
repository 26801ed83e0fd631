// A scripted twenty-minute session through the real scenes on the house network: the menu, ten
// levels won, five lost and five pauses, with the player closing each interstitial as soon as
// its close button is up. Without caps the player sees one at nearly every PLAY, pause, win and
// failure; with the house network's caps at most one per three minutes of play, none in the first
// three, none on the pause panel.

#include <gtest/gtest.h>

#include <algorithm>

#include "core/PrefKeys.h"
#include "platform/ads/host.h"
#include "platform/ads/mediation.h"
#include "services/HouseAds.h"
#include "tests/engine/fixture.h"

namespace {

class AdsSession : public EngineTest {
 protected:
  void TearDown() override {
    ads::Settings s;
    s.network = ads::Network::test;
    ads::adrix().configure(s, loadspot::HouseAds::Catalogue());
    EngineTest::TearDown();
  }

  // Real time passes; a full-screen ad is closed as soon as the player can.
  void play(double seconds) {
    const float dt = 0.1f;
    for (double t = 0.0; t < seconds; t += dt) {
      rt().frame(dt);
      played_ += dt;
      if (ads::adrix().can_close()) ads::adrix().close_full_screen();
    }
  }
  void press(const std::string& path) {
    engine::Object* o = rt().scenes().find(path);
    ASSERT_NE(o, nullptr) << path;
    ASSERT_TRUE(o->active_in_scene()) << path;
    auto* b = o->get_component<engine::Button>();
    ASSERT_NE(b, nullptr) << path;
    b->press();
  }
  void call_hud(const char* op) {
    engine::Object* canvas = rt().scenes().find("/Canvas");
    ASSERT_NE(canvas, nullptr);
    for (const auto& c : canvas->components())
      if (c->type().name == "UiManager") {
        ASSERT_TRUE(c->type().operation(op)->call(*c, engine::Value::none()).empty()) << op;
        return;
      }
    FAIL() << "no UiManager";
  }
  void menu_to_level() {
    press("/Canvas/MainMenuPanel/PlayButton");
    play(2);
    press("/Canvas/ModePanel/CarTransportButton");
    play(2);
    press("/Canvas/CarTransportLevels/List/Content/Level1");
    play(11);  // the loading panel, then the level
    ASSERT_EQ(rt().scenes().active()->name(), "CarTransfer");
  }

  // The session; returns the interstitials shown.
  int session(const ads::Caps& caps) {
    ads::Settings s;
    s.network = ads::Network::house;
    s.pacing_seconds = 30.0;
    s.caps = caps;
    ads::adrix().configure(s, loadspot::HouseAds::Catalogue());
    rt().prefs().set_int(loadspot::PrefKeys::ConsentAd, 1);
    played_ = 0.0;
    std::size_t from = engine::log().size();
    rt().scenes().load(0);
    play(7);
    EXPECT_EQ(rt().scenes().active()->name(), "Main");
    menu_to_level();
    for (int level = 0; level < 15; ++level) {
      const bool lost = level % 3 == 2;  // 5 of the 15
      play(20);
      if (level % 3 == 1) {  // 5 pauses
        press("/Canvas/Pause");
        play(8);
        press("/Canvas/PausePannel/Box/Resume");
      }
      play(lost ? 15 : 25);
      call_hud(lost ? "OnFail" : "SuccessPannel");
      play(4);
      if (level == 14) break;
      if (lost) {
        press("/Canvas/FailPannel/Box/Restart");
        play(2);
      } else if (level % 4 == 3) {
        press("/Canvas/CompletePannel/Box/Home");  // back through the menu
        play(3);
        menu_to_level();
      } else {
        press("/Canvas/CompletePannel/Box/Next");
        play(2);
      }
    }
    // The rest of the twenty minutes in the menu.
    press("/Canvas/FailPannel/Box/Home");  // the last level is lost
    play(std::max(1.0, 20 * 60.0 - played_));
    int shown = 0;
    for (const engine::LogLine& line : engine::log().lines_since(from))
      shown += line.text.starts_with("[ads] interstitial shown for ");
    return shown;
  }

  double played_ = 0.0;
};

TEST_F(AdsSession, TwentyMinutesOfPlayShowFewInterstitialsWithTheCaps) {
  use_game_data_with_ground();
  const int uncapped = session(ads::Caps{});
  rt().reset();
  rt().prefs().clear();
  use_game_data_with_ground();
  const int capped = session(ads::house_caps());
  std::printf("interstitials in a 20-minute session: %d without caps, %d with the house caps\n",
              uncapped, capped);
  RecordProperty("uncapped", uncapped);
  RecordProperty("capped", capped);
  // First one after 3 minutes of play, then one per 3 minutes at most: 20 minutes hold 6.
  EXPECT_GE(capped, 1);
  EXPECT_LE(capped, 6);
  EXPECT_GT(uncapped, capped);
}

}  // namespace
