// The analytics vocabulary (event names and log lines, in order), the error path, the local SDK's
// events file, and the start-up check reported by BeaconInitial.

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "platform/analytics/analytics.h"
#include "services/CustomAnalytics.h"
#include "tests/engine/fixture.h"

namespace loadspot {
// Reaches the private consent reader.
class CustomAnalyticsProbe {
 public:
  // Compiles only while CustomAnalytics grants access to a class of exactly this name in namespace
  // loadspot, so renaming or moving the probe breaks the build.
  static int32_t read() { return CustomAnalytics::GetConsentValue(); }
};
}  // namespace loadspot

namespace {

// Gives each test its own folder holding the preferences store. The events file lives in that same
// folder, so removing the folder also clears the recorded events. The SDK, the log and the
// preferences are shared across tests, which is why both ends of a test reset them.
class AnalyticsTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // The running test's name is part of the path, so two tests of this fixture don't share a
    // folder.
    dir_ = std::filesystem::temp_directory_path() /
           ("loadspot-analytics-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    // Clears what an interrupted earlier run may have left behind; it must come before the store
    // is opened there.
    std::filesystem::remove_all(dir_);
    rt().prefs().open(dir_ / engine::Preferences::file_name);
    rt().prefs().clear();
  }
  void TearDown() override {
    // The order matters: pending SDK work finishes first, then the store lets go of the folder,
    // and only then is the folder deleted. Otherwise a worker could still be using files that are
    // going away.
    analytics::sdk().wait_idle();
    rt().prefs().open({});
    EngineTest::TearDown();
    std::filesystem::remove_all(dir_);
  }
  std::vector<std::string> events() {
    std::vector<std::string> names;
    // A line that isn't valid JSON, or has no "name", throws here and fails the calling test.
    for (const std::string& line : analytics::sdk().recorded_lines())
      names.push_back(nlohmann::json::parse(line).at("name").get<std::string>());
    return names;
  }
  std::filesystem::path dir_;
};

using loadspot::CustomAnalytics;

// The expected strings are compared exactly because the forms differ between overloads:
// logLevelStarted with two arguments keeps the space in "Car Transfer", while the one with a world
// gives "Car_Transfer". The world is left out of the event name in each overload that takes one.
TEST_F(AnalyticsTest, EachOperationSendsItsEventAndWritesItsLinesInOrder) {
  struct Case {
    const char* what;
    std::function<void()> call;
    std::string event;
    std::vector<std::string> lines;
  } cases[] = {
      {"logLevelStarted(level, no)", [] { CustomAnalytics::logLevelStarted("Car Transfer", "3"); },
       "level_started_Car Transfer_3",
       {"level  Car Transfer", "Analytics: level_startedCar Transfer_3",
        "Analytics: logLevelStarted:Car Transfer:3"}},
      {"logLevelStarted(world, level, no)",
       [] { CustomAnalytics::logLevelStarted("Road World", "Car Transfer", "3"); },
       "level_started_Car_Transfer_3", {"Analytics: level_startedCar_Transfer_3"}},
      {"logLevelFailed(level, no)", [] { CustomAnalytics::logLevelFailed("Car Parking", "7"); },
       "level_failed_Car_Parking_7", {"Analytics: level_failed_Car_Parking_7"}},
      {"logLevelFailed(world, level, no)",
       [] { CustomAnalytics::logLevelFailed("Road World", "Car Parking", "7"); },
       "level_failed_Car_Parking_7",
       {"Analytics: level_failed_Car_Parking_7", "Analytics: logLevelFailed:Road World:Car_Parking:7"}},
      {"logLevelCompleted(level, no)", [] { CustomAnalytics::logLevelCompleted("Bike Parking", "12"); },
       "level_completed_Bike_Parking_12", {"Analytics: level_completed_Bike_Parking_12"}},
      {"logLevelCompleted(world, level, no)",
       [] { CustomAnalytics::logLevelCompleted("Road World", "Bike Parking", "12"); },
       "level_completed_Bike_Parking_12", {"Analytics: level_completed_Bike_Parking_12"}},
      {"logNotificationOpened", [] { CustomAnalytics::logNotificationOpened("daily coins"); },
       "Open_daily coins", {"level  daily coins", "Analytics: Open_daily coins"}},
      {"logDesignEvent", [] { CustomAnalytics::logDesignEvent("shop opened"); }, "shop_opened",
       {"Analytics: shop_opened"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Drops the previous case's events so the one-element comparison below holds; the SDK has to
    // make the folder again on the next event.
    std::filesystem::remove_all(dir_);
    // The log keeps growing across cases, so its size before the call marks where this case's
    // lines begin.
    std::size_t from = engine::log().size();
    c.call();
    std::vector<std::string> got;
    for (const engine::LogLine& line : engine::log().lines_since(from)) got.push_back(line.text);
    EXPECT_EQ(got, c.lines);
    EXPECT_EQ(events(), std::vector<std::string>{c.event});
  }
}

TEST_F(AnalyticsTest, EventsAreJsonLinesWithNameAndTime) {
  // Spaces become underscores, while the quote, backslash and newline are kept. The newline has to
  // be escaped in the file, or this one event would be split over two lines and the count of 2
  // would fail.
  CustomAnalytics::logDesignEvent("quote \" and \\ and\nline");
  CustomAnalytics::logDesignEvent("second");
  auto lines = analytics::sdk().recorded_lines();
  ASSERT_EQ(lines.size(), 2u);
  auto first = nlohmann::json::parse(lines[0]);
  EXPECT_EQ(first.at("name"), "quote_\"_and_\\_and\nline");
  const std::string time = first.at("time");
  // 10 characters of date, the T, 12 of time with milliseconds and the Z make 24.
  EXPECT_EQ(time.size(), 24u) << time;  // 2026-12-23T17:00:00.000Z
  EXPECT_EQ(time.back(), 'Z');
  EXPECT_EQ(nlohmann::json::parse(lines[1]).at("name"), "second");
}

TEST_F(AnalyticsTest, AnErrorWritesOneErrorLineAndNoneOfTheLaterLines) {
  // The data folder cannot be made: a file stands where it should be.
  std::filesystem::create_directories(dir_.parent_path());
  // The temporary stream closes at the end of the statement, so the file exists before the store
  // is opened beneath it. It stands beside dir_, not inside it, so TearDown doesn't remove it.
  std::ofstream(dir_.string() + "-blocker") << "x";
  rt().prefs().open(std::filesystem::path(dir_.string() + "-blocker") / "preferences.json");
  std::size_t from = engine::log().size();
  CustomAnalytics::logLevelStarted("Car Transfer", "3");
  auto lines = engine::log().lines_since(from);
  // The same call logs three lines when it succeeds. Here the first is written before the failure,
  // and the error line takes the place of the other two.
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].text, "level  Car Transfer");
  EXPECT_EQ(lines[1].level, engine::LogLevel::error);
  EXPECT_TRUE(lines[1].text.starts_with("Analytics: Error in Analytics: cannot open ")) << lines[1].text;
  std::filesystem::remove(dir_.string() + "-blocker");
}

