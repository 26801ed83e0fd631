// The AdrixAds SDK with its house-ad network, and the ad service facade around it: loading across
// frames and offline, slots, full-screen ads pausing the game, callbacks by method name, events
// of destroyed components, and the facade's registration and Instance search.

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <stdexcept>

#include "core/PrefKeys.h"
#include "platform/ads/host.h"
#include "platform/ads/mediation.h"
#include "services/AdrixInitialize.h"
#include "services/PanelAd.h"
#include "tests/engine/fixture.h"

namespace {

// Hears the SDK's device callbacks when it sits on the SDK's object.
class CallbackEar : public engine::Component {
  ENGINE_COMPONENT(CallbackEar)
 public:
  // Separate counts, because closing a video early must be heard as closed and not as completed.
  int completed = 0, closed = 0;
  void onRewardedVideoAdCompleted() { ++completed; }
  void onRewardedVideoAdClosed() { ++closed; }
};

// The SDK calls its object's components by method name, so these strings have to match the names
// it calls; a method that is not registered here could not be found that way.
ENGINE_REGISTER_COMPONENT(CallbackEar, t) {
  t.op("onRewardedVideoAdCompleted", &CallbackEar::onRewardedVideoAdCompleted)
      .op("onRewardedVideoAdClosed", &CallbackEar::onRewardedVideoAdClosed);
}

// Both ads carry an address, which the click tests need: they tell an opened page from none by
// comparing with the empty string.
std::vector<ads::HouseAd> two_ads() {
  return {{"one", "One", "first", "PLAY", "https://example.org/one", "", {0.2f, 0.3f, 0.4f, 1.0f}},
          {"two", "Two", "second", "GET", "market://details?id=two", "", {0.4f, 0.3f, 0.2f, 1.0f}}};
}

using ads::PlaceholderName;

// The SDK is one object shared by the whole process, so its settings outlive a test. SetUp
// therefore configures it before each test and TearDown puts the test network back for whatever
// runs next.
class AdsTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    use(ads::Network::test);
  }
  void TearDown() override {
    // One test swaps in a search that throws; left in place, it would break later tests that ask
    // for the facade.
    loadspot::AdrixInitialize::Search = nullptr;
    EngineTest::TearDown();
    use(ads::Network::test);
  }
  // Pacing is off unless a test asks for it. The caps stay as a fresh Settings has them, so a test
  // of the caps fills in Settings itself.
  void use(ads::Network n, double load_seconds = 1.0, double pacing = 0.0) {
    ads::Settings s;
    s.network = n;
    s.load_seconds = load_seconds;
    s.pacing_seconds = pacing;
    ads::adrix().configure(s, two_ads());
  }
  ads::AdrixAds& sdk() { return ads::adrix(); }
  // Counts lines equal to the whole text, not lines that contain it, and looks at this test's part
  // of the log alone.
  int log_count(const std::string& line) const {
    int n = 0;
    // The comparison gives 0 or 1, which is added to the count.
    for (const auto& l : log_since_start()) n += l == line;
    return n;
  }
};

