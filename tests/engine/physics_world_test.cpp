// The physics world on real Bullet: bodies, kinematic bodies, ray casts, trigger and collision
// events, objects moved by code, and what takes part.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "platform/engine/physics/physics.h"
#include "tests/engine/fixture.h"

namespace {

using Steps = std::vector<std::string>;

// Builds each world from code instead of a scene file, and reads contacts from the journals of
// probes placed on the objects.
class PhysicsTest : public EngineTest {
 protected:
  // A static box (or a body with `mass` > 0) at `position`.
  engine::Object& box(const std::string& name, glm::vec3 position, glm::vec3 size = glm::vec3(1.0f),
                      float mass = 0.0f, const std::string& tag = "Untagged",
                      bool trigger = false) {
    // The size is the full edge length about the position, so a unit box at height 0.5 stands on
    // the ground. Without mass no RigidBody is added and the collider is static.
    engine::Object* o = rt().scenes().create_object(name);
    o->set_tag(tag);
    o->set_position(position);
    auto* c = o->add_component<engine::Collider>();
    c->size = size;
    c->is_trigger = trigger;
    if (mass > 0.0f) o->add_component<engine::RigidBody>()->mass = mass;
    return *o;
  }
  // One unit thick and centred at -0.5, which puts its top at height 0. The resting heights in the
  // tests are counted from there.
  engine::Object& ground() { return box("Ground", {0, -0.5f, 0}, {200, 1, 200}); }
  // The label is set after the creation and enable steps have run, so those are journalled under
  // an empty label.
  probe::Probe& listen(engine::Object& o, const std::string& label) {
    auto* p = o.add_component<probe::Probe>();
    p->label = label;
    return *p;
  }
  // Events heard by a probe: its journal lines without the lifecycle steps.
  Steps heard(const std::string& label) {
    Steps out;
    // Keeps a step if it begins with enter, exit or hit; the name of the other object follows that
    // word.
    for (const auto& s : probe::steps_of(label))
      if (s.rfind("enter", 0) == 0 || s.rfind("exit", 0) == 0 || s.rfind("hit", 0) == 0)
        out.push_back(s);
    return out;
  }
  // Counts 60 frames to the second and rounds to the nearest, so 0.2 s is 12 frames even if the
  // float product falls just short.
  void seconds(float s) { frames(static_cast<int>(std::lround(s * 60.0f))); }
};

TEST_F(PhysicsTest, ABodyFallsAndComesToRestOnTheGround) {
  ground();
  engine::Object& crate = box("Crate", {0, 5, 0}, glm::vec3(1.0f), 10.0f);
  seconds(0.5f);
  EXPECT_LT(crate.position().y, 4.0f);
  seconds(3.0f);
  // Half the crate's edge above the ground's top at 0.
  EXPECT_NEAR(crate.position().y, 0.5f, 0.05f);
  EXPECT_NEAR(glm::length(crate.get_component<engine::RigidBody>()->velocity()), 0.0f, 0.05f);
}

TEST_F(PhysicsTest, NothingMovesAtTimeScaleZero) {
  ground();
  engine::Object& crate = box("Crate", {0, 5, 0}, glm::vec3(1.0f), 10.0f);
  rt().time().time_scale = 0.0f;
  seconds(2.0f);
  EXPECT_FLOAT_EQ(crate.position().y, 5.0f);
  // Time scale zero means no step at all, not steps of no length.
  EXPECT_EQ(engine::physics().steps(), 0u);
  rt().time().time_scale = 1.0f;
  seconds(0.5f);
  EXPECT_LT(crate.position().y, 4.5f);
}

TEST_F(PhysicsTest, KinematicBodyStaysPutUnderGravityAndContacts) {
  ground();
  engine::Object& platform = box("Platform", {0, 2, 0}, {2, 0.5f, 2}, 50.0f);
  platform.get_component<engine::RigidBody>()->set_kinematic(true);
  // Ten times the platform's mass and a little off its centre, so a platform that could give way
  // would sink or tip.
  engine::Object& crate = box("Crate", {0.3f, 4, 0}, glm::vec3(1.0f), 500.0f);
  seconds(3.0f);
  // The crate landed on the platform and rests there; the platform did not give way.
  EXPECT_NEAR(platform.position().y, 2.0f, 1e-4f);
  EXPECT_NEAR(platform.position().x, 0.0f, 1e-4f);
  // The platform's top is at 2 + 0.25 = 2.25, and the crate's centre is half an edge above that.
  EXPECT_NEAR(crate.position().y, 2.25f + 0.5f, 0.05f);

  // Dynamic again, it falls to the ground with the crate on it.
  platform.get_component<engine::RigidBody>()->set_kinematic(false);
  seconds(3.0f);
  // Lies on the ground at half its thickness of 0.5.
  EXPECT_NEAR(platform.position().y, 0.25f, 0.05f);
}

TEST_F(PhysicsTest, AKinematicBodyMovedByCodeShovesWhatIsInItsWay) {
  ground();
  engine::Object& pusher = box("Pusher", {-3, 0.5f, 0}, glm::vec3(1.0f), 10.0f);
  pusher.get_component<engine::RigidBody>()->set_kinematic(true);
  engine::Object& crate = box("Crate", {0, 0.5f, 0}, glm::vec3(1.0f), 10.0f);
  seconds(0.5f);
  // 60 moves of 0.05 carry the pusher 3 units, from x = -3 to 0, in steps small enough to meet the
  // crate on the way.
  for (int k = 0; k < 60; ++k) {
    pusher.translate({0.05f, 0, 0}, false);
    frames(1);
  }
  EXPECT_NEAR(pusher.position().x, 0.0f, 1e-4f);
  // With half an edge each, the centres must end at least 1 apart. The bound of 0.95 allows for
  // slight overlap.
  EXPECT_GT(crate.position().x, 0.95f);  // shoved along, not passed through
}

// One ray length case; the name becomes the last part of the test's name.
struct RayCase {
  const char* name;
  float depth;  // how far below the ray's start the box's top is
  bool hit;
};

// Joins the physics fixture with the parameter, so each case runs in a world of its own.
class RayLength : public PhysicsTest, public ::testing::WithParamInterface<RayCase> {};

TEST_P(RayLength, ARayOfThreeUnitsSeesWhatIsWithinThreeUnits) {
  const RayCase& c = GetParam();
  // The centre lies half an edge below the wanted top, so the ray meets the box at exactly
  // c.depth.
  box("Spot", {0, -c.depth - 0.5f, 0}, glm::vec3(1.0f), 0.0f, "ParkPoint");
  auto hit = engine::raycast({0, 0, 0}, {0, -1, 0}, 3.0f);
  ASSERT_EQ(hit.has_value(), c.hit);
  // A miss leaves no hit to read below.
  if (!c.hit) return;
  EXPECT_EQ(hit->tag, "ParkPoint");
  EXPECT_EQ(hit->object->name(), "Spot");
  EXPECT_EQ(hit->collider, hit->object->get_component<engine::Collider>());
  EXPECT_NEAR(hit->distance, c.depth, 0.01f);
  EXPECT_NEAR(hit->point.y, -c.depth, 0.01f);
  EXPECT_NEAR(hit->normal.y, 1.0f, 0.01f);
}

// The ray is 3 units long: 2.5 and 0.2 are within reach, 3.5 is not. The lambda names each case by
// its own text instead of a number.
INSTANTIATE_TEST_SUITE_P(Physics, RayLength,
                         ::testing::Values(RayCase{"Below", 2.5f, true},
                                           RayCase{"TooFar", 3.5f, false},
                                           RayCase{"Close", 0.2f, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, RaysSeeTriggersButNotWhatTakesNoPart) {
  box("Floor", {0, -3, 0}, {4, 1, 4}, 0.0f, "Floor");
  engine::Object& volume = box("Volume", {0, -1, 0}, glm::vec3(1.0f), 0.0f, "Zone", true);
  // Reports the nearest thing below the origin. The volume's top is at -0.5 and the floor's at
  // -2.5, so the volume hides the floor for as long as it takes part.
  auto tag_below = [] {
    auto hit = engine::raycast({0, 0, 0}, {0, -1, 0}, 10.0f);
    return hit ? hit->tag : std::string("nothing");
  };
  EXPECT_EQ(tag_below(), "Zone");
  // The false in the filter leaves triggers out, so the ray goes through the volume to the floor.
  EXPECT_EQ(engine::raycast({0, 0, 0}, {0, -1, 0}, 10.0f, engine::RayFilter{false, nullptr})->tag,
            "Floor");
  volume.get_component<engine::Collider>()->set_enabled(false);
  EXPECT_EQ(tag_below(), "Floor");  // at once, without a step in between
  volume.get_component<engine::Collider>()->set_enabled(true);
  EXPECT_EQ(tag_below(), "Zone");
  // Deactivating the object takes its collider out just as disabling the collider did.
  volume.set_active(false);
  EXPECT_EQ(tag_below(), "Floor");
  rt().scenes().find("/Floor")->set_active(false);
  EXPECT_EQ(tag_below(), "nothing");
}

TEST_F(PhysicsTest, ARayDoesNotHitTheColliderItStartsInside) {
  box("Outer", {0, 0, 0}, {2, 2, 2}, 0.0f, "Outer");
  box("Below", {0, -3, 0}, glm::vec3(1.0f), 0.0f, "Below");
  // Starts at the centre of Outer, whose faces are 1 unit away; the ray leaves through one of them
  // without reporting it.
  auto hit = engine::raycast({0, 0, 0}, {0, -1, 0}, 5.0f);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->tag, "Below");
  // From outside the same box is hit.
  hit = engine::raycast({0, 3, 0}, {0, -1, 0}, 5.0f);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->tag, "Outer");
  // From height 3 down to the top face at 1.
  EXPECT_NEAR(hit->distance, 2.0f, 0.01f);
}

TEST_F(PhysicsTest, ARayMeetsAStaticTriangleMeshFromItsFrontOnly) {
  engine::Object* plane = rt().scenes().create_object("Deck");
  plane->set_tag("Deck");
  auto* c = plane->add_component<engine::Collider>();
  c->shape_name = "mesh";
  c->mesh = "plane";
  c->convex = false;
  c->size = {10, 1, 10};
  // Comes after the last of the shape fields, which were set on a collider already added, so that
  // the rays meet the mesh.
  c->changed();
  auto from_above = engine::raycast({1, 2, 1}, {0, -1, 0}, 5.0f);
  ASSERT_TRUE(from_above);
  EXPECT_EQ(from_above->tag, "Deck");
  EXPECT_NEAR(from_above->distance, 2.0f, 0.01f);
  // Seen from below, the triangles show their backs and the ray passes.
  EXPECT_FALSE(engine::raycast({1, -2, 1}, {0, 1, 0}, 5.0f));
}

TEST_F(PhysicsTest, DegenerateRaysHitNothing) {
  // Lies right under the origin with its top at -0.5, so a ray of proper length would hit it.
  box("Block", {0, -1, 0});
  EXPECT_FALSE(engine::raycast({0, 0, 0}, {0, 0, 0}, 5.0f));
  EXPECT_FALSE(engine::raycast({0, 0, 0}, {0, -1, 0}, 0.0f));
  EXPECT_FALSE(engine::raycast({0, 0, 0}, {0, -1, 0}, -2.0f));
  // NaN compares false with everything, so a plain test for a length of zero or less would let it
  // through.
  EXPECT_FALSE(engine::raycast({0, 0, 0}, {0, -1, 0}, NAN));
}

TEST_F(PhysicsTest, TriggerEnterAndExitFireOnceEachForABodyFallingThrough) {
  // Spans heights 4.5 to 5.5. The crate starts above it and there is no ground, so it falls in at
  // the top and out at the bottom.
  engine::Object& gate = box("Gate", {0, 5, 0}, {4, 1, 4}, 0.0f, "Gate", true);
  listen(gate, "gate");
  engine::Object& crate = box("Crate", {0, 9, 0}, glm::vec3(1.0f), 5.0f);
  listen(crate, "crate");
  seconds(3.0f);
  EXPECT_LT(crate.position().y, 0.0f);
  // Both sides hear it, each with the other collider.
  EXPECT_EQ(heard("gate"), (Steps{"enter Crate", "exit Crate"}));
  EXPECT_EQ(heard("crate"), (Steps{"enter Gate", "exit Gate"}));
}

TEST_F(PhysicsTest, ACollisionFiresOncePerContactBegin) {
  ground();
  engine::Object& cone = box("Cone", {0, 0.5f, 0}, glm::vec3(1.0f), 0.0f, "Hurdles");
  listen(cone, "cone");
  // The body's collider sits on a child: the child and the body's object both hear the hit.
  engine::Object* car = rt().scenes().create_object("Car");
  car->set_position({0, 2.5f, 0});
  // The body is on the car but the only collider is on its child, so the contact has to be passed
  // up to the car as well.
  car->add_component<engine::RigidBody>()->mass = 100.0f;
  listen(*car, "car");
  engine::Object* shell = rt().scenes().create_object("Shell", car);
  shell->add_component<engine::Collider>()->size = {0.8f, 0.8f, 0.8f};
  listen(*shell, "shell");
  seconds(2.0f);  // lands on the cone and stays on it
  // The cone is told the object that holds the collider, Shell, not the body's object. Two seconds
  // of lying there add no further hits.
  EXPECT_EQ(heard("cone"), (Steps{"hit Shell"}));
  EXPECT_EQ(heard("shell"), (Steps{"hit Cone"}));
  EXPECT_EQ(heard("car"), (Steps{"hit Cone"}));

  // Lifted off and dropped again: a second begin.
  engine::physics_place(*car, {0, 3, 0});
  seconds(2.0f);
  // Lifting the car ended the first contact, so landing again counts as a new one.
  EXPECT_EQ(heard("cone"), (Steps{"hit Shell", "hit Shell"}));
  EXPECT_EQ(heard("car"), (Steps{"hit Cone", "hit Cone"}));
}

TEST_F(PhysicsTest, StaticCollidersNeverCollideWithEachOther) {
  engine::Object& a = box("A", {0, 0, 0}, glm::vec3(1.0f));
  // Overlaps A by half a unit and is a trigger, yet neither object has a body, so no event comes.
  engine::Object& b = box("B", {0.5f, 0, 0}, glm::vec3(1.0f), 0.0f, "Untagged", true);
  listen(a, "a");
  listen(b, "b");
  seconds(0.5f);
  EXPECT_TRUE(heard("a").empty());
  EXPECT_TRUE(heard("b").empty());
}

TEST_F(PhysicsTest, AColliderSwitchedOffLeavesSilentlyAndEntersAgainWhenBack) {
  engine::Object& zone = box("Zone", {0, 0.5f, 0}, {4, 1, 4}, 0.0f, "Zone", true);
  listen(zone, "zone");
  ground();
  // Starts inside the zone, which spans heights 0 to 1, so the entry comes with the first steps
  // and not from a movement.
  engine::Object& crate = box("Crate", {0, 0.5f, 0}, glm::vec3(1.0f), 5.0f);
  seconds(0.5f);
  EXPECT_EQ(heard("zone"), (Steps{"enter Crate"}));
  crate.get_component<engine::Collider>()->set_enabled(false);
  crate.get_component<engine::RigidBody>()->set_kinematic(
      true);  // no collider: keep it from falling
  seconds(0.5f);
  // Switching the collider off gives no exit, so a listener that counts entries against exits
  // would be one out here.
  EXPECT_EQ(heard("zone"), (Steps{"enter Crate"}));
  crate.get_component<engine::Collider>()->set_enabled(true);
  seconds(0.5f);
  // Coming back counts as a new entry although the crate has not moved away.
  EXPECT_EQ(heard("zone"), (Steps{"enter Crate", "enter Crate"}));
}

TEST_F(PhysicsTest, ABodyHeldKinematicInsideATriggerStaysInside) {
  // A vehicle held still for a moment in a trigger (the transporter's ramp) neither leaves nor
  // enters again.
  ground();
  engine::Object& zone = box("Zone", {0, 1, 0}, {6, 2, 6}, 0.0f, "Zone", true);
  listen(zone, "zone");
  engine::Object& crate = box("Crate", {0, 0.5f, 0}, glm::vec3(1.0f), 5.0f);
  seconds(0.5f);
  auto* rb = crate.get_component<engine::RigidBody>();
  // The switch to kinematic and back must keep the overlap already found. If it were dropped, the
  // zone would hear an exit and a second entry.
  rb->set_kinematic(true);
  seconds(1.0f);
  rb->set_kinematic(false);
  seconds(1.0f);
  EXPECT_EQ(heard("zone"), (Steps{"enter Crate"}));
}

TEST_F(PhysicsTest, ABodyWithoutItsColliderFallsThroughAndADisabledGroundHoldsNothing) {
  engine::Object& floor = ground();
  floor.get_component<engine::Collider>()->set_enabled(false);
  engine::Object& crate = box("Crate", {0, 1, 0}, glm::vec3(1.0f), 5.0f);
  seconds(1.0f);
  // Well below the ground's top at 0, so nothing stopped the crate.
  EXPECT_LT(crate.position().y, -1.0f);
  floor.get_component<engine::Collider>()->set_enabled(true);
  // Lifts the crate above the ground again, now that the ground's collider is back.
  engine::physics_place(crate, {0, 2, 0});
  seconds(2.0f);
  EXPECT_NEAR(crate.position().y, 0.5f, 0.05f);
}

TEST_F(PhysicsTest, ObjectsMovedByCodeAreFollowed) {
  ground();
  engine::Object& crate = box("Crate", {0, 0.5f, 0}, glm::vec3(1.0f), 5.0f);
  engine::Object& wall = box("Wall", {5, 1, 0}, {1, 2, 1}, 0.0f, "Wall");
  seconds(0.5f);
  // A body put elsewhere by code stays there (and is not pulled back by the old pose).
  crate.set_position({-4, 0.5f, 2});
  seconds(0.5f);
  // If the world kept its old pose, it would write x = 0 back over the new position.
  EXPECT_NEAR(crate.position().x, -4.0f, 0.01f);
  EXPECT_NEAR(crate.position().z, 2.0f, 0.01f);
  // A static collider moved by code is found where it now is.
  wall.set_position({0, 1, 8});
  // The wall's near face is half a unit before its centre: 8 - 0.5 = 7.5.
  auto hit = engine::raycast({0, 1, 0}, {0, 0, 1}, 10.0f);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->tag, "Wall");
  EXPECT_NEAR(hit->distance, 7.5f, 0.01f);
  // Nothing may be left at the wall's old place, x = 5.
  EXPECT_FALSE(engine::raycast({0, 1, 0}, {1, 0, 0}, 10.0f));
}

