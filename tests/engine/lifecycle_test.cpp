// The order of component steps across loads and activation, and weak handles.

#include <gtest/gtest.h>

#include "tests/engine/fixture.h"

using probe::journal;
using probe::steps_of;
using Steps = std::vector<std::string>;

// The tests read the order of steps from the probes' journal, whose lines have the form
// label:step. steps_of() gives the steps of one probe without its label.
class LifecycleTest : public EngineTest {};

namespace {

// In its frame step, writes it down and turns its targets on or off.
class Switcher : public engine::Component {
  ENGINE_COMPONENT(Switcher)
 public:
  std::vector<engine::Component*> targets;
  bool turn_on = true;
  void on_frame() override {
    journal().push_back("switch:frame");
    for (engine::Component* c : targets) c->set_enabled(turn_on);
    targets.clear();
  }
};
ENGINE_REGISTER_COMPONENT(Switcher, t) { (void)t; }

}  // namespace

TEST_F(LifecycleTest, LoadCreatesEveryActiveComponentThenEnablesThemThenStartsNextFrame) {
  rt().scenes().load_now("Probes");
  // All creation steps come before the first enable step, so a component can rely on the others
  // existing when it is enabled. Parents precede children. The probe "off" is created but not
  // enabled, and the inactive sleeper and deep do not appear at all.
  EXPECT_EQ(journal(), (Steps{"first:create", "parent:create", "child:create", "off:create",
                              "second:create", "first:enable", "parent:enable", "child:enable",
                              "second:enable"}));
  // Cleared so the next check sees only what the one frame adds.
  journal().clear();
  frames(1);
  // Opening steps come first in the frame, before any frame step.
  EXPECT_EQ(journal(), (Steps{"first:start", "parent:start", "child:start", "second:start",
                              "first:frame", "first:late"}));
}

TEST_F(LifecycleTest, InactiveObjectsAreCreatedOnFirstActivation) {
  rt().scenes().load_now("Probes");
  frames(2);
  journal().clear();
  // Creation and enabling run inside this call; the opening step waits for the next frame.
  find("/Parent/Sleeper").set_active(true);
  EXPECT_EQ(journal(), (Steps{"sleeper:create", "deep:create", "sleeper:enable", "deep:enable"}));
  journal().clear();
  frames(1);
  EXPECT_EQ(journal(), (Steps{"sleeper:start", "deep:start", "first:frame", "first:late"}));
  // Again: no second creation or opening step, only enable/disable.
  journal().clear();
  find("/Parent/Sleeper").set_active(false);
  find("/Parent/Sleeper").set_active(true);
  frames(1);
  // The extra frame adds no second start, since a component starts once in its life.
  EXPECT_EQ(steps_of("sleeper"), (Steps{"disable", "enable"}));
  EXPECT_EQ(steps_of("deep"), (Steps{"disable", "enable"}));
}

TEST_F(LifecycleTest, EnableAndDisableFollowActivationThroughTheHierarchy) {
  rt().scenes().load_now("Probes");
  frames(1);
  journal().clear();
  engine::Object& parent = find("/Parent");
  engine::Object& child = find("/Parent/Child");
  // The child goes first, so when the parent follows, the child has nothing left to switch off.
  child.set_active(false);
  parent.set_active(false);  // the child is already off: no second disable
  EXPECT_EQ(journal(), (Steps{"child:disable", "parent:disable"}));
  journal().clear();
  child.set_active(true);  // still under an inactive parent: nothing happens
  EXPECT_TRUE(journal().empty());
  EXPECT_TRUE(child.active_self());
  EXPECT_FALSE(child.active_in_scene());
  // Now the child's own switch takes effect, after the parent's.
  parent.set_active(true);
  EXPECT_EQ(journal(), (Steps{"parent:enable", "child:enable"}));
}

TEST_F(LifecycleTest, DisabledComponentStartsWhenFirstEnabled) {
  rt().scenes().load_now("Probes");
  frames(3);
  // Three frames have passed without a start, because a disabled component does not get one.
  EXPECT_TRUE(steps_of("off") == (Steps{"create"}));
  auto& off = probe_at("/Off");
  off.set_enabled(true);
  EXPECT_EQ(steps_of("off"), (Steps{"create", "enable"}));
  frames(1);
  EXPECT_EQ(steps_of("off"), (Steps{"create", "enable", "start"}));
  off.set_enabled(false);
  off.set_enabled(true);
  frames(1);
  // Switching off and on again repeats enable but not start.
  EXPECT_EQ(steps_of("off"), (Steps{"create", "enable", "start", "disable", "enable"}));
}

TEST_F(LifecycleTest, ComponentEnabledAndDisabledBeforeItsFirstFrameNeverStarts) {
  rt().scenes().load_now("Probes");
  auto& child = probe_at("/Parent/Child");
  // Disabled after the load but before any frame, so the start still due is dropped.
  child.set_enabled(false);
  frames(2);
  EXPECT_EQ(steps_of("child"), (Steps{"create", "enable", "disable"}));
}