TEST_F(AdsTest, HouseLoadsTakeTheirTimeAcrossFramesAndFailOffline) {
  use(ads::Network::house, 1.0);
  sdk().initialize(true);
  sdk().load_interstitial();
  EXPECT_TRUE(sdk().interstitial_loading());
  frames(30);  // half a second of real time
  EXPECT_FALSE(sdk().is_interstitial_available(PlaceholderName::OnPause));
  // Time scale 0 does not hold the SDK back: its time is real time.
  rt().time().time_scale = 0.0f;
  // 30 and 31 frames at 60 a second make 61, about 1.02 s, just past the one-second load.
  frames(31);
  EXPECT_TRUE(sdk().is_interstitial_available(PlaceholderName::OnPause));

  // Offline when asked: nothing loads.
  rt().device().set_reachability(engine::Reachability::none);
  // With no network the request fails at once, so there is no loading state to wait through.
  sdk().load_rewarded_video();
  EXPECT_FALSE(sdk().rewarded_video_loading());
  EXPECT_EQ(log_count("[ads] rewarded video failed to load: no network"), 1);
  // Gone offline while loading: it fails when it would have come.
  rt().device().set_reachability(engine::Reachability::wifi);
  sdk().load_rewarded_video();
  rt().device().set_reachability(engine::Reachability::none);
  // 70 frames are about 1.17 s, past the moment the video would have been ready.
  frames(70);
  EXPECT_FALSE(sdk().rewarded_video_ready());
  // The count includes the failure logged above, so two means one new line.
  EXPECT_EQ(log_count("[ads] rewarded video failed to load: no network"), 2);

  // A banner loads across frames too, then draws in its slot.
  rt().device().set_reachability(engine::Reachability::mobile);
  ads::BannerView view;
  sdk().show_banner(PlaceholderName::MainMenu, view);
  // The banner is known from the request on, but until it has loaded it is not filled and has no
  // object in the scene.
  frames(2);
  ASSERT_NE(sdk().banner(view.id()), nullptr);
  EXPECT_FALSE(sdk().banner(view.id())->filled);
  EXPECT_EQ(sdk().host()->banner_object(view.id()), nullptr);
  // With the two frames before, this makes 62, just over the one-second load.
  frames(60);
  EXPECT_TRUE(sdk().banner(view.id())->filled);
  engine::Object* drawn = sdk().host()->banner_object(view.id());
  ASSERT_NE(drawn, nullptr);
  // At the bottom edge, across the middle.
  engine::UiRect::Box box = engine::UiRect::screen_box(*drawn, {1280, 720});
  EXPECT_FLOAT_EQ(box.max.y, 720.0f);
  // The left and right edges add up to the screen width when both margins are equal: edges at 480
  // and 800, say, give 1280.
  EXPECT_FLOAT_EQ(box.min.x + box.max.x, 1280.0f);
}

TEST_F(AdsTest, OffNetworkLoadsAndShowsNothingWithoutComplaint) {
  use(ads::Network::off);
  sdk().initialize(true);
  sdk().load_interstitial();
  sdk().load_rewarded_video();
  ads::BannerView view;
  sdk().show_banner(PlaceholderName::MainMenu, view);
  sdk().show_interstitial(PlaceholderName::OnPause);
  frames(120);
  EXPECT_FALSE(sdk().is_interstitial_available(PlaceholderName::OnPause));
  EXPECT_FALSE(sdk().is_rewarded_video_available(PlaceholderName::onReward));
  // With the network off the request leaves no banner behind at all, not even one waiting to be
  // filled.
  EXPECT_TRUE(sdk().banners().empty());
  EXPECT_FALSE(sdk().full_screen());
  for (const auto& line : engine::log().lines())
    EXPECT_NE(line.level, engine::LogLevel::error) << line.text;
}

TEST_F(AdsTest, InterstitialsArePacedPerPlacement) {
  // Loads take no time here, so the pacing of 30 seconds is what decides whether an ad is
  // available.
  use(ads::Network::test, 0.0, 30.0);
  sdk().initialize(true);
  sdk().load_interstitial();
  sdk().show_interstitial(PlaceholderName::OnFailure);
  frames(200);  // 3.3 s: the close button is up
  ASSERT_TRUE(sdk().close_full_screen());
  // A fresh ad is loaded after the first one was used. That it is available for OnPause shows that
  // pacing, and not a missing ad, refuses OnFailure.
  sdk().load_interstitial();
  EXPECT_FALSE(sdk().is_interstitial_available(PlaceholderName::OnFailure));
  EXPECT_TRUE(sdk().is_interstitial_available(PlaceholderName::OnPause));
  // 1620 frames on top of the 200 make about 30.3 s since the ad was shown. Since it closed only
  // 27 s have passed, so the pacing has to count from the showing.
  frames(60 * 27);
  EXPECT_TRUE(sdk().is_interstitial_available(PlaceholderName::OnFailure));
}

TEST_F(AdsTest, FullScreenAdsPauseTheGameAndPutItBackExactly) {
  struct Case {
    float time_scale;
    bool audio_paused;
  };
  // A running game, one already stopped, and a slowed one with its sound already paused. Putting
  // back a fixed 1 and false after the ad would pass the first case and fail the other two.
  for (const Case& c : {Case{1.0f, false}, Case{0.0f, false}, Case{0.3f, true}}) {
    rt().reset();
    sdk().initialize(true);
    // The test network has the ad ready at once, although load_seconds is 1, so no frame is needed
    // between loading and showing.
    sdk().load_interstitial();
    rt().time().time_scale = c.time_scale;
    rt().audio().set_paused(c.audio_paused);
    sdk().show_interstitial(PlaceholderName::OnPause);
    // The ad stops the game in the same call that shows it, before any frame runs.
    EXPECT_EQ(rt().time().time_scale, 0.0f);
    EXPECT_TRUE(rt().audio().paused());
    // Not before its close button is up.
    frames(120);
    // After two seconds the close is refused and the ad stays up.
    EXPECT_FALSE(sdk().close_full_screen());
    EXPECT_TRUE(sdk().full_screen());
    // 181 frames in all, about 3.02 s. The ad's own time goes on although the time scale is 0, or
    // the button would never come.
    frames(61);
    EXPECT_TRUE(sdk().close_full_screen());
    EXPECT_EQ(rt().time().time_scale, c.time_scale);
    EXPECT_EQ(rt().audio().paused(), c.audio_paused);
  }
}

