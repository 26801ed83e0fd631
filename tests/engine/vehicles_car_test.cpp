// Cars on the vehicle package: driving, braking, steering, input routing, resets, presets.

#include <gtest/gtest.h>

#include <cmath>

#include "platform/engine/physics/physics.h"
#include "platform/vehicles/vehicles.h"
#include "tests/engine/fixture.h"

namespace {

using vehicles::CarDriver;
using vehicles::DriveInput;

// The game's own vehicle prefabs on a flat test ground.
class CarTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    use_game_data_with_ground();
    // The ControlsObjectOff case depends on this object: once it is inactive, a car's
    // takes_input() is expected to turn false.
    controls_ = rt().scenes().create_object("CarController");
    controls_->add_component<vehicles::DrivingControls>();
  }
  void TearDown() override {
    // Keys, stick and trigger set by a test live in engine::input(), outside this fixture; without
    // the clear, a key held in one test could still be down in the next.
    engine::input().clear();
    EngineTest::TearDown();
  }
  // A prefab car standing at `at`, handed to the player.
  CarDriver& car(const std::string& prefab = "sedan", glm::vec3 at = {0, 0, 0}, float yaw = 0.0f) {
    engine::Object* o = rt().scenes().instantiate("vehicles/" + prefab);
    engine::physics_place(*o, at, yaw);
    auto* c = o->get_component<CarDriver>();
    c->player_control = true;
    // Each call replaces the player vehicle, while player_control stays true on cars made earlier.
    // With two cars in a test, the one made last is the player's.
    vehicles::VehicleSettings::set_player_vehicle(c);
    return *c;
  }
  // Sets the whole input, so an argument left out goes to zero and a later call releases what an
  // earlier one held. The input stays in force over the following frames; one call is enough for a
  // run of several seconds.
  void hold(CarDriver& c, float throttle, float steer = 0.0f, float brake = 0.0f) {
    DriveInput in;
    in.throttle = throttle;
    in.steer = steer;
    in.brake = brake;
    vehicles::hold_input(c.object(), in);
  }
  // Time is counted at 60 frames a second, so 0.1 gives 6 frames. Rounding matters because a
  // product just under a whole number would lose a frame in a plain cast.
  void seconds(float s) { frames(static_cast<int>(std::lround(s * 60.0f))); }
  // Zero faces +z and positive angles turn towards +x: a forward of (0.5, 0, 0.866) gives 30. The
  // result wraps at 180 degrees, so a test comparing signs must keep its turn below half a circle.
  static float heading_degrees(const engine::Object& o) {
    glm::vec3 f = o.forward();
    return std::atan2(f.x, f.z) * 57.2957795f;
  }
  engine::Object* controls_ = nullptr;
};

TEST_F(CarTest, AccelaratesForwardsThenBrakesToRestAndStays) {
  CarDriver& c = car();
  seconds(1.0f);
  EXPECT_EQ(c.wheels_on_ground(), 4);
  EXPECT_NEAR(c.object().position().y, 0.0f, 0.08f);  // the wheels stand where the prefab put them
  hold(c, 1.0f);
  seconds(3.0f);
  EXPECT_GT(c.speed(), 6.0f);
  EXPECT_GT(c.object().position().z, 8.0f);
  EXPECT_NEAR(c.object().position().x, 0.0f, 0.3f);
  EXPECT_EQ(c.gear(), 1);
  hold(c, 0.0f, 0.0f, 1.0f);
  seconds(3.0f);
  EXPECT_NEAR(c.speed(), 0.0f, 0.05f);
  EXPECT_EQ(c.gear(), 0);
  // A speed of 0.05 passes the check above, yet would carry the car 0.1 in two seconds. The
  // position check allows only 0.02, so it also catches a slow creep.
  float z = c.object().position().z;
  seconds(2.0f);
  EXPECT_NEAR(c.object().position().z, z, 0.02f);
}