TEST_F(LifecycleTest, SceneLoadTearsTheOldSceneDownAtTheEndOfTheFrame) {
  rt().scenes().load_now("Probes");
  frames(1);
  journal().clear();
  // Only asks for the load; the change comes at the end of the next frame.
  rt().scenes().load("Start");
  EXPECT_EQ(rt().scenes().active()->name(), "Probes");  // not yet
  frames(1);
  EXPECT_EQ(rt().scenes().active()->name(), "Start");
  // The old scene still gets its whole frame before it is disabled and destroyed.
  EXPECT_EQ(steps_of("first"), (Steps{"frame", "late", "disable", "destroy"}));
  // A created-but-disabled component is destroyed; a never-created one hears nothing.
  EXPECT_EQ(steps_of("off"), (Steps{"destroy"}));
  EXPECT_TRUE(steps_of("sleeper").empty());
}

TEST_F(LifecycleTest, AsynchronousLoadLetsTheOldSceneRunAFrameLonger) {
  rt().scenes().load_now("Probes");
  frames(1);
  rt().scenes().load_async("Start");
  // Where load() would already have changed the scene after this frame, load_async() needs one
  // more.
  frames(1);
  EXPECT_EQ(rt().scenes().active()->name(), "Probes");
  frames(1);
  EXPECT_EQ(rt().scenes().active()->name(), "Start");
}

// A scene whose files have not arrived yet (a browser still fetching the levels): the request
// waits, the running scene goes on, and the load happens in the frame its files are there. A
// request made while one waits takes its place.
TEST_F(LifecycleTest, ALoadWaitsForItsSceneToArriveWhileTheOldSceneRuns) {
  for (bool async : {false, true}) {
    SCOPED_TRACE(async ? "asynchronous load" : "load");
    rt().scenes().load_now("Probes");
    frames(1);
    bool arrived = false;
    std::vector<std::string> asked;
    rt().scenes().set_arrival_check([&](const std::string& name) {
      asked.push_back(name);
      return arrived || name == "Probes";
    });
    if (async) rt().scenes().load_async("Start"); else rt().scenes().load("Start");
    journal().clear();
    frames(3);
    EXPECT_EQ(rt().scenes().active()->name(), "Probes");
    EXPECT_EQ(rt().scenes().waiting_for(), "Start");
    EXPECT_TRUE(rt().scenes().load_pending());
    EXPECT_EQ(steps_of("first"), (Steps{"frame", "late", "frame", "late", "frame", "late"}));
    EXPECT_FALSE(asked.empty());
    arrived = true;
    frames(1);
    EXPECT_EQ(rt().scenes().active()->name(), "Start");
    EXPECT_EQ(rt().scenes().waiting_for(), "");
    EXPECT_FALSE(rt().scenes().load_pending());

    // Waiting for one scene, then asked for another that is there: that one loads.
    arrived = false;
    rt().scenes().load_now("Probes");
    rt().scenes().load("Start");
    frames(2);
    EXPECT_EQ(rt().scenes().waiting_for(), "Start");
    rt().scenes().load("Probes");
    frames(1);
    EXPECT_EQ(rt().scenes().active()->name(), "Probes");
    EXPECT_EQ(rt().scenes().waiting_for(), "");
    rt().scenes().set_arrival_check(nullptr);
  }
}

TEST_F(LifecycleTest, HandlesReadEmptyAfterDestroyAndAfterALoad) {
  rt().scenes().load_now("Probes");
  // A plain reference, valid only while the Probes scene is loaded. After the load below, only the
  // handles may be asked.
  auto& second = probe_at("/Second");
  engine::Handle<probe::Probe> kept = &second;
  engine::ObjectRef child = second.other;
  ASSERT_TRUE(child);
  EXPECT_EQ(child->path(), "/Parent/Child");
  EXPECT_EQ(second.partner->label, "first");
  ASSERT_EQ(second.items.size(), 2u);
  EXPECT_EQ(second.items[1]->path(), "/Parent/Sleeper/Deep");

  find("/Parent").destroy();
  EXPECT_TRUE(child);  // destroyed at the end of the frame
  frames(1);
  EXPECT_FALSE(child);
  // Deep sits under the destroyed parent, so its handle empties along with the child's.
  EXPECT_FALSE(second.items[1]);
  EXPECT_TRUE(second.items[0]);

  ASSERT_TRUE(probe::Probe::instance);
  rt().scenes().load_now("Start");
  EXPECT_FALSE(kept);
  EXPECT_FALSE(probe::Probe::instance);  // the class-wide handle is empty once its scene is gone
  // A new object in a reused slot does not answer an old handle.
  rt().scenes().load_now("Probes");
  // The reload brings objects of the same names, yet handles to the earlier ones stay empty.
  EXPECT_FALSE(kept);
  EXPECT_FALSE(child);
}