TEST_F(AdsTest, TheCompletionReachesEveryComponentOnTheSdkObjectByNameOncePerVideo) {
  // Makes the SDK's object now, so that a component can be put on it before any ad is asked for.
  engine::Object& host_object = sdk().ensure_host().object();
  auto* ear = host_object.add_component<CallbackEar>();
  // Not on the SDK's object: hears nothing.
  auto* stranger = rt().scenes().create_object("Elsewhere")->add_component<CallbackEar>();
  sdk().initialize(true);

  sdk().load_rewarded_video();
  sdk().show_rewarded_video(PlaceholderName::onReward);
  // Four seconds: long enough for the close button, too short for the video to count as watched.
  frames(60 * 4);
  ASSERT_TRUE(sdk().close_full_screen());  // closed early
  EXPECT_EQ(ear->closed, 1);
  EXPECT_EQ(ear->completed, 0);

  sdk().load_rewarded_video();
  sdk().show_rewarded_video(PlaceholderName::onReward);
  // Eleven seconds are enough for the video to count as watched, but it is still on screen and the
  // game still paused.
  frames(60 * 11);
  EXPECT_TRUE(sdk().full_screen()->watched);
  EXPECT_EQ(ear->completed, 0) << "the reward waits until the game runs again";
  ASSERT_TRUE(sdk().close_full_screen());
  EXPECT_EQ(ear->completed, 1);
  // With nothing left to close the call returns false, and it must not give the reward a second
  // time.
  EXPECT_FALSE(sdk().close_full_screen());
  frames(10);
  EXPECT_EQ(ear->completed, 1);
  EXPECT_EQ(stranger->completed, 0);
}

TEST_F(AdsTest, EventsSkipHandlersOfDestroyedComponentsAndLogTheirErrors) {
  ads::Event<int> event("test");
  engine::Object* a = rt().scenes().create_object("A");
  engine::Object* b = rt().scenes().create_object("B");
  auto* ca = a->add_component<CallbackEar>();
  auto* cb = b->add_component<CallbackEar>();
  std::vector<std::string> ran;
  event.subscribe(*ca, [&](int v) { ran.push_back("a" + std::to_string(v)); });
  // Placed between two good handlers, so the check below shows that an exception is logged and the
  // handlers after it still run.
  event.subscribe(*cb, [&](int) -> void { throw std::runtime_error("b broke"); });
  event.subscribe(*cb, [&](int v) { ran.push_back("b" + std::to_string(v)); });
  event.raise(1);
  EXPECT_EQ(ran, (std::vector<std::string>{"a1", "b1"}));
  EXPECT_EQ(log_count("b broke"), 1);
  a->destroy();
  // The frame lets the destruction take effect before the event is raised again.
  frames(1);
  event.raise(2);
  EXPECT_EQ(ran, (std::vector<std::string>{"a1", "b1", "b2"}));
  // Both handlers on b still count, the throwing one included; the one on a does not.
  EXPECT_EQ(event.live_handlers(), 2u);
}

TEST_F(AdsTest, AFacadeWhoseSceneIsGoneNeverHandlesAnEventAgain) {
  // One facade in an ordinary scene, started and subscribed.
  rt().scenes().load_now("AdsTwoFacades");
  // Frames have to run for the facade to start and hear that the SDK is ready.
  frames(2);
  EXPECT_EQ(log_count("onAdrixAdsInitializationSuccess"), 1);
  // The scene goes; the SDK's first scene brings the facade on the SDK's object.
  rt().scenes().load_now("AdsFirst");
  frames(1);
  // Taken after the new scene has settled, because its facade may already have logged the same
  // line while starting.
  int before = log_count("onAdrixAdsInitializationSuccess");
  // Raised by hand. A handler kept from the scene that is gone would log the line a second time.
  sdk().initialization_succeeded.raise();
  EXPECT_EQ(log_count("onAdrixAdsInitializationSuccess"), before + 1)
      << "one live facade, one handler";
  EXPECT_EQ(sdk().initialization_succeeded.live_handlers(), 1u);
}

