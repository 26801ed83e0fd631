// Level props that a scenario cannot check by itself: the random picture of a jump ramp, the
// colour bands of the parking theme, and copies of scenery pieces.

#include <gtest/gtest.h>

#include <set>

#include "props/GarageAnim.h"
#include "props/changematerial.h"
#include "props/rampjump.h"
#include "tests/engine/fixture.h"

namespace {

class PropsTest : public EngineTest {
 protected:
  void load() {
    rt().scenes().load_now("Props");
    frames(1);
  }
  engine::Collider& collider(const std::string& path) {
    auto* c = find(path).get_component<engine::Collider>();
    if (!c) throw std::runtime_error("no collider on " + path);
    return *c;
  }
  void jump() { engine::deliver_trigger_enter(collider("/Ramp"), collider("/Car")); }
  std::vector<std::string> shown() {
    std::vector<std::string> out;
    for (const char* n : {"Wow", "Great", "Flying"})
      if (find(std::string("/Pictures/") + n).active_self()) out.push_back(n);
    return out;
  }
  void run(double seconds) {
    for (int k = 0; k < static_cast<int>(seconds * 100 + 0.5); ++k) rt().frame(0.01f);
  }
};

TEST_F(PropsTest, AJumpShowsOneRandomPictureForTwoSeconds) {
  load();
  std::set<int32_t> chosen;
  for (uint32_t seed = 1; seed <= 40; ++seed) {
    rt().random().seed(seed);
    jump();
    const auto* ramp = find("/Ramp").get_component<loadspot::rampjump>();
    ASSERT_EQ(shown().size(), 1u) << "seed " << seed;
    ASSERT_GE(ramp->checkgirl, 0);
    ASSERT_LE(ramp->checkgirl, 2);
    EXPECT_TRUE(ramp->Girl[static_cast<std::size_t>(ramp->checkgirl)]->active_self());
    chosen.insert(ramp->checkgirl);
    run(1.98);
    EXPECT_EQ(shown().size(), 1u) << "seed " << seed;
    run(0.04);
    EXPECT_TRUE(shown().empty()) << "seed " << seed;
  }
  // Every picture comes up.
  EXPECT_EQ(chosen, (std::set<int32_t>{0, 1, 2}));
}

TEST_F(PropsTest, ASecondJumpWithinTwoSecondsIsHiddenByTheFirstHiding) {
  load();
  // Seeds whose two draws differ, so that two pictures are up at once.
  for (uint32_t seed = 1; seed <= 10; ++seed) {
    rt().random().seed(seed);
    jump();
    const int32_t first = find("/Ramp").get_component<loadspot::rampjump>()->checkgirl;
    run(1.0);
    jump();
    const int32_t second = find("/Ramp").get_component<loadspot::rampjump>()->checkgirl;
    EXPECT_EQ(shown().size(), first == second ? 1u : 2u) << "seed " << seed;
    run(1.02);
    EXPECT_TRUE(shown().empty()) << "seed " << seed;
    run(1.0);
    EXPECT_TRUE(shown().empty()) << "seed " << seed;
  }
}

TEST_F(PropsTest, ARampWithoutPicturesShowsNothing) {
  load();
  find("/Ramp").get_component<loadspot::rampjump>()->Girl.clear();
  jump();
  EXPECT_TRUE(shown().empty());
  run(3);
}

TEST_F(PropsTest, TheParkingThemeFollowsTheBandOfTheSelectedLevel) {
  struct Case {
    int32_t level;
    bool set;  // false: the key is absent
    const char* colour;  // the material copied, or nullptr: unchanged
  };
  const Case cases[] = {
      {0, false, "ThemeGrey"},   {0, true, "ThemeGrey"},    {4, true, "ThemeGrey"},
      {5, true, "ThemeGreen"},   {7, true, "ThemeGreen"},   {12, true, "ThemeBlack"},
      {19, true, "ThemeOrange"}, {20, true, "ThemePink"},   {29, true, "ThemeYellow"},
      {30, true, "ThemePurple"}, {37, true, "ThemeRed"},    {44, true, "ThemeBlue"},
      {47, true, "ThemeGreen"},  {49, true, "ThemeGreen"},  {50, true, nullptr},
      {-1, true, nullptr},       {1000, true, nullptr},
  };
  for (const Case& c : cases) {
    rt().prefs().clear();
    if (c.set) rt().prefs().set_int("SelectedLevelIndexParking", c.level);
    load();
    auto& lib = rt().scenes().materials();
    auto theme = lib.find("Theme");
    ASSERT_TRUE(theme);
    // The wall shares the material: it is the same object, not a copy.
    EXPECT_EQ(find("/Wall").get_component<engine::MeshRenderer>()->materials[0], theme);
    EXPECT_EQ(theme->name(), "Theme");
    const glm::vec4 want =
        c.colour ? lib.find(c.colour)->color : glm::vec4(0.5f, 0.5f, 0.5f, 1.0f);
    EXPECT_EQ(theme->color, want) << "level " << c.level;
    if (c.colour && std::string(c.colour) == "ThemeBlue") {
      EXPECT_EQ(theme->shininess, lib.find("ThemeBlue")->shininess);
      EXPECT_EQ(theme->emission, lib.find("ThemeBlue")->emission);
    }
  }
  // The shared material is defined afresh by each load: a grey level after a green one is grey.
  rt().prefs().set_int("SelectedLevelIndexParking", 3);
  load();
  EXPECT_EQ(rt().scenes().materials().find("Theme")->color,
            rt().scenes().materials().find("ThemeGrey")->color);
}

TEST_F(PropsTest, SpawnedPiecesAreWholeCopiesAtTheSpawnersPlace) {
  load();
  std::vector<engine::Object*> copies;
  for (engine::Object* r : rt().scenes().roots())
    if (r->name() == "Shed(Clone)") copies.push_back(r);
  ASSERT_EQ(copies.size(), 2u);
  const engine::Object& original = find("/Templates/Shed");
  for (engine::Object* copy : copies) {
    EXPECT_TRUE(copy->active_in_scene());
    EXPECT_EQ(copy->parent(), nullptr);
    ASSERT_EQ(copy->child_count(), 1u);
    EXPECT_EQ(copy->child(0)->name(), "Door");
    EXPECT_EQ(copy->components().size(), original.components().size());
    auto* r = copy->get_component<engine::MeshRenderer>();
    ASSERT_TRUE(r);
    EXPECT_EQ(r->mesh, "box");
    EXPECT_EQ(r->materials[0], rt().scenes().materials().find("Theme"));
    EXPECT_TRUE(copy->get_component<engine::Collider>()->is_trigger);
  }
  EXPECT_NEAR(copies[0]->position().x, 100.0f, 1e-4f);
  EXPECT_NEAR(copies[0]->position().z, 5.0f, 1e-4f);
  EXPECT_NEAR(engine::Object::to_euler_degrees(copies[0]->rotation()).y, 90.0f, 1e-3f);
  EXPECT_NEAR(copies[1]->position().z, -5.0f, 1e-4f);
  // The door's child keeps its place relative to the copy.
  EXPECT_NEAR(copies[1]->child(0)->position().z, -2.0f, 1e-4f);
  // The original stays where it was, unseen.
  EXPECT_FALSE(original.active_in_scene());

  // References into the piece point into each copy: the copy's garage opens its own door.
  frames(1);  // the copies' opening steps
  engine::Collider& trigger = *copies[1]->get_component<engine::Collider>();
  engine::deliver_trigger_enter(trigger, collider("/Car"));
  EXPECT_TRUE(copies[1]->child(0)->get_component<engine::Animator>()->get_bool("slide"));
  EXPECT_FALSE(copies[0]->child(0)->get_component<engine::Animator>()->get_bool("slide"));
  EXPECT_FALSE(original.child(0)->get_component<engine::Animator>()->get_bool("slide"));
  EXPECT_EQ(copies[0]->get_component<loadspot::GarageAnim>()->GarageDoor.get(), copies[0]->child(0));
  EXPECT_EQ(copies[0]->get_component<loadspot::GarageAnim>()->trigger.get(), copies[0]);
}

}  // namespace

