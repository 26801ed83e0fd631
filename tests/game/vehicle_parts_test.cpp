// The named parts of the game's vehicle prefabs: every part the game switches is bound to a
// child of the vehicle itself, and is what its name says.

#include <gtest/gtest.h>

#include "core/VehicleParts.h"
#include "tests/engine/fixture.h"

namespace {

struct PartsCase {
  const char* prefab;
  bool siren;  // transport bikes: the siren (or the horn) pause hides in police levels
  bool rider;  // bikes
  bool detector;  // transport vehicles: where the loading point detector goes
};

const PartsCase cases[] = {
    {"sedan", false, false, true},       {"pickup", false, false, true},
    {"suv", false, false, true},         {"police_car", false, false, true},
    {"sports_car", false, false, true},  {"street_bike", true, true, true},
    {"police_bike", true, true, true},   {"parking_bike", false, true, false},
};

class VehiclePartsTest : public EngineTest, public ::testing::WithParamInterface<PartsCase> {};

bool inside(const engine::Object* part, const engine::Object& vehicle) {
  for (const engine::Object* o = part; o; o = o->parent())
    if (o == &vehicle) return true;
  return false;
}

TEST_P(VehiclePartsTest, PartsAreTheVehiclesOwnChildren) {
  const PartsCase& c = GetParam();
  rt().scenes().set_data_root(LOADSPOT_SOURCE_DIR);
  rt().scenes().load_build_list();
  // Two of the same prefab: each binds to its own children.
  engine::Object* first = rt().scenes().instantiate(std::string("vehicles/") + c.prefab);
  engine::Object* second = rt().scenes().instantiate(std::string("vehicles/") + c.prefab);
  ASSERT_TRUE(first && second);
  for (engine::Object* v : {first, second}) {
    const loadspot::VehicleParts* parts = v->get_component<loadspot::VehicleParts>();
    ASSERT_NE(parts, nullptr) << c.prefab;
    ASSERT_TRUE(parts->marker);
    EXPECT_TRUE(inside(parts->marker.get(), *v));
    ASSERT_TRUE(parts->engine_sound);
    EXPECT_TRUE(inside(parts->engine_sound.get(), *v));
    EXPECT_NE(parts->engine_sound->get_component_in_children<engine::AudioSource>(true), nullptr);
    ASSERT_TRUE(parts->lights);
    EXPECT_TRUE(inside(parts->lights.get(), *v));
    EXPECT_EQ(static_cast<bool>(parts->siren), c.siren);
    if (c.siren) {
      EXPECT_NE(parts->siren->get_component_in_children<engine::AudioSource>(true), nullptr);
    }
    EXPECT_EQ(static_cast<bool>(parts->rider), c.rider);
    if (c.rider) {
      EXPECT_TRUE(inside(parts->rider.get(), *v));
    }
    EXPECT_EQ(static_cast<bool>(parts->detector), c.detector);
    // The loading point detector must sit on a direct child of the root.
    if (c.detector) {
      EXPECT_EQ(parts->detector->parent(), v);
    }
  }
  EXPECT_NE(first->get_component<loadspot::VehicleParts>()->marker.get(),
            second->get_component<loadspot::VehicleParts>()->marker.get());
}

INSTANTIATE_TEST_SUITE_P(Prefabs, VehiclePartsTest, ::testing::ValuesIn(cases),
                         [](const auto& info) { return std::string(info.param.prefab); });

}  // namespace
