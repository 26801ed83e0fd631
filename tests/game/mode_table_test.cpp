// The mode table is whole: every row has its scene (in the build list, binding the row's class
// names), its registered class names of the right kinds, its menu operations, its house ad and
// picture, its mode card and picture on the mode screen, and its row in scenes/modes.json. A row
// added without one of these fails here, naming the row and what it lacks.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "core/LevelCountdown.h"
#include "core/LevelHud.h"
#include "core/LevelSetup.h"
#include "core/Modes.h"
#include "core/ParkingHud.h"
#include "parking/CrashDetector.h"
#include "parking/ParkingBay.h"
#include "platform/engine/engine.h"
#include "services/HouseAds.h"
#include "transport/LoadingPoint.h"

namespace {

namespace fs = std::filesystem;
// Files are found from the source tree, so the tests do not depend on the directory they are run
// from.
const fs::path kRoot = LOADSPOT_SOURCE_DIR;

// A file that cannot be opened reads as an empty string: a text search in it finds nothing, and
// parsing it as JSON throws, which fails the test.
std::string read(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The scene text binds `name` as a component type.
bool binds(const std::string& scene, const char* name) {
  // The match is on raw text, so it relies on the scene files having exactly one space after the
  // colon. The closing quote keeps a name from matching a longer one that starts with it.
  return scene.find("\"type\": \"" + std::string(name) + "\"") != std::string::npos;
}

class ModeRow : public testing::TestWithParam<loadspot::ModeInfo> {};

TEST_P(ModeRow, HasItsSceneBindingItsNames) {
  const loadspot::ModeInfo& m = GetParam();
  const fs::path file = kRoot / "scenes" / (std::string(m.scene) + ".json");
  // Stops here when the scene file is missing, as every later check would only repeat that
  // failure.
  ASSERT_TRUE(fs::exists(file)) << file;
  const std::string scene = read(file);
  for (const char* name : {m.hud_type, m.setup_type, m.countdown_type, m.goal_type})
    EXPECT_TRUE(binds(scene, name)) << m.scene << " binds no " << name;
  // A row may have no crash type; a null one is skipped here and in the role check below.
  if (m.crash_type) {
    EXPECT_TRUE(binds(scene, m.crash_type)) << m.scene << " binds no " << m.crash_type;
  }
  // The level's goal is the mode's own: its text is in the scene, no other mode's is.
  for (const loadspot::ModeInfo& other : loadspot::modes) {
    // With its quotes the goal must be a whole JSON string, so a longer text that merely contains
    // it does not count.
    const bool says = scene.find("\"" + std::string(other.goal) + "\"") != std::string::npos;
    // Rows with the same goal text are not told apart: the scene is expected to say that text for
    // each of them.
    EXPECT_EQ(says, &other == &m || std::string_view(other.goal) == m.goal)
        << m.scene << (says ? " says " : " does not say ") << other.goal;
  }
  const nlohmann::json build = nlohmann::json::parse(read(kRoot / "scenes" / "build.json"));
  bool listed = false;
  for (const auto& s : build["scenes"]) listed = listed || s == m.scene;
  EXPECT_TRUE(listed) << m.scene << " is not in scenes/build.json";
}

TEST_P(ModeRow, NamesAreRegisteredAsTheirRoles) {
  const loadspot::ModeInfo& m = GetParam();
  struct Role {
    const char* name;
    const engine::TypeInfo& kind;
  };
  // The goal's base type depends on the mode: a bay for parking rows, a loading point for the
  // others.
  const engine::TypeInfo& goal = m.parking() ? loadspot::ParkingBay::static_type()
                                             : loadspot::LoadingPoint::static_type();
  std::vector<Role> roles = {{m.hud_type, loadspot::LevelHud::static_type()},
                             {m.setup_type, loadspot::LevelSetup::static_type()},
                             {m.countdown_type, loadspot::LevelCountdown::static_type()},
                             {m.goal_type, goal}};
  if (m.crash_type) roles.push_back({m.crash_type, loadspot::CrashDetector::static_type()});
  for (const Role& r : roles) {
    const engine::TypeInfo* t = engine::find_type(r.name);
    // Must stop the test, since the lines after it use the type.
    ASSERT_NE(t, nullptr) << r.name << " (" << m.scene << ") is not registered";
    EXPECT_TRUE(t->is_a(r.kind)) << r.name << " is not a " << r.kind.name;
    // Being registered is not enough: the type also needs a create function, or a scene that binds
    // its name could not build it.
    EXPECT_TRUE(t->create) << r.name << " cannot be created by a scene";
  }
  const engine::TypeInfo* hud = engine::find_type(m.hud_type);
  ASSERT_NE(hud, nullptr);
  // The table holds field and operation names as text, so the compiler cannot notice a rename;
  // these lookups do.
  EXPECT_NE(hud->field(m.level_index_field), nullptr) << m.hud_type << "." << m.level_index_field;
  EXPECT_NE(hud->field("instance"), nullptr) << m.hud_type << ".instance";
  // The start effect is looked up only for parking rows; the others are not asked to have one.
  if (m.parking()) {
    EXPECT_NE(hud->field(m.start_effect.field), nullptr) << m.hud_type << "." << m.start_effect.field;
    EXPECT_NE(hud->operation(m.start_effect.off_op), nullptr)
        << m.hud_type << "." << m.start_effect.off_op;
  }
  const engine::TypeInfo* menu = engine::find_type("MainMenuHandler");
  ASSERT_NE(menu, nullptr);
  EXPECT_NE(menu->operation(m.select_op), nullptr) << "MainMenuHandler." << m.select_op;
  EXPECT_NE(menu->operation(m.load_op), nullptr) << "MainMenuHandler." << m.load_op;
}

TEST_P(ModeRow, HasItsHouseAdAndModeCard) {
  const loadspot::ModeInfo& m = GetParam();
  bool advertised = false;
  // The search does not stop at the first match, so if an id were listed twice, both entries would
  // have to agree with the row.
  for (const ads::HouseAd& ad : loadspot::HouseAds::Catalogue())
    if (ad.id == m.ad.id) {
      advertised = true;
      EXPECT_EQ(ad.picture, m.ad.picture);
      EXPECT_EQ(ad.headline, m.ad.headline);
    }
  EXPECT_TRUE(advertised) << m.ad.id << " is not in the house-ad catalogue";
  EXPECT_TRUE(fs::exists(kRoot / "assets" / "textures" / m.ad.picture)) << m.ad.picture;
  EXPECT_TRUE(fs::exists(kRoot / "assets" / "textures" / m.card.picture)) << m.card.picture;
  // Only the names are looked for, as quoted strings anywhere in the menu scene; what kind of
  // object bears them is not checked.
  const std::string menu = read(kRoot / "scenes" / "Main.json");
  for (const char* name : {m.card.button, m.card.levels_panel})
    EXPECT_NE(menu.find("\"" + std::string(name) + "\""), std::string::npos)
        << "the menu has no " << name;
}

TEST_P(ModeRow, IsInTheMakersTable) {
  const loadspot::ModeInfo& m = GetParam();
  const nlohmann::json table = nlohmann::json::parse(read(kRoot / "scenes" / "modes.json"));
  int found = 0;
  for (const auto& row : table["modes"])
    if (row["scene"] == m.scene) {
      // Counting instead of setting a flag lets the check below fail on a doubled row as well as
      // on a missing one.
      ++found;
      EXPECT_EQ(row["ad"]["picture"], m.ad.picture);
      EXPECT_EQ(row["card"]["picture"], m.card.picture);
    }
  EXPECT_EQ(found, 1) << m.scene << " in scenes/modes.json (run scenegen . and commit)";
}

// Each row becomes its own set of tests, so a failure in one mode does not hide those of another.
INSTANTIATE_TEST_SUITE_P(Modes, ModeRow, testing::ValuesIn(loadspot::modes),
                         [](const testing::TestParamInfo<loadspot::ModeInfo>& p) {
                           // The scene name becomes part of the test's name, so it must be unique
                           // in the table and made only of letters, digits and underscores.
                           return std::string(p.param.scene);
                         });

// Each name of the table is one mode's: the instances and class-wide fields of two names never
// share storage.
TEST(ModeTable, EachNameHasItsOwnClassWideFields) {
  // Clears what earlier tests may have left, as a flag already set would look like shared storage.
  loadspot::ParkingHud::instances = {};
  loadspot::LevelCountdown::isTimeOver = {};
  // Flags are set in table order and not cleared between rounds. After the second row is set, the
  // first two slots must be true and the rest still false; a slot shared with a later row would
  // turn true too early.
  for (const loadspot::ModeInfo& m : loadspot::modes) {
    const engine::TypeInfo* countdown = engine::find_type(m.countdown_type);
    ASSERT_NE(countdown, nullptr);
    const engine::FieldInfo* over = countdown->field("isTimeOver");
    ASSERT_NE(over, nullptr) << m.countdown_type;
    // The field is class-wide, so it is set without an object; set returns an error text, and
    // empty means it worked.
    ASSERT_TRUE(over->set(nullptr, engine::Value::boolean(true)).empty());
    for (const loadspot::ModeInfo& o : loadspot::modes)
      EXPECT_EQ(loadspot::LevelCountdown::isTimeOver[loadspot::mode_slot(o)], &o <= &m)
          << "setting " << m.countdown_type << ".isTimeOver";
  }
  // Puts the class-wide fields back, so the flags set here do not reach later tests.
  engine::reset_static_fields();
}

}  // namespace
