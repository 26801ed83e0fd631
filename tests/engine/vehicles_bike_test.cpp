// The motorbike kit: the arcade bike, its rider and fall hook, the bike camera, the police
// flasher, and the parking bike on the package.

#include <gtest/gtest.h>

#include <cmath>

#include "platform/engine/physics/physics.h"
#include "platform/vehicles/vehicles.h"
#include "tests/engine/fixture.h"

namespace {

using vehicles::BikeDriver;
using vehicles::DriveInput;

class BikeTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    use_game_data_with_ground();
    controls_ = rt().scenes().create_object("BikeController");
    controls_->add_component<vehicles::DrivingControls>()->bikes = true;
    camera_ = rt().scenes().create_object("BikeCamera")->add_component<vehicles::BikeCamera>();
    hook_ = rt().scenes().create_object("Level")->add_component<probe::Probe>();
    hook_->label = "level";
  }
  void TearDown() override {
    engine::input().clear();
    EngineTest::TearDown();
  }
  // A transport bike at `at`, followed by the bike camera, its rider's fall hooked to the probe.
  BikeDriver& bike(const std::string& prefab = "street_bike", glm::vec3 at = {0, 0, 0},
                   float yaw = 0.0f) {
    engine::Object* o = rt().scenes().instantiate("vehicles/" + prefab);
    engine::physics_place(*o, at, yaw);
    auto* rider = o->get_component_in_children<vehicles::RiderAnimation>(true);
    rider->on_fall.push_back(engine::ButtonBinding{engine::Handle<engine::Component>(hook_), "Ping",
                                                   engine::Value::none()});
    camera_->set_target(o);
    return *o->get_component<BikeDriver>();
  }
  void hold(BikeDriver& b, float throttle, float steer = 0.0f) {
    DriveInput in;
    in.throttle = throttle;
    in.steer = steer;
    vehicles::hold_input(b.object(), in);
  }
  engine::Object& wall(float z) {
    engine::Object* w = rt().scenes().create_object("Wall");
    w->set_tag("Hurdles");
    w->set_position({0, 1.5f, z});
    w->add_component<engine::Collider>()->size = {12, 3, 1};
    return *w;
  }
  int falls() const {
    int n = 0;
    for (const auto& s : probe::steps_of("level")) n += s == "ping";
    return n;
  }
  void seconds(float s) { frames(static_cast<int>(std::lround(s * 60.0f))); }
  // Frames until the bike crashes (or `limit` seconds pass); the game time of the crash.
  double run_until_crash(BikeDriver& b, float limit) {
    for (int k = 0; k < limit * 60 && !b.crashed(); ++k) frames(1);
    return rt().time().game_time;
  }

  engine::Object* controls_ = nullptr;
  vehicles::BikeCamera* camera_ = nullptr;
  probe::Probe* hook_ = nullptr;
};

TEST_F(BikeTest, AHardCrashThrowsTheRiderAndTheFallHookRunsOnceThreeSecondsLater) {
  BikeDriver& b = bike();
  wall(25.0f);
  seconds(0.5f);
  hold(b, 1.0f);
  double crashed_at = run_until_crash(b, 6.0f);
  ASSERT_TRUE(b.crashed());
  auto* rider = b.rider.get();
  ASSERT_NE(rider, nullptr);
  EXPECT_TRUE(rider->fallen());
  while (rt().time().game_time < crashed_at + 2.9) frames(1);
  EXPECT_EQ(falls(), 0);
  while (rt().time().game_time < crashed_at + 3.05) frames(1);
  EXPECT_EQ(falls(), 1);
  seconds(5.0f);  // the bike lies against the wall: no second fall
  EXPECT_EQ(falls(), 1);
  EXPECT_EQ(b.current_input().throttle, 0.0f);  // a crashed bike takes no input
}

TEST_F(BikeTest, TheFallWaitsForGameTime) {
  BikeDriver& b = bike();
  b.rider->throw_off();
  seconds(1.0f);
  rt().time().time_scale = 0.0f;
  seconds(5.0f);
  EXPECT_EQ(falls(), 0);
  rt().time().time_scale = 1.0f;
  seconds(2.1f);
  EXPECT_EQ(falls(), 1);
  b.rider->throw_off();  // still down: the same fall
  seconds(4.0f);
  EXPECT_EQ(falls(), 1);
}