TEST_F(CarTest, ThrottleBackBrakesThenReversesUpToReverseSpeed) {
  CarDriver& c = car();
  hold(c, 1.0f);
  seconds(2.0f);
  // Negative throttle on a car rolling forwards acts as the brake first. Half a second later the
  // speed must still be positive, and only the longer run may end in gear -1.
  hold(c, -1.0f);
  seconds(0.5f);
  EXPECT_GT(c.speed(), 0.0f);  // still braking
  seconds(6.0f);
  EXPECT_LT(c.speed(), -2.0f);
  // reverse_speed is a positive figure while speed() is negative backwards, hence the negated
  // limit; the 0.5 is room for overshoot.
  EXPECT_GE(c.speed(), -c.reverse_speed - 0.5f);
  EXPECT_EQ(c.gear(), -1);
}

struct SteerCase {
  const char* name;
  float steer;
  float turn_sign;  // of the heading change: negative is to the left
};

class CarSteering : public CarTest, public ::testing::WithParamInterface<SteerCase> {};

TEST_P(CarSteering, TurnsToTheSideOfTheSteering) {
  CarDriver& c = car();
  hold(c, 0.6f, GetParam().steer);
  seconds(3.0f);
  // The car starts at heading 0, so its heading is also the angle turned. Multiplying by turn_sign
  // lets one check serve both sides: -40 on the left case becomes 40 and passes the limit of 20.
  float turned = heading_degrees(c.object());
  EXPECT_GT(turned * GetParam().turn_sign, 20.0f) << turned;
  EXPECT_GT(c.steer_degrees() * GetParam().turn_sign, 5.0f);
}