TEST_F(AdsTest, InstanceSearchesTheLoadedScenesAndRecoversFromAFailedSearch) {
  using loadspot::AdrixInitialize;
  // A search that works but finds nothing gives null and makes no facade, unlike the search that
  // throws further down.
  EXPECT_EQ(AdrixInitialize::Instance(), nullptr);
  rt().scenes().load_now("AdsFirst");
  AdrixInitialize* placed = find("/AdrixAds").get_component<AdrixInitialize>();
  // Forgets the stored facade, so that the next call has to find the placed one by searching.
  AdrixInitialize::_instance.reset();
  EXPECT_EQ(AdrixInitialize::Instance(), placed);
  EXPECT_EQ(AdrixInitialize::_instance.get(), placed);

  // A search that fails: its message goes to the log and a new facade on the SDK's object
  // takes over.
  placed->object().destroy();
  // The placed facade has to be gone before the failing search, so that no live one can answer.
  frames(1);
  AdrixInitialize::Search = []() -> AdrixInitialize* {
    throw std::runtime_error("scenes are not ready");
  };
  AdrixInitialize* made = AdrixInitialize::Instance();
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(log_count("scenes are not ready"), 1);
  EXPECT_EQ(&made->object(), &sdk().host()->object());
  EXPECT_EQ(AdrixInitialize::_instance.get(), made);
  // Search still throws, so this answer comes from the stored facade and no second one is made.
  EXPECT_EQ(AdrixInitialize::Instance(), made);
}

TEST_F(AdsTest, TheNativeAdClickErrorReachesTheLogAndTheAdShowsOverItsObject) {
  rt().scenes().load_now("AdsFirst");
  frames(1);
  rt().scenes().load_now("AdsMenu");
  auto* facade = loadspot::AdrixInitialize::Instance();
  ASSERT_NE(facade, nullptr);
  engine::Object& card = find("/Canvas/Card");
  facade->showNative(&card, PlaceholderName::MidScene1);
  EXPECT_EQ(log_count("onNativeAdShownEvent"), 1);
  // The ad's object is there once a frame has run after the request.
  frames(1);
  ASSERT_NE(sdk().host()->native_object(), nullptr);
  EXPECT_EQ(sdk().host()->native_object()->parent(), &card);
  ASSERT_TRUE(sdk().native());
  // Copied before the click. The ad's index points into the catalogue the fixture configured, so
  // the test does not depend on which of the two ads was picked.
  std::string address = sdk().catalogue()[sdk().native()->ad].address;
  sdk().click("native");
  // The click opens the page and also leaves an error in the log; the one does not prevent the
  // other.
  EXPECT_EQ(rt().device().last_opened(), address);
  ASSERT_FALSE(engine::log().lines().empty());
  bool found = false;
  for (const auto& l : engine::log().lines())
    found |= l.level == engine::LogLevel::error &&
             l.text == "The method or operation is not implemented.";
  EXPECT_TRUE(found);
  facade->HideNative();
  // Removal, like showing, is seen after the next frame.
  frames(1);
  EXPECT_EQ(sdk().host()->native_object(), nullptr);
}

TEST_F(AdsTest, TheRewardAddsFiveHundredAndStopsAtTheTopOfTheRange) {
  rt().scenes().load_now("AdsFirst");
  frames(1);
  // Fetched once and used in all rounds, so the facade has to outlive the scene load that follows
  // each reward.
  auto* facade = loadspot::AdrixInitialize::Instance();
  struct Case {
    std::optional<int32_t> before;
    int32_t after;
  };
  // No stored value counts as 0. For the last case, 2147483547 plus 500 would be 2147484047, past
  // the largest 32-bit value, so the total stays at 2147483647 and does not wrap to a negative
  // number.
  for (const Case& c :
       {Case{std::nullopt, 500}, Case{7, 507},
        Case{std::numeric_limits<int32_t>::max() - 100, std::numeric_limits<int32_t>::max()}}) {
    // A case without a value clears the store, so that the key is really absent and not 0.
    if (c.before)
      rt().prefs().set_int(loadspot::PrefKeys::TotalCoins, *c.before);
    else
      rt().prefs().clear();
    facade->onRewardedVideoAdCompleted();
    // The fallback of -1 matches no case, so a reward that stored nothing cannot pass.
    EXPECT_EQ(rt().prefs().get_int(loadspot::PrefKeys::TotalCoins, -1), c.after);
    // The reward asks for a scene load; the frame after it carries the load out, so the next
    // round's check sees a request of its own.
    EXPECT_TRUE(rt().scenes().load_pending());
    frames(1);
  }
}