TEST_F(BikeTest, EachFallCallsTheHookOnce) {
  BikeDriver& b = bike();
  wall(25.0f);
  hold(b, 1.0f);
  run_until_crash(b, 6.0f);
  ASSERT_TRUE(b.crashed());
  seconds(3.5f);
  ASSERT_EQ(falls(), 1);
  // Back on the bike, away from the wall, and into it again.
  engine::physics_place(b.object(), {0, 0, 0}, 0.0f);
  b.stand_up();
  EXPECT_FALSE(b.crashed());
  EXPECT_FALSE(b.rider->fallen());
  seconds(1.0f);
  run_until_crash(b, 6.0f);
  ASSERT_TRUE(b.crashed());
  seconds(3.5f);
  EXPECT_EQ(falls(), 2);
}

TEST_F(BikeTest, AGentleBumpDoesNotThrowTheRider) {
  BikeDriver& b = bike();
  wall(3.0f);
  hold(b, 0.25f);
  seconds(4.0f);
  EXPECT_LT(b.object().position().z, 2.6f);  // it reached the wall and stopped there
  EXPECT_FALSE(b.crashed());
  EXPECT_FALSE(b.rider->fallen());
}

TEST_F(BikeTest, TiltingPastTheLimitThrowsTheRider) {
  BikeDriver& b = bike();
  engine::physics_place(b.object(), {0, 1.0f, 0}, engine::Object::euler_degrees({0, 0, 70}));
  seconds(0.2f);
  EXPECT_TRUE(b.crashed());
  EXPECT_TRUE(b.rider->fallen());
}

TEST_F(BikeTest, LeansIntoTurnsAndStaysUprightUnderControl) {
  BikeDriver& b = bike();
  hold(b, 0.7f, 0.0f);
  seconds(1.5f);
  hold(b, 0.7f, 1.0f);
  // The bar turns in over half a second or so at this speed.
  seconds(1.5f);
  EXPECT_GT(std::atan2(b.object().forward().x, b.object().forward().z), 0.5f);  // turned right
  seconds(1.5f);
  EXPECT_GT(b.speed(), 4.0f);
  EXPECT_GT(b.object().up().y, 0.97f);  // the bike itself is kept upright
  EXPECT_GT(b.lean_degrees(), 8.0f);    // the model leans into the right-hand turn
  EXPECT_LE(b.lean_degrees(), b.max_lean_degrees + 1e-3f);
  EXPECT_GT(glm::dot(b.lean->up(), b.object().right()), 0.1f);
  EXPECT_FALSE(b.crashed());
}

// A full-lock press at top speed: the bar turns in gradually, the turn pulls no harder sideways
// than the tyres hold at grip_lean_degrees of lean, and the rider stays on while the bike turns.
TEST_F(BikeTest, AFullLockPressAtTopSpeedLeansAndTurnsWithoutThrowingTheRider) {
  BikeDriver& b = bike();
  hold(b, 1.0f, 0.0f);
  seconds(4.0f);
  const float top = b.speed();
  ASSERT_GT(top, 0.8f * b.max_speed);
  hold(b, 1.0f, 1.0f);
  seconds(0.1f);
  EXPECT_LT(b.steer_now(), 0.25f) << "at speed the bar does not snap to full lock";
  const float held = 9.81f * std::tan(b.grip_lean_degrees * 3.14159265f / 180.0f);
  float most = 0.0f;
  for (int k = 0; k < 120; ++k) {
    frames(1);
    auto* rb = b.object().get_component<engine::RigidBody>();
    most = std::max(most, std::abs(b.speed() * rb->angular_velocity().y));
  }
  EXPECT_LE(most, held * 1.05f) << "the turn asks more of the tyres than they hold";
  EXPECT_FALSE(b.crashed());
  EXPECT_FALSE(b.rider->fallen());
  EXPECT_GT(b.lean_degrees(), 20.0f);
  EXPECT_GT(std::atan2(b.object().forward().x, b.object().forward().z), 0.4f);  // turned right
}

// The fork and the front wheel turn with the steering, to the side steered, and back to straight
// when the bar is let go; the rear wheel never steers.
TEST_F(BikeTest, TheForkAndFrontWheelSteerWithTheBar) {
  BikeDriver& b = bike();
  ASSERT_TRUE(b.fork.get());
  engine::Object* front = b.wheels.at(0).get();
  engine::Object* rear = b.wheels.at(1).get();
  hold(b, 0.3f, 0.0f);
  seconds(0.5f);
  auto heading = [&](engine::Object* o) {  // of its forward axis, about the bike's up axis
    const glm::vec3 f = o->forward();
    return std::atan2(glm::dot(f, b.object().right()), glm::dot(f, b.object().forward()));
  };
  EXPECT_NEAR(heading(b.fork.get()), 0.0f, 0.02f);
  hold(b, 0.3f, -1.0f);
  seconds(0.5f);
  EXPECT_LT(b.fork_angle(), -5.0f);
  EXPECT_LT(heading(b.fork.get()), -0.08f);  // the front turned left
  // The wheel spins about its axle, so its own forward axis turns over; its axle shows the steer.
  EXPECT_GT(std::abs(glm::dot(front->right(), b.object().forward())), 0.08f);
  EXPECT_LT(std::abs(glm::dot(rear->right(), b.object().forward())), 0.01f);
  hold(b, 0.3f, 1.0f);
  seconds(0.5f);
  EXPECT_GT(heading(b.fork.get()), 0.08f);
  hold(b, 0.3f, 0.0f);
  seconds(1.0f);
  EXPECT_NEAR(b.fork_angle(), 0.0f, 0.5f);
}