TEST_F(LifecycleTest, ObjectsKeptAcrossLoadsSurviveWithTheirComponents) {
  rt().scenes().load_now("Probes");
  engine::Object& first = find("/First");
  engine::ObjectRef handle = &first;
  // Must come before the load, which destroys what is left in the old scene.
  rt().scenes().keep_across_loads(first);
  frames(1);
  journal().clear();
  rt().scenes().load_now("Start");
  ASSERT_TRUE(handle);
  EXPECT_EQ(rt().scenes().find("/First"), handle.get());
  // The kept object hears nothing of the load: no disable, no destroy and no second creation.
  EXPECT_TRUE(steps_of("first").empty());
  frames(1);
  EXPECT_EQ(steps_of("first"), (Steps{"frame", "late"}));
}

TEST_F(LifecycleTest, ComponentsAddedAtRunTimeRunTheirStepsLikeLoadedOnes) {
  rt().scenes().load_now("Start");
  engine::Object* o = rt().scenes().create_object("Spawned");
  auto* p = o->add_component<probe::Probe>();
  p->label = "spawned";  // fields are set after the creation step, as code would
  // The label is still empty when these two steps run inside add_component(), hence the lines that
  // begin with a colon.
  EXPECT_EQ(journal(), (Steps{":create", ":enable"}));
  journal().clear();
  frames(1);
  EXPECT_EQ(steps_of("spawned"), (Steps{"start"}));
}

TEST_F(LifecycleTest, TransformsComposeThroughParents) {
  rt().scenes().load_now("Start");
  engine::Object* parent = rt().scenes().create_object("P");
  engine::Object* child = rt().scenes().create_object("C", parent);
  parent->set_position({10, 0, 0});
  // A quarter turn about y points the parent's forward axis, +z, along world +x. The child's local
  // (0, 0, 1) then lies at 10 + 1 = 11 on x and 0 on z.
  parent->set_rotation(engine::Object::euler_degrees({0, 90, 0}));
  child->set_local_position({0, 0, 1});  // one unit ahead of the parent
  glm::vec3 p = child->position();
  EXPECT_NEAR(p.x, 11.0f, 1e-5);
  EXPECT_NEAR(p.z, 0.0f, 1e-5);
  // Sets a world position, which has to be turned back into the parent's frame to read the same
  // afterwards.
  child->set_position({0, 5, 0});
  EXPECT_NEAR(child->position().y, 5.0f, 1e-5);
  EXPECT_NEAR(child->position().x, 0.0f, 1e-5);
  // Angles must survive the way into a rotation and back, each on its own axis.
  glm::vec3 e = engine::Object::to_euler_degrees(engine::Object::euler_degrees({10, 20, 30}));
  EXPECT_NEAR(e.x, 10.0f, 1e-3);
  EXPECT_NEAR(e.y, 20.0f, 1e-3);
  EXPECT_NEAR(e.z, 30.0f, 1e-3);
}

// Frame steps run in creation order, whatever was off for a while: a component turned off and
// on again steps in its old place; one turned on by an earlier component's step in the same
// frame steps in that frame if its place is still ahead, and from the next frame if not.
TEST_F(LifecycleTest, FrameStepsKeepCreationOrderAcrossDisableAndEnable) {
  rt().scenes().load_now("Start");
  auto make = [&](const char* label) {
    auto* p = rt().scenes().create_object(label)->add_component<probe::Probe>();
    p->label = label;
    p->log_frames = true;
    return p;
  };
  probe::Probe* a = make("a");
  auto* sw = rt().scenes().create_object("Switch")->add_component<Switcher>();
  probe::Probe* c = make("c");
  probe::Probe* d = make("d");
  frames(1);
  journal().clear();
  frames(1);
  const Steps every{"a:frame", "switch:frame", "c:frame", "d:frame",
                    "a:late", "c:late", "d:late"};
  EXPECT_EQ(journal(), every);

  // Off for some frames, then on again: back in its place, not at the end.
  a->set_enabled(false);
  c->object().set_active(false);
  frames(3);
  a->set_enabled(true);
  c->object().set_active(true);
  journal().clear();
  frames(1);
  EXPECT_EQ(journal(), every);

  // Turned on during the frame by the switch: "d" (after it) steps in the same frame, "a"
  // (before it) from the next.
  a->set_enabled(false);
  d->set_enabled(false);
  frames(2);
  sw->targets = {a, d};
  journal().clear();
  frames(1);
  EXPECT_EQ(journal(), (Steps{"switch:frame", "a:enable", "d:enable", "c:frame", "d:frame",
                              "a:late", "c:late", "d:late"}));
  journal().clear();
  frames(1);
  EXPECT_EQ(journal(), every);

  // Turned off during the frame: no step after that in this frame; a component made then
  // waits for the next frame.
  sw->targets = {c};
  sw->turn_on = false;
  journal().clear();
  frames(1);
  EXPECT_EQ(journal(), (Steps{"a:frame", "switch:frame", "c:disable", "d:frame", "a:late", "d:late"}));
}