TEST_F(PhysicsTest, PlaceMovesTheBodyTurnsItAndStopsIt) {
  ground();
  engine::Object& crate = box("Crate", {0, 0.5f, 0}, glm::vec3(1.0f), 5.0f);
  auto* rb = crate.get_component<engine::RigidBody>();
  rb->set_velocity({10, 0, 0});
  frames(3);
  // Makes sure the crate is really moving, or the zero after placing it would prove nothing.
  ASSERT_GT(glm::length(rb->velocity()), 5.0f);
  engine::physics_place(crate, {20, 0.5f, 5}, 90.0f);
  // Exactly zero and read before another step: placing clears the velocity itself instead of
  // letting friction do it.
  EXPECT_EQ(glm::length(rb->velocity()), 0.0f);
  seconds(0.5f);
  EXPECT_NEAR(crate.position().x, 20.0f, 0.05f);
  EXPECT_NEAR(crate.position().z, 5.0f, 0.05f);
  // The yaw of 90 degrees turns forward from +z to +x.
  EXPECT_NEAR(crate.forward().x, 1.0f, 0.01f);
}

TEST_F(PhysicsTest, ADeactivatedBodyComesBackWhereItsObjectIsAndAtRest) {
  ground();
  engine::Object& crate = box("Crate", {0, 0.5f, 0}, glm::vec3(1.0f), 5.0f);
  crate.get_component<engine::RigidBody>()->set_velocity({6, 0, 0});
  frames(2);
  crate.set_active(false);
  // Moved while it has no body in the world, so the new place has to be read from the object on
  // its return.
  crate.set_position({-10, 0.5f, 0});
  seconds(0.5f);
  // An inactive body is taken out of the world, not just put to sleep.
  EXPECT_EQ(engine::physics().body_count(), 0u);
  crate.set_active(true);
  seconds(0.5f);
  EXPECT_EQ(engine::physics().body_count(), 1u);
  // The velocity of 6 from before must be gone; kept, it would have carried the crate off this
  // spot.
  EXPECT_NEAR(crate.position().x, -10.0f, 0.05f);
}