TEST_F(BikeTest, NoInputReachesABikeWhoseControlsAreOff) {
  BikeDriver& b = bike();
  controls_->set_active(false);
  hold(b, 1.0f);
  seconds(2.0f);
  EXPECT_FALSE(b.takes_input());
  EXPECT_LT(glm::length(b.object().position()), 0.1f);
  controls_->set_active(true);
  seconds(1.0f);
  EXPECT_GT(b.object().position().z, 1.0f);
}

TEST_F(BikeTest, PlayerInputGoesToTheBikeTheCameraIsBoundTo) {
  BikeDriver& first = bike("street_bike", {-5, 0, 0});
  BikeDriver& second = bike("police_bike", {5, 0, 0});  // the camera's target now
  EXPECT_EQ(camera_->bound_driver(), &second);
  EXPECT_EQ(camera_->bound_rider(), second.rider.get());
  EXPECT_EQ(camera_->bound_body(), second.object().get_component<engine::RigidBody>());
  engine::input().set_key("up", true);
  seconds(2.0f);
  EXPECT_GT(second.speed(), 3.0f);
  EXPECT_NEAR(first.speed(), 0.0f, 0.05f);
  // Set back with a rebind, as the hand-over does.
  camera_->target_object = &first.object();
  camera_->rebind();
  EXPECT_EQ(camera_->bound_driver(), &first);
  seconds(2.0f);
  EXPECT_GT(first.speed(), 3.0f);
}

TEST_F(BikeTest, TheBikeCameraFollowsBehindAndAbove) {
  BikeDriver& b = bike("street_bike", {0, 0, 0}, 90.0f);
  hold(b, 0.8f);
  seconds(3.0f);
  engine::Object& cam = camera_->object();
  glm::vec3 to_cam = cam.position() - b.object().position();
  EXPECT_LT(glm::dot(to_cam, b.object().forward()), -2.5f);
  EXPECT_GT(to_cam.y, 1.5f);
  EXPECT_EQ(camera_->target(), &b.object());
}

TEST_F(BikeTest, PoliceLightsFlashInTurnUntilTheFlasherIsDisabled) {
  engine::Object* o = rt().scenes().instantiate("vehicles/police_bike");
  o->child(0)->set_active(true);  // the current vehicle's group, with the siren
  auto* lights = o->get_component_in_children<vehicles::PoliceLights>(true);
  ASSERT_NE(lights, nullptr);
  ASSERT_TRUE(lights->red_light && lights->blue_light && lights->siren);
  std::set<std::pair<bool, bool>> seen;
  for (int k = 0; k < 60; ++k) {
    frames(1);
    seen.insert({lights->red_light->active_self(), lights->blue_light->active_self()});
  }
  EXPECT_EQ(seen, (std::set<std::pair<bool, bool>>{{true, false}, {false, true}}));
  EXPECT_TRUE(lights->siren->is_playing());
  // Hidden by a pause and shown again, the siren sounds again.
  o->child(0)->child(3)->set_active(false);
  frames(2);
  EXPECT_FALSE(lights->siren->is_playing());
  o->child(0)->child(3)->set_active(true);
  frames(2);
  EXPECT_TRUE(lights->siren->is_playing());
  lights->disable_flasher();
  frames(30);
  EXPECT_FALSE(lights->red_light->active_self());
  EXPECT_FALSE(lights->blue_light->active_self());
  EXPECT_FALSE(lights->siren->is_playing());
}

// The parking bike is driven by the package: a CarDriver held upright, with a rider who falls.
class ParkingBikeTest : public BikeTest {};