namespace {

// The shipped "Parking" scene: its kerbs and blocks share the theme material, recoloured by
// the band of the chosen level.
class ParkingThemeTest : public EngineTest {};

TEST_F(ParkingThemeTest, TheBandsOfTheShippedParkingScene) {
  use_game_data_with_ground();
  struct Case {
    int32_t level;
    const char* colour;  // nullptr: the theme's own look
  };
  const Case cases[] = {{7, "Props_ThemeGreen"}, {47, "Props_ThemeGreen"},
                        {37, "Props_ThemeRed"},  {0, "Props_ThemeGrey"},
                        {50, nullptr}};
  glm::vec4 own{0.0f};
  glm::vec4 green7{0.0f};
  for (const Case& c : cases) {
    rt().prefs().set_int("SelectedLevelIndexParking", c.level);
    rt().scenes().load_now("Parking");
    auto& lib = rt().scenes().materials();
    auto theme = lib.find("Props_Theme");
    ASSERT_TRUE(theme);
    if (c.level == 7) {
      // Before the scene's start steps: the look the scene gives it.
      own = theme->color;
    }
    frames(2);
    if (c.colour) {
      EXPECT_EQ(theme->color, lib.find(c.colour)->color) << "level " << c.level;
    } else {
      EXPECT_EQ(theme->color, own) << "level " << c.level;
    }
    if (c.level == 7) green7 = theme->color;
    if (c.level == 47) {
      EXPECT_EQ(theme->color, green7);
    }
  }
  EXPECT_NE(own, green7);
  // The shown level's kerbs and blocks use the shared material.
  rt().prefs().set_int("SelectedLevelIndexParking", 12);
  rt().scenes().load_now("Parking");
  frames(2);
  int themed = 0;
  for (const auto& piece : find("/Levels/Level13").children()) {
    auto* r = piece->get_component<engine::MeshRenderer>();
    if (r && !r->materials.empty() &&
        r->materials[0] == rt().scenes().materials().find("Props_Theme"))
      ++themed;
  }
  EXPECT_GT(themed, 0);
  EXPECT_EQ(rt().scenes().materials().find("Props_Theme")->color,
            rt().scenes().materials().find("Props_ThemeBlack")->color);
}

}  // namespace