TEST_F(AnalyticsTest, TheCheckCompletesOnAWorkerWithItsStatus) {
  struct Case {
    std::filesystem::path store;
    analytics::DependencyStatus status;
  } cases[] = {
      {dir_ / "preferences.json", analytics::DependencyStatus::Available},
      {{}, analytics::DependencyStatus::UnavailableMissing},
  };
  for (const Case& c : cases) {
    analytics::Analytics sdk;
    sdk.set_folder(c.store.empty() ? std::filesystem::path() : c.store.parent_path());
    std::thread::id main = std::this_thread::get_id(), worker;
    // Starts as a status neither case expects, so a callback that never runs fails the comparison.
    analytics::DependencyStatus got = analytics::DependencyStatus::UnavailableOther;
    sdk.check_and_fix_dependencies([&](analytics::DependencyStatus s) {
      got = s;
      worker = std::this_thread::get_id();
    });
    // The callback writes to these locals by reference from another thread, so the wait must come
    // before they are read or go out of scope.
    sdk.wait_idle();
    EXPECT_EQ(got, c.status);
    EXPECT_NE(worker, main);
  }
  EXPECT_EQ(analytics::status_name(analytics::DependencyStatus::UnavailablePermission),
            "UnavailablePermission");
}

TEST_F(AnalyticsTest, TheConsentValueIsReadUntilItReachesTwo) {
  // ConsentValue is static and outlives the test, so it is saved here and put back at the end.
  const int32_t before = CustomAnalytics::ConsentValue;
  // Starts below two so that the reader consults the preferences. Stored values of absent, 1, 2
  // and 0 then read as 0, 1, 2 and 2.
  CustomAnalytics::ConsentValue = -1;
  EXPECT_EQ(loadspot::CustomAnalyticsProbe::read(), 0);  // absent: 0
  rt().prefs().set_int("ConsentValue", 1);
  EXPECT_EQ(loadspot::CustomAnalyticsProbe::read(), 1);
  rt().prefs().set_int("ConsentValue", 2);
  EXPECT_EQ(loadspot::CustomAnalyticsProbe::read(), 2);
  rt().prefs().set_int("ConsentValue", 0);
  EXPECT_EQ(loadspot::CustomAnalyticsProbe::read(), 2);  // kept for the rest of the run
  CustomAnalytics::ConsentValue = before;
}

TEST_F(AnalyticsTest, BeaconInitialReportsTheOutcome) {
  engine::Object* o = rt().scenes().create_object("Beacon");
  o->add_component(*engine::find_type("BeaconInitial"));
  std::size_t from = engine::log().size();
  // One frame lets the component start its check; the outcome is logged from the SDK's worker, so
  // the log is read only after the wait.
  frames(1);
  analytics::sdk().wait_idle();
  auto lines = engine::log().lines_since(from);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].text, "BeaconApp is Ready");
  EXPECT_EQ(lines[0].level, engine::LogLevel::error);

  // No data folder (a store in memory only): not available, with the status's name.
  rt().prefs().open({});
  engine::Object* o2 = rt().scenes().create_object("Beacon2");
  o2->add_component(*engine::find_type("BeaconInitial"));
  from = engine::log().size();
  frames(1);
  analytics::sdk().wait_idle();
  lines = engine::log().lines_since(from);
  // The first Beacon is still in the scene, so exactly two lines also shows that it doesn't report
  // again in a later frame.
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].text, "BeaconApp is Not to use");
  EXPECT_EQ(lines[1].text, "Could not resolve all Beacon dependencies: UnavailableMissing");
}

}  // namespace
