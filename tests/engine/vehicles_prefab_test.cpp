// The game's vehicle prefabs: the child objects the game addresses by index (docs/vehicles.md)
// and that each of them drives on the package or the kit.

#include <gtest/gtest.h>

#include <cmath>

#include "platform/engine/physics/physics.h"
#include "platform/vehicles/vehicles.h"
#include "tests/engine/fixture.h"

namespace {

class PrefabTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    rt().scenes().set_data_root(LOADSPOT_SOURCE_DIR);
    rt().scenes().load_build_list();
  }
  engine::Object& make(const std::string& name) {
    engine::Object* o = rt().scenes().instantiate("vehicles/" + name);
    if (!o) throw std::runtime_error("no prefab " + name);
    return *o;
  }
  void ground() { use_game_data_with_ground(); }
};

const char* const cars[] = {"sedan", "pickup", "suv", "police_car", "sports_car"};

class CarPrefab : public PrefabTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(CarPrefab, HasTheChildrenTheGameAddresses) {
  engine::Object& car = make(GetParam());
  EXPECT_EQ(car.tag(), "Player");
  ASSERT_GE(car.child_count(), 8u);
  // Child 0: the marker, shown only while it is the current vehicle.
  EXPECT_EQ(car.child(0)->name(), "Marker");
  EXPECT_FALSE(car.child(0)->active_self());
  // Child 7: what pause, delivery, success and failure hide: the running engine.
  EXPECT_NE(car.child(7)->get_component<engine::AudioSource>(), nullptr);
  // Child 5: the lights a hand-over may switch off.
  EXPECT_EQ(car.child(5)->name(), "Lights");
  // The loading point detector goes on a direct child near the ground.
  engine::Object* detector = car.find("Detector");
  ASSERT_NE(detector, nullptr);
  EXPECT_EQ(detector->parent(), &car);
  EXPECT_LT(detector->local_position().y, 0.5f);
  // The body: a rigid body, a mesh collider (the parking bay switches it off) and the controller.
  EXPECT_NE(car.get_component<engine::RigidBody>(), nullptr);
  auto* collider = car.get_component<engine::Collider>();
  ASSERT_NE(collider, nullptr);
  EXPECT_EQ(collider->shape(), engine::Collider::Shape::mesh);
  auto* driver = car.get_component<vehicles::CarDriver>();
  ASSERT_NE(driver, nullptr);
  ASSERT_EQ(driver->wheels.size(), 4u);
  for (const auto& w : driver->wheels) EXPECT_TRUE(w);
}

TEST_P(CarPrefab, DrivesStraightAndTurns) {
  ground();
  engine::Object& car = make(GetParam());
  rt().scenes().create_object("CarController")->add_component<vehicles::DrivingControls>();
  auto* driver = car.get_component<vehicles::CarDriver>();
  driver->player_control = true;
  frames(60);
  EXPECT_EQ(driver->wheels_on_ground(), 4);
  vehicles::DriveInput in;
  in.throttle = 1.0f;
  vehicles::hold_input(car, in);
  frames(120);
  EXPECT_GT(driver->speed(), 4.0f);
  EXPECT_NEAR(car.position().x, 0.0f, 0.3f);
  in.throttle = 0.5f;
  in.steer = -1.0f;
  vehicles::hold_input(car, in);
  frames(90);
  EXPECT_LT(std::atan2(car.forward().x, car.forward().z), -0.3f);
  EXPECT_GT(car.up().y, 0.9f);
}

INSTANTIATE_TEST_SUITE_P(Vehicles, CarPrefab, ::testing::ValuesIn(cars),
                         [](const auto& info) { return std::string(info.param); });

class TransportBikePrefab : public PrefabTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(TransportBikePrefab, HasTheChildrenTheGameAddresses) {
  engine::Object& bike = make(GetParam());
  EXPECT_EQ(bike.tag(), "Player");
  ASSERT_GE(bike.child_count(), 8u);
  // Child 0: shown while current; pause hides its child 3 (police levels) or 2.
  engine::Object* active = bike.child(0);
  EXPECT_FALSE(active->active_self());
  ASSERT_GE(active->child_count(), 4u);
  EXPECT_NE(active->child(2)->get_component<engine::AudioSource>(), nullptr);
  EXPECT_NE(bike.child(5), nullptr);
  EXPECT_NE(bike.get_component<engine::RigidBody>(), nullptr);
  auto* driver = bike.get_component<vehicles::BikeDriver>();
  ASSERT_NE(driver, nullptr);
  EXPECT_TRUE(driver->player_control);
  EXPECT_TRUE(driver->rider);
  EXPECT_TRUE(driver->lean);
  EXPECT_EQ(bike.get_component<vehicles::CarDriver>(), nullptr);  // the kit's, not the package's
  EXPECT_EQ(bike.get_component_in_children<vehicles::PoliceLights>(true) != nullptr,
            std::string(GetParam()) == "police_bike");
}

INSTANTIATE_TEST_SUITE_P(Vehicles, TransportBikePrefab,
                         ::testing::Values("street_bike", "police_bike"),
                         [](const auto& info) { return std::string(info.param); });

TEST_F(PrefabTest, TheParkingBikeHasItsRiderAtChildTwoOfChildZeroAndABoxCollider) {
  engine::Object& bike = make("parking_bike");
  EXPECT_EQ(bike.tag(), "Player");
  ASSERT_GE(bike.child(0)->child_count(), 3u);
  EXPECT_NE(bike.child(0)->child(2)->get_component<vehicles::RiderAnimation>(), nullptr);
  auto* collider = bike.get_component<engine::Collider>();
  ASSERT_NE(collider, nullptr);
  EXPECT_EQ(collider->shape(), engine::Collider::Shape::box);
  auto* driver = bike.get_component<vehicles::CarDriver>();
  ASSERT_NE(driver, nullptr);
  EXPECT_TRUE(driver->keep_upright);
}

}  // namespace