TEST_F(AdsTest, PlacementsAreReadByNameOrNumber) {
  auto* panel = rt().scenes().create_object("P")->add_component<loadspot::PanelAd>();
  EXPECT_EQ(panel->placeholderName, PlaceholderName::Default);
  EXPECT_EQ(static_cast<int>(PlaceholderName::Default), 27);
  const engine::FieldInfo* f = panel->type().field("placeholderName");
  ASSERT_NE(f, nullptr);
  struct Case {
    engine::Value value;
    std::optional<PlaceholderName> read;
  };
  // A placement can be given by its exact name, its number, or the number as text. Numbers without
  // a placement, such as 0 and 16, a name in the wrong case, and a boolean are refused.
  const Case cases[] = {
      {engine::Value::text("OnPause"), PlaceholderName::OnPause},
      {engine::Value::integer(12), PlaceholderName::AppExit},
      {engine::Value::text("15"), PlaceholderName::onReward},
      {engine::Value::integer(27), PlaceholderName::Default},
      {engine::Value::integer(0), std::nullopt},
      {engine::Value::integer(16), std::nullopt},
      {engine::Value::text("onpause"), std::nullopt},
      {engine::Value::boolean(true), std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value.describe());
    // Set to a placement that none of the readable cases gives, so that both a change and a
    // refusal that leaves the field alone can be seen.
    panel->placeholderName = PlaceholderName::MainMenu;
    std::string err = f->set(panel, c.value);
    if (c.read) {
      EXPECT_EQ(err, "");
      EXPECT_EQ(panel->placeholderName, *c.read);
    } else {
      EXPECT_NE(err, "");
      EXPECT_EQ(panel->placeholderName, PlaceholderName::MainMenu);
    }
  }
  // The last case was refused, so the field still holds MainMenu, and it reads back as the name
  // and not the number.
  EXPECT_EQ(f->get(panel).s, "MainMenu");
}

}  // namespace

// The house network's caps, played through the SDK's own clock: every interstitial asked for
// at these seconds of play, with the answer the caps give.
TEST_F(AdsTest, TheHouseCapsHoldInterstitialsBackByPlayTimeAndPlacement) {
  ads::Settings s;
  s.network = ads::Network::house;
  s.load_seconds = 0.0;
  s.caps = ads::house_caps();
  sdk().configure(s, two_ads());
  sdk().initialize(true);
  frames(1);
  sdk().load_interstitial();
  ASSERT_TRUE(sdk().interstitial_ready());

  struct Ask {
    double at;  // seconds of play
    PlaceholderName placement;
    bool shown;
  };
  // The times have to rise, since play time never goes back. The ad at 181 starts the count for
  // the next: 250 is 69 s later and refused, 362 is 181 s later and allowed.
  const Ask asks[] = {
      {0.0, PlaceholderName::SelectionScene, false},  // a new player's first PLAY
      {170.0, PlaceholderName::OnSuccess, false},     // still in the first 3 minutes
      {181.0, PlaceholderName::OnPause, false},       // never when the pause panel opens
      {181.0, PlaceholderName::OnSuccess, true},
      {250.0, PlaceholderName::OnFailure, false},     // 69 s after the last one, any placement
      {362.0, PlaceholderName::AppExit, true},
  };
  // Play moves on in steps of 60 frames and may pass the asked time by up to a second. That is why
  // the table uses 181 and 362 and not the exact limits of 180 and 360.
  for (const Ask& a : asks) {
    while (sdk().play_seconds() < a.at) frames(60, 1.0f / 60.0f);
    // An ad is loaded at every ask, so a refusal can come from nothing but the caps.
    EXPECT_TRUE(sdk().interstitial_ready()) << "at " << a.at;
    EXPECT_EQ(sdk().is_interstitial_available(a.placement), a.shown)
        << ads::placeholder_text(a.placement) << " at " << sdk().play_seconds();
    // A refused ask does not use up the ad, so nothing needs loading again.
    if (!a.shown) continue;
    sdk().show_interstitial(a.placement);
    ASSERT_TRUE(sdk().full_screen());
    double before = sdk().play_seconds();
    // Were these five seconds counted as play, the wait for the next ad would shrink by as much.
    frames(60 * 5);  // the ad on screen is no play time
    EXPECT_DOUBLE_EQ(sdk().play_seconds(), before);
    ASSERT_TRUE(sdk().close_full_screen());
    sdk().load_interstitial();
    frames(1);
  }
  auto lines = log_since_start();
  auto has = [&](const std::string& part) {
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& l) { return l.find(part) != std::string::npos; });
  };
  EXPECT_TRUE(has("[ads] interstitial for SelectionScene: held back: none in the first 180 s of play"));
  EXPECT_TRUE(has("[ads] interstitial for OnPause: held back: never shown there"));
  EXPECT_TRUE(has("[ads] interstitial for OnFailure: held back: one per 180 s of play"));
  EXPECT_TRUE(has("[ads] interstitial for OnSuccess: allowed"));
}