TEST_F(PhysicsTest, AFreshStartEmptiesTheWorld) {
  ground();
  box("Crate", {0, 3, 0}, glm::vec3(1.0f), 5.0f);
  seconds(0.2f);
  // The ground has a collider but no RigidBody, so only the crate counts as a body.
  EXPECT_EQ(engine::physics().body_count(), 1u);
  rt().reset();
  EXPECT_EQ(engine::physics().body_count(), 0u);
  EXPECT_EQ(engine::physics().collider_count(), 0u);
  // The ray runs through where the ground was; a collider left in the world would answer it.
  EXPECT_FALSE(engine::raycast({0, 5, 0}, {0, -1, 0}, 10.0f));
}

// Scene files with a bad collider are refused with the file, the object and the field.
TEST_F(PhysicsTest, UnknownShapesAndMeshesAreRefusedByName) {
  namespace fs = std::filesystem;
  // A small data folder of its own: a build list with two scenes, one with an unknown shape and
  // one with a known shape but an unknown mesh.
  fs::path root = fs::temp_directory_path() / "loadspot-physics-bad-scene";
  fs::create_directories(root / "scenes");
  std::ofstream(root / "scenes" / "build.json") << R"({"scenes": ["Shape", "Mesh"]})";
  std::ofstream(root / "scenes" / "Shape.json")
      << R"({"objects": [{"name": "Rock", "components": [{"type": "Collider", "shape": "cone"}]}]})";
  std::ofstream(root / "scenes" / "Mesh.json")
      << R"({"objects": [{"name": "Ramp", "components": [{"type": "Collider", "shape": "mesh", "mesh": "ramp"}]}]})";
  // The root has to be set first, as the build list is read from it.
  rt().scenes().set_data_root(root);
  rt().scenes().load_build_list();
  for (const auto& [scene, object, word] :
       {std::tuple{"Shape", "/Rock", "\"cone\""}, {"Mesh", "/Ramp", "\"ramp\""}}) {
    // ADD_FAILURE is reached only if the load does not throw. It does not end the test, so the
    // second scene is still tried and the folder still removed.
    try {
      rt().scenes().load_now(scene);
      ADD_FAILURE() << scene << " was loaded";
    } catch (const engine::SceneError& e) {
      std::string what = e.what();
      // The message must name the object's path, the refused word in its quotes and the scene's
      // file.
      EXPECT_NE(what.find(object), std::string::npos) << what;
      EXPECT_NE(what.find(word), std::string::npos) << what;
      EXPECT_NE(what.find(std::string(scene) + ".json"), std::string::npos) << what;
    }
  }
  fs::remove_all(root);
}

}  // namespace
