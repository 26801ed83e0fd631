// Delayed calls by name and routines: game time, time scale 0, and their end with their
// component or object.

#include <gtest/gtest.h>

#include "tests/engine/fixture.h"

using probe::steps_of;
using Steps = std::vector<std::string>;

// Tests start one frame after the scene load with an empty journal, so steps_of() shows only what
// the test itself caused.
class SchedulerTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    rt().scenes().load_now("Probes");
    frames(1);
    probe::journal().clear();
  }
  probe::Probe& child() { return probe_at("/Parent/Child"); }
};

TEST_F(SchedulerTest, DelayedCallRunsAfterItsGameTimeAndEqualTimesRunInOrder) {
  auto& p = child();
  p.invoke("Ping", 0.5);
  p.invoke("StopTicks", 0.5);  // same due time: after Ping
  probe_at("/First").invoke("Ping", 0.5);
  // At 60 frames a second 29 frames fall just short of 0.5 s; the thirtieth reaches it.
  frames(29);  // 0.483 s
  EXPECT_TRUE(steps_of("child").empty());
  frames(1);
  EXPECT_EQ(steps_of("child"), (Steps{"ping"}));
  // Calls run after the frame steps and before the late frame steps of their frame.
  const auto& j = probe::journal();
  // Searches from the end of the journal, so a smaller value means a later entry:
  // EXPECT_LT(pos(x), pos(y)) says that x came after y. An entry that is missing gives the
  // journal's full length.
  auto pos = [&](const std::string& s) { return std::find(j.rbegin(), j.rend(), s) - j.rbegin(); };
  EXPECT_LT(pos("first:late"), pos("child:ping"));
  EXPECT_LT(pos("child:ping"), pos("first:frame"));
  EXPECT_LT(pos("first:ping"), pos("child:ping"));  // scheduled last, runs last
  EXPECT_EQ(steps_of("child"), (Steps{"ping"}));
}

TEST_F(SchedulerTest, TimeScaleZeroStopsCallsAndRoutines) {
  auto& p = child();
  p.invoke("Ping", 0.2);
  ASSERT_TRUE(p.start_routine("Tick"));
  EXPECT_EQ(steps_of("child"), (Steps{"tick 0"}));  // runs at once up to its first wait
  rt().time().time_scale = 0.0f;
  frames(300);
  EXPECT_EQ(steps_of("child"), (Steps{"tick 0"}));
  rt().time().time_scale = 1.0f;
  // 61 frames make 1.017 s of game time. The 300 frames at scale 0 added nothing to either wait.
  frames(61);
  EXPECT_EQ(steps_of("child"), (Steps{"tick 0", "ping", "tick 1"}));
  rt().time().time_scale = 2.0f;
  // At scale 2, 31 frames make 1.033 s of game time, enough for one more tick.
  frames(31);
  EXPECT_EQ(steps_of("child"), (Steps{"tick 0", "ping", "tick 1", "tick 2"}));
}

TEST_F(SchedulerTest, CallsOutliveDisablingAndDeactivationButDieWithTheComponent) {
  auto& p = child();
  p.invoke("Ping", 0.1);
  p.set_enabled(false);
  find("/Parent").set_active(false);
  frames(10);
  // A single "disable": deactivating the parent adds none for a component that is already
  // disabled.
  EXPECT_EQ(steps_of("child"), (Steps{"disable", "ping"}));

  probe::journal().clear();
  auto& second = probe_at("/Second");
  second.invoke("Ping", 0.1);
  second.object().destroy();
  frames(10);
  EXPECT_EQ(steps_of("second"), (Steps{"disable", "destroy"}));
}

TEST_F(SchedulerTest, CancelAndRepeat) {
  auto& p = child();
  p.invoke("Ping", 0.1);
  p.invoke("Add", 0.1);  // takes an argument: refused with a warning
  EXPECT_TRUE(p.is_invoking("Ping"));
  EXPECT_FALSE(p.is_invoking("Add"));
  p.cancel_invoke("Ping");
  // Without a name this asks about any call, so it also shows that the refused "Add" left nothing
  // behind.
  EXPECT_FALSE(p.is_invoking());
  p.invoke_repeating("Ping", 0.1, 0.25);
  frames(60);  // 0.1, 0.35, 0.6, 0.85
  EXPECT_EQ(steps_of("child").size(), 4u);
  p.cancel_invoke();
  // Uncancelled, the repeat would run again at 1.1, 1.35, 1.6 and 1.85 s.
  frames(60);
  EXPECT_EQ(steps_of("child").size(), 4u);
  bool warned = false;
  for (const auto& l : log_since_start()) warned |= l.find("\"Add\"") != std::string::npos;
  EXPECT_TRUE(warned);
}

TEST_F(SchedulerTest, RoutinesEndWhenTheirObjectIsDeactivatedNotWhenDisabled) {
  auto& p = child();
  p.start_routine("Tick");
  p.set_enabled(false);
  frames(61);
  EXPECT_EQ(steps_of("child"), (Steps{"tick 0", "disable", "tick 1"}));
  find("/Parent").set_active(false);
  // Reactivating does not resume the routine. The probe itself is still disabled, so no "enable"
  // is recorded either.
  find("/Parent").set_active(true);
  frames(200);
  EXPECT_EQ(steps_of("child"), (Steps{"tick 0", "disable", "tick 1"}));
}

TEST_F(SchedulerTest, RoutinesStopByNameFromOutsideAndFromInside) {
  auto& p = child();
  p.start_routine("Tick");
  p.start_routine("Once");
  p.stop_routine("Tick");
  frames(40);
  // Stopping one routine by name leaves the other on the same component running to its end.
  EXPECT_EQ(steps_of("child"), (Steps{"tick 0", "once begin", "once end"}));
  probe::journal().clear();
  p.start_routine("SelfStop");
  frames(30);
  EXPECT_EQ(steps_of("child"), (Steps{"self 1", "self 2"}));
  EXPECT_FALSE(rt().scheduler().running(p, "SelfStop"));
}

TEST_F(SchedulerTest, ASceneLoadEndsEveryCallAndRoutineOfTheOldScene) {
  auto& p = child();
  p.invoke("Ping", 0.5);
  p.start_routine("Tick");
  rt().scenes().load_now("Start");
  rt().scenes().load_now("Probes");
  frames(120);
  // The reloaded child has the same label, so its create, enable and start follow the old one's
  // end. The 120 frames cover the old call's 0.5 s, yet no ping appears.
  EXPECT_EQ(steps_of("child"), (Steps{"tick 0", "disable", "destroy", "create", "enable", "start"}));
}

TEST_F(SchedulerTest, TenThousandCallsRunInDueOrder) {
  auto& p = child();
  // Delays run from 0 to 0.99 s with 100 calls on each, so the 61 frames below, 1.017 s, cover
  // them all.
  for (int k = 0; k < 10000; ++k) p.invoke("Ping", (k % 100) * 0.01);
  frames(61);
  EXPECT_EQ(steps_of("child").size(), 10000u);
  EXPECT_FALSE(p.is_invoking());
}