TEST_F(AdsTest, TheTestNetworkHasNoCapsEvenWhenGivenSome) {
  ads::Settings s;
  s.network = ads::Network::test;
  s.caps = ads::house_caps();
  sdk().configure(s, two_ads());
  sdk().initialize(true);
  sdk().load_interstitial();
  // OnPause at zero seconds of play is refused twice over by the house caps, so an available ad
  // shows that they are not applied.
  EXPECT_TRUE(sdk().is_interstitial_available(PlaceholderName::OnPause));
}

TEST_F(AdsTest, CapsAreReadFromSettingsTextAndBadSettingsAreNamed) {
  std::string error;
  // A placement may be given by number, here 12 for AppExit, and a space after the comma does no
  // harm.
  auto caps = ads::parse_caps("first=60, never=OnPause+12", ads::house_caps(), error);
  ASSERT_TRUE(caps) << error;
  EXPECT_EQ(caps->first_after_seconds, 60.0);
  EXPECT_EQ(caps->every_seconds, 180.0);  // kept from the base
  EXPECT_EQ(ads::caps_text(*caps), "first=60,every=180,never=OnPause+AppExit");
  // The same settings in the form of a file: one to a line, with a comment and blank lines passed
  // over. An empty never clears the list taken from the base.
  auto file = ads::parse_caps("# house network\nfirst=0\n\nevery=90\nnever=\n", ads::house_caps(), error);
  ASSERT_TRUE(file) << error;
  EXPECT_EQ(ads::caps_text(*file), "first=0,every=90,never=");
  // The word none drops the caps of the base as well, where leaving a setting out would keep them.
  EXPECT_EQ(ads::caps_text(*ads::parse_caps("none", ads::house_caps(), error)), "none");

  // The messages are compared whole. Each repeats the part at fault, and the one for Lobby names
  // the bad placement inside an otherwise good list.
  const std::pair<const char*, const char*> bad[] = {
      {"first=-1", "first=-1: seconds from 0 to 86400"},
      {"every=soon", "every=soon: seconds from 0 to 86400"},
      {"never=OnPause+Lobby", "never=OnPause+Lobby: \"Lobby\" is no placement"},
      {"often=3", "\"often\": unknown setting (first, every, never)"},
      {"first", "\"first\": expected KEY=VALUE (first, every, never) or none"},
  };
  for (const auto& [text, message] : bad) {
    // Cleared so that a message left from the case before cannot pass for this one.
    error.clear();
    EXPECT_FALSE(ads::parse_caps(text, ads::house_caps(), error)) << text;
    EXPECT_EQ(error, message) << text;
  }
}

// A tap meant for the game that lands as an interstitial comes up opens nothing; a click on the
// ad once it has been up a moment opens its store page.
TEST_F(AdsTest, AClickAsTheInterstitialComesUpOpensNothing) {
  sdk().initialize(true);
  sdk().load_interstitial();
  sdk().show_interstitial(PlaceholderName::OnSuccess);
  ASSERT_TRUE(sdk().full_screen());
  // No frame has run since the ad was shown, so it has been up for no time at all.
  sdk().click("full");
  EXPECT_EQ(rt().device().last_opened(), "");
  frames(40);  // two thirds of a second
  sdk().click("full");
  // Either of the two ads may be on screen, so the test asks just that some page was opened.
  EXPECT_NE(rt().device().last_opened(), "");
}