TEST_F(ParkingBikeTest, DrivesUprightOnThePackageUnderEitherPreset) {
  for (auto preset : {vehicles::Handling::simulator, vehicles::Handling::fun}) {
    vehicles::VehicleSettings::set_handling(preset);
    engine::Object* o = rt().scenes().instantiate("vehicles/parking_bike");
    float x = preset == vehicles::Handling::fun ? 20.0f : -20.0f;
    engine::physics_place(*o, {x, 0, 0});
    auto* car = o->get_component<vehicles::CarDriver>();
    car->player_control = true;
    rt().scenes().create_object("CarController")->add_component<vehicles::DrivingControls>();
    DriveInput in;
    in.throttle = 0.8f;
    in.steer = 0.5f;
    vehicles::hold_input(*o, in);
    seconds(2.0f);
    EXPECT_GT(std::atan2(o->forward().x, o->forward().z), 0.3f);  // turned right
    seconds(2.0f);
    EXPECT_GT(car->speed(), 3.0f);
    EXPECT_GT(o->up().y, 0.95f);
    EXPECT_FALSE(car->thrown());
  }
}

TEST_F(ParkingBikeTest, AHardCrashThrowsItsRiderToo) {
  engine::Object* o = rt().scenes().instantiate("vehicles/parking_bike");
  auto* car = o->get_component<vehicles::CarDriver>();
  car->player_control = true;
  rt().scenes().create_object("CarController")->add_component<vehicles::DrivingControls>();
  auto* rider = o->get_component_in_children<vehicles::RiderAnimation>(true);
  rider->on_fall.push_back(engine::ButtonBinding{engine::Handle<engine::Component>(hook_), "Ping",
                                                 engine::Value::none()});
  wall(30.0f);
  DriveInput in;
  in.throttle = 1.0f;
  vehicles::hold_input(*o, in);
  for (int k = 0; k < 600 && !car->thrown(); ++k) frames(1);
  ASSERT_TRUE(car->thrown());
  EXPECT_TRUE(rider->fallen());
  seconds(3.1f);
  EXPECT_EQ(falls(), 1);
  car->upright_reset();  // the reset button puts the rider back on
  EXPECT_FALSE(rider->fallen());
  EXPECT_FALSE(car->thrown());
}

}  // namespace

// The bike camera stays on the near side of a wall between the bike and its place behind it.
TEST_F(BikeTest, TheCameraNeverEndsInsideAWallBehindTheBike) {
  BikeDriver& b = bike();
  wall(-2.5f);  // from z = -3 to -2; the camera's place is 5 m behind the bike, at z = -5
  seconds(1.0f);
  const glm::vec3 at = camera_->object().position();
  EXPECT_GT(at.z, -2.0f + 0.2f) << "the camera is in or behind the wall, at z = " << at.z;
  EXPECT_LT(glm::length(at - b.object().position()), 5.0f);
}

// The engine follows the throttle and the speed: at rest it idles low and quiet; flat out its
// pitch climbs with the speed, and it is louder.
TEST_F(BikeTest, TheEnginesPitchRisesWithSpeedAndItsVolumeWithTheThrottle) {
  BikeDriver& b = bike();
  b.object().find("Active")->set_active(true);  // as for the level's current bike
  engine::Object* engine_object = b.object().find("Active/Engine");
  ASSERT_NE(engine_object, nullptr);
  auto* sound = engine_object->get_component<engine::AudioSource>();
  ASSERT_NE(sound, nullptr);
  seconds(0.5f);
  const float idle_pitch = sound->pitch, idle_volume = sound->volume;
  hold(b, 1.0f);
  seconds(0.1f);
  EXPECT_GT(sound->volume, idle_volume) << "the throttle opens: louder";
  float last_speed = b.speed(), last_pitch = sound->pitch;
  for (int k = 0; k < 4; ++k) {
    seconds(0.4f);
    ASSERT_GT(b.speed(), last_speed + 0.5f);
    EXPECT_GT(sound->pitch, last_pitch) << "at " << b.speed() << " m/s";
    last_speed = b.speed();
    last_pitch = sound->pitch;
  }
  EXPECT_GT(sound->pitch, idle_pitch * 1.5f);
  // Throttle shut: the revs fall back as the bike slows.
  hold(b, 0.0f);
  seconds(0.1f);
  EXPECT_LT(sound->pitch, last_pitch);
}

TEST(EngineSound, PitchAndVolumeBetweenIdleAndFlatOut) {
  vehicles::EngineSound s;
  EXPECT_FLOAT_EQ(s.pitch_at(0, 0), s.idle_pitch);
  EXPECT_FLOAT_EQ(s.pitch_at(1, 1), s.top_pitch);
  EXPECT_FLOAT_EQ(s.volume_at(0, 0), s.idle_volume);
  EXPECT_FLOAT_EQ(s.volume_at(1, 1), s.full_volume);
  EXPECT_FLOAT_EQ(s.pitch_at(3, 2), s.top_pitch) << "held in range";
  EXPECT_LT(s.pitch_at(0.5f, 0), s.pitch_at(0.6f, 0));
  EXPECT_LT(s.pitch_at(0.5f, 0), s.pitch_at(0.5f, 1));
}