INSTANTIATE_TEST_SUITE_P(Vehicles, CarSteering,
                         ::testing::Values(SteerCase{"Left", -1.0f, -1.0f},
                                           SteerCase{"Right", 1.0f, 1.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

// One way of taking control from a car. Every cut receives both the car and the controls object
// and uses the one it needs; the lambdas capture nothing, so they convert to this plain function
// pointer.
struct CutCase {
  const char* name;
  void (*cut)(CarDriver&, engine::Object& controls);
};

class CarWithoutControl : public CarTest, public ::testing::WithParamInterface<CutCase> {};

TEST_P(CarWithoutControl, GetsNoInputAndComesToRest) {
  CarDriver& c = car();
  seconds(0.5f);
  hold(c, 1.0f);
  seconds(1.5f);
  // Coming to rest proves nothing for a car that never moved, so the test stops here if it has not
  // picked up speed.
  ASSERT_GT(c.speed(), 3.0f);
  // The full throttle from hold() is not released. The zero throttle expected below therefore
  // comes from the cut itself, and the car has to slow down although input is still being held for
  // it.
  GetParam().cut(c, *controls_);
  seconds(0.1f);
  EXPECT_FALSE(c.takes_input());
  EXPECT_EQ(c.current_input().throttle, 0.0f);
  seconds(4.0f);
  EXPECT_NEAR(c.speed(), 0.0f, 0.05f);
  // And from rest, held throttle moves it nowhere.
  float z = c.object().position().z;
  seconds(2.0f);
  EXPECT_NEAR(c.object().position().z, z, 0.02f);
}

INSTANTIATE_TEST_SUITE_P(
    Vehicles, CarWithoutControl,
    ::testing::Values(CutCase{"ControlsObjectOff",
                              [](CarDriver&, engine::Object& ctl) { ctl.set_active(false); }},
                      CutCase{"PlayerControlOff",
                              [](CarDriver& c, engine::Object&) { c.player_control = false; }},
                      CutCase{"ControllerDisabled",
                              [](CarDriver& c, engine::Object&) { c.set_enabled(false); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CarTest, PlayerInputGoesToThePlayerVehicleOnly) {
  CarDriver& other = car("sedan", {6, 0, 0});
  CarDriver& mine = car("sedan", {-6, 0, 0});  // handed over last: the player's
  seconds(0.5f);
  // A key names no car, unlike hold(), so this goes through the routing under test. Both cars have
  // player_control set; what sets them apart is which one is the player vehicle.
  engine::input().set_key("w", true);
  seconds(2.0f);
  EXPECT_GT(mine.speed(), 3.0f);
  EXPECT_NEAR(other.speed(), 0.0f, 0.05f);
  EXPECT_EQ(other.current_input().throttle, 0.0f);
}

struct DeviceCase {
  const char* name;
  void (*give)(engine::Input&, vehicles::DrivingControls&);
  float throttle, steer;
  bool handbrake;
};

class ControlsRead : public CarTest, public ::testing::WithParamInterface<DeviceCase> {};

TEST_P(ControlsRead, EachDeviceGivesItsInput) {
  auto* controls = controls_->get_component<vehicles::DrivingControls>();
  engine::Object* pad = rt().scenes().create_object("Pedal");
  auto* button = pad->add_component<engine::Button>();
  // The same button serves as throttle and left, which is why ButtonHeld expects throttle 1
  // together with steer -1, and HiddenButtonHeld expects both to be 0.
  controls->throttle_button = button;
  controls->left_button = button;
  GetParam().give(engine::input(), *controls);
  // Read directly, with no frame run since the device was set, so the result depends on the device
  // state alone and no car is needed.
  DriveInput in = controls->read();
  EXPECT_FLOAT_EQ(in.throttle, GetParam().throttle);
  EXPECT_FLOAT_EQ(in.steer, GetParam().steer);
  EXPECT_EQ(in.handbrake, GetParam().handbrake);
}

INSTANTIATE_TEST_SUITE_P(
    Vehicles, ControlsRead,
    ::testing::Values(
        DeviceCase{"Nothing", [](engine::Input&, vehicles::DrivingControls&) {}, 0, 0, false},
        DeviceCase{"ArrowsUpLeft",
                   [](engine::Input& i, vehicles::DrivingControls&) {
                     i.set_key("up", true);
                     i.set_key("left", true);
                   },
                   1, -1, false},
        DeviceCase{"WasdBackRight",
                   [](engine::Input& i, vehicles::DrivingControls&) {
                     i.set_key("s", true);
                     i.set_key("d", true);
                   },
                   -1, 1, false},
        DeviceCase{"BothKeysAtOnceStayInRange",
                   [](engine::Input& i, vehicles::DrivingControls&) {
                     // Both keys ask for full throttle. Added up they would give 2, but the input
                     // must stay at 1.
                     i.set_key("up", true);
                     i.set_key("w", true);
                   },
                   1, 0, false},
        DeviceCase{"Space",
                   [](engine::Input& i, vehicles::DrivingControls&) { i.set_key("space", true); },
                   0, 0, true},
        DeviceCase{"Gamepad",
                   [](engine::Input& i, vehicles::DrivingControls&) {
                     i.gamepad_connected = true;
                     i.left_stick = {0.5f, 0.0f};
                     i.right_trigger = 0.75f;
                   },
                   0.75f, 0.5f, false},
        DeviceCase{
            "ButtonHeld",
            [](engine::Input&, vehicles::DrivingControls& c) { c.throttle_button->set_held(true); },
            1, -1, false},
        DeviceCase{"HiddenButtonHeld",
                   [](engine::Input&, vehicles::DrivingControls& c) {
                     // The button is held first and hidden afterwards, so its held state was set
                     // while it was still showing. A hidden button must give no input even then.
                     c.throttle_button->set_held(true);
                     c.throttle_button->object().set_active(false);
                   },
                   0, 0, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CarTest, UprightResetOfACarOnItsRoofKeepsTheHeadingAndRises) {
  CarDriver& c = car();
  // Turned 30 degrees in heading and rolled by 180, then dropped from a height of 2 so that it
  // settles on its roof under physics.
  engine::physics_place(c.object(), {3, 2, 4}, engine::Object::euler_degrees({0, 30, 180}));
  seconds(1.5f);
  ASSERT_LT(c.object().up().y, -0.9f);  // lying on its roof
  EXPECT_GT(c.overturned_time(), 0.5f);
  glm::vec3 before = c.object().position();
  // Taken after the fall, since landing may twist the car a little: 5 degrees are allowed against
  // the 30 it was dropped with, but only 0.01 across the reset itself.
  float heading = heading_degrees(c.object());
  EXPECT_NEAR(heading, 30.0f, 5.0f);
  c.upright_reset();
  // No frame runs between the reset and these checks, so the lift of 3, the level attitude and the
  // cleared timer must be in place when upright_reset() returns. The two seconds further down let
  // the car drop back onto its wheels.
  EXPECT_NEAR(c.object().position().y, before.y + 3.0f, 1e-3f);
  EXPECT_NEAR(c.object().up().y, 1.0f, 1e-4f);
  EXPECT_NEAR(heading_degrees(c.object()), heading, 0.01f);
  EXPECT_EQ(c.overturned_time(), 0.0f);
  seconds(2.0f);
  EXPECT_EQ(c.wheels_on_ground(), 4);
  EXPECT_GT(c.object().up().y, 0.99f);
}

TEST_F(CarTest, ACarLeftOverturnedIsPutBackOnItsWheels) {
  CarDriver& c = car();
  // Shortened so that the checks fall on either side of it: at 1.5 seconds the car must still lie
  // on its side, and by 4.5 it must have been righted and have landed.
  c.overturn_reset_seconds = 2.0f;
  engine::physics_place(c.object(), {0, 2, 0},
                        engine::Object::euler_degrees({0, -60, 90}));  // on its side
  seconds(1.5f);
  EXPECT_LT(c.object().up().y, 0.3f);
  seconds(3.0f);
  EXPECT_GT(c.object().up().y, 0.95f);
  EXPECT_EQ(c.wheels_on_ground(), 4);
  EXPECT_NEAR(heading_degrees(c.object()), -60.0f, 2.0f);
}

// A steady circle at a part of full lock, the throttle holding `speed`: its radius, the sideways
// acceleration the tyres hold, and the slide (sideways over forward speed).
struct Circle {
  float radius, lateral, slip;
};

// Drives straight for five seconds to reach the speed, steers for four so that the entry into the
// bend dies away, then averages one more second of 60 frames. Sums use absolute values, so left
// and right circles give the same figures.
Circle steady_circle(CarDriver& c, float speed, float steer) {
  auto* rb = c.object().get_component<engine::RigidBody>();
  DriveInput in;
  auto step = [&](float steer) {
    in.steer = steer;
    // Proportional throttle with 0.2 as the base that keeps the car rolling. For a target of 12, a
    // speed of 11 gives 1.0, 12 gives 0.2, and 12.25 or more gives 0; it never brakes.
    in.throttle = std::clamp((speed - c.speed()) * 0.8f + 0.2f, 0.0f, 1.0f);
    vehicles::hold_input(c.object(), in);
    engine::runtime().frame(1.0f / 60.0f);
  };
  for (int k = 0; k < 60 * 5; ++k) step(0.0f);
  for (int k = 0; k < 60 * 4; ++k) step(steer);
  float yaw = 0.0f, v = 0.0f, slip = 0.0f;
  const int n = 60;
  for (int k = 0; k < n; ++k) {
    step(steer);
    glm::vec3 vel = rb->velocity();
    float fwd = glm::dot(vel, c.object().forward());
    yaw += std::abs(glm::dot(rb->angular_velocity(), glm::vec3(0, 1, 0)));
    v += std::abs(fwd);
    // The floor of 0.5 keeps a nearly stationary car from producing a huge ratio.
    slip += std::abs(glm::dot(vel, c.object().right())) / std::max(0.5f, std::abs(fwd));
  }
  yaw /= n;
  v /= n;
  // For steady circling, radius is speed over yaw rate and sideways acceleration is their product:
  // 12 at 0.5 radians a second gives 24 and 6. The floor under yaw avoids dividing by zero when
  // the car does not turn.
  return {v / std::max(1e-3f, yaw), v * yaw, slip / n};
}

TEST_F(CarTest, FunAndSimulatorPresetsHandleDifferently) {
  vehicles::VehicleSettings::set_handling(vehicles::Handling::fun);
  CarDriver& fun_car = car("sedan", {-60, 0, 0});
  Circle fun = steady_circle(fun_car, 12.0f, 0.7f);
  // The measurements are already copied into fun, so the first car can be switched off and leave
  // the second to be measured alone.
  fun_car.object().set_active(false);

  vehicles::VehicleSettings::set_handling(vehicles::Handling::simulator);
  CarDriver& sim_car = car("sedan", {60, 0, 0});
  Circle sim = steady_circle(sim_car, 12.0f, 0.7f);
  // The preset scales the body, not the driver's own mass field: a field of 1000 must give a body
  // of 1300.
  EXPECT_NEAR(sim_car.object().get_component<engine::RigidBody>()->mass, sim_car.mass * 1.3f, 1.0f);
  // Fun holds the road: a tight circle with little slide. The simulator runs wide and slides.
  EXPECT_LT(fun.radius, sim.radius * 0.75f) << fun.radius << " m vs " << sim.radius << " m";
  EXPECT_GT(fun.lateral, sim.lateral * 1.3f) << fun.lateral << " vs " << sim.lateral;
  EXPECT_GT(sim.slip, fun.slip * 1.2f) << sim.slip << " vs " << fun.slip;
}

TEST_F(CarTest, ThePresetOutlivesSceneLoadsAndAFreshStartRestoresFun) {
  vehicles::VehicleSettings::set_handling(vehicles::Handling::simulator);
  rt().scenes().load_now("Splash");
  frames(2);
  EXPECT_EQ(vehicles::VehicleSettings::handling(), vehicles::Handling::simulator);
  rt().reset();
  EXPECT_EQ(vehicles::VehicleSettings::handling(), vehicles::Handling::fun);
  EXPECT_EQ(vehicles::VehicleSettings::player_vehicle(), nullptr);
}

TEST_F(CarTest, TheWheelObjectsFollowTheWheels) {
  CarDriver& c = car();
  engine::Object* front_left = c.object().find("Wheels/FrontLeft");
  engine::Object* rear_left = c.object().find("Wheels/RearLeft");
  glm::quat rear_before = rear_left->local_rotation();
  hold(c, 0.5f, -1.0f);
  seconds(0.7f);
  // The front wheel is steered left: its axle turned about the car's up, the right end forwards.
  glm::vec3 axle =
      glm::inverse(c.object().rotation()) * front_left->rotation() * glm::vec3(1, 0, 0);
  // Turning the x axis to the left about the car's up gives it a positive z, the sine of the
  // steering angle; 0.2 is about 11.5 degrees. Spin leaves this value alone, as the wheel rolls
  // about that same axle.
  EXPECT_GT(axle.z, 0.2f);
  // The rear wheel spins but is not steered.
  glm::vec3 rear_axle =
      glm::inverse(c.object().rotation()) * rear_left->rotation() * glm::vec3(1, 0, 0);
  EXPECT_NEAR(rear_axle.z, 0.0f, 0.02f);
  // The dot product of two unit quaternions is the cosine of half the angle between them, and its
  // sign carries no meaning. Below 0.999 the wheel has turned by more than about 5 degrees.
  EXPECT_LT(std::abs(glm::dot(rear_before, rear_left->local_rotation())), 0.999f);
  EXPECT_NEAR(rear_left->local_position().x, -0.78f, 0.02f);
}

TEST_F(CarTest, ACarDrivesThroughATriggerAndItIsEnteredAndLeftOnce) {
  engine::Object* gate = rt().scenes().create_object("Gate");
  gate->set_position({0, 1, 15});
  gate->set_tag("Checkpoint");
  auto* col = gate->add_component<engine::Collider>();
  col->size = {8, 2, 1};
  col->is_trigger = true;
  gate->add_component<probe::Probe>()->label = "gate";
  CarDriver& c = car();
  hold(c, 1.0f);
  seconds(5.0f);
  // Ten beyond the gate's centre, so the whole car has passed and the exit must have been
  // recorded.
  ASSERT_GT(c.object().position().z, 25.0f);
  auto events = probe::steps_of("gate");
  std::vector<std::string> heard;
  // The probe may record other steps as well, so only entries starting with enter or exit are
  // kept. Comparing the full list then checks order and count together.
  for (const auto& e : events)
    if (e.rfind("enter", 0) == 0 || e.rfind("exit", 0) == 0) heard.push_back(e);
  EXPECT_EQ(heard, (std::vector<std::string>{"enter Sedan", "exit Sedan"}));
}

TEST_F(CarTest, AFrozenCarStaysWhereItStands) {
  CarDriver& c = car();
  hold(c, 1.0f);
  seconds(2.0f);
  auto* rb = c.object().get_component<engine::RigidBody>();
  // The throttle is still held and the car is moving at this point. Freezing takes both steps, a
  // kinematic body and a disabled controller, and the position is read straight after them.
  rb->set_kinematic(true);
  c.set_enabled(false);
  glm::vec3 at = c.object().position();
  seconds(2.0f);
  EXPECT_NEAR(glm::length(c.object().position() - at), 0.0f, 1e-4f);
}

TEST_F(CarTest, TheChaseCameraFollowsBehindAndAboveAndGoesWithAHandOver) {
  CarDriver& first = car("sedan", {0, 0, 0});
  engine::Object* cam_object = rt().scenes().create_object("CarCamera");
  auto* cam = cam_object->add_component<vehicles::ChaseCamera>();
  cam->set_target(&first.object());
  EXPECT_EQ(cam->followed(), &first);
  hold(first, 1.0f);
  seconds(3.0f);
  glm::vec3 to_cam = cam_object->position() - first.object().position();
  // forward() has unit length, so this is the signed distance along the car's heading: below -3
  // means more than 3 behind it.
  EXPECT_LT(glm::dot(to_cam, first.object().forward()), -3.0f);  // behind
  EXPECT_GT(to_cam.y, 1.5f);                                     // above
  EXPECT_LT(glm::length(to_cam), 12.0f);
  EXPECT_GT(glm::dot(cam_object->forward(), first.object().forward()),
            0.7f);  // looking the same way

  // The hand-over makes another car the player's: the camera follows it without a new target.
  CarDriver& second = car("pickup", {30, 0, 0});
  // Time for the camera to cross to the new car, which stands 30 to the side.
  seconds(2.0f);
  EXPECT_EQ(cam->followed(), &second);
  EXPECT_LT(glm::distance(cam_object->position(), second.object().position()), 10.0f);
}

TEST_F(CarTest, TheDriveHookHoldsInputAndNamesWhatIsWrong) {
  CarDriver& c = car();
  auto& drive = engine::script_hooks().drive;
  ASSERT_TRUE(drive);
  // An empty string means the input was accepted; otherwise the hook returns an error text, which
  // for an object that is no car must contain its path.
  EXPECT_EQ(drive(c.object(), 1.0f, 0.0f, 0.0f), "");
  seconds(1.5f);
  EXPECT_GT(c.speed(), 2.0f);
  engine::Object* post = rt().scenes().create_object("Post");
  std::string err = drive(*post, 1.0f, 0.0f, 0.0f);
  EXPECT_NE(err.find("/Post"), std::string::npos) << err;
}

}  // namespace
