// Scene files: prefabs with overrides, and the refusal of damaged files with a message that
// names the file, the object and the field.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/engine/fixture.h"

namespace {

namespace fs = std::filesystem;

// A data root of its own, with one scene "T" and the prefabs given.
class SceneFileTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    root_ = fs::temp_directory_path() / ("loadspot-scenes-" + std::to_string(::getpid()));
    fs::remove_all(root_);
    fs::create_directories(root_ / "scenes" / "prefabs");
    write("scenes/build.json", R"({"scenes": ["Keep", "T"]})");
    write("scenes/Keep.json", R"({"objects": [{"name": "Old", "components": [{"type": "Probe", "label": "old"}]}]})");
    write("scenes/prefabs/crate.json", R"({"object": {"name": "Crate", "components": [
        {"type": "Probe", "label": "crate", "other": "./Lid"}],
      "children": [{"name": "Lid", "components": [{"type": "Probe", "label": "lid"}]},
                   {"name": "Base"}]}})");
    rt().scenes().set_data_root(root_);
    rt().scenes().load_build_list();
  }
  void TearDown() override {
    EngineTest::TearDown();
    fs::remove_all(root_);
  }
  void write(const std::string& rel, const std::string& text) {
    std::ofstream(root_ / rel) << text;
  }
  // Loads "T" with these objects; returns the refusal message, or "" when it loaded.
  std::string load_objects(const std::string& objects_json) {
    write("scenes/T.json", "{\"objects\": " + objects_json + "}");
    try {
      rt().scenes().load_now("T");
    } catch (const engine::SceneError& e) {
      return e.what();
    }
    return {};
  }
  fs::path root_;
};

TEST_F(SceneFileTest, PrefabsTakeOverridesAndResolveTheirOwnReferences) {
  std::string err = load_objects(R"([
    {"prefab": "crate", "name": "A", "position": [1, 2, 3]},
    {"prefab": "crate", "name": "B", "tag": "Box",
     "overrides": {"Lid": {"active": false, "fields": {"Probe": {"label": "b-lid"}}},
                   "": {"fields": {"Probe": {"label": "b"}}}},
     "children": [{"name": "Extra"}]},
    {"name": "User", "components": [{"type": "Probe", "label": "user", "other": "/B/Lid",
                                     "partner": "/A/Lid:Probe", "items": ["/B/#1", "/B/Extra"]}]}
  ])");
  ASSERT_EQ(err, "");
  auto& a = probe_at("/A");
  auto& b = probe_at("/B");
  EXPECT_EQ(a.other.get(), &find("/A/Lid"));  // "./Lid" is the instance's own child
  EXPECT_EQ(b.other.get(), &find("/B/Lid"));
  EXPECT_EQ(b.label, "b");
  EXPECT_EQ(find("/B").tag(), "Box");
  EXPECT_FALSE(find("/B/Lid").active_self());
  EXPECT_EQ(find("/B/Lid").get_component<probe::Probe>()->label, "b-lid");
  EXPECT_EQ(find("/A/Lid").get_component<probe::Probe>()->label, "lid");
  EXPECT_EQ(find("/B").child_count(), 3u);
  EXPECT_NEAR(find("/A").position().y, 2.0f, 1e-6);
  auto& user = probe_at("/User");
  EXPECT_EQ(user.partner->label, "lid");
  EXPECT_EQ(user.items[0].get(), &find("/B/Base"));
  EXPECT_EQ(user.items[1].get(), &find("/B/Extra"));
}

TEST_F(SceneFileTest, DamagedFilesAreRefusedNamingFileObjectAndField) {
  struct Case {
    const char* objects;
    std::vector<std::string> message_parts;
  };
  const Case cases[] = {
      {R"([{"name": "A", "components": [{"type": "Nope"}]}])", {"object /A", "unknown component type \"Nope\""}},
      {R"([{"name": "A", "components": [{"type": "Probe", "colour": 1}]}])", {"object /A", "component Probe", "unknown field \"colour\""}},
      {R"([{"name": "A", "children": [{"name": "B", "components": [{"type": "Probe", "counter": "three"}]}]}])",
       {"object /A/B", "field counter", "expected an integer, found a text"}},
      {R"([{"name": "A", "components": [{"type": "Probe", "counter": 3000000000}]}])", {"field counter", "out of range"}},
      {R"([{"name": "A", "components": [{"type": "Probe", "other": "/Missing/Thing"}]}])", {"object /A", "field other", "no object \"/Missing/Thing\""}},
      {R"([{"name": "A", "components": [{"type": "Probe", "partner": "/A:Text"}]}])", {"field partner", "has no component Text"}},
      {R"([{"name": "A", "components": [{"type": "Probe", "items": ["/A", 4]}]}])", {"field items", "[1]", "expected an object path"}},
      {R"([{"name": "A", "components": [{"type": "Probe", "instance": "/A"}]}])", {"field \"instance\" is class-wide"}},
      {R"([{"name": "A", "colour": "red"}])", {"object /A", "unknown key \"colour\""}},
      {R"([{"name": "A", "position": [1, 2]}])", {"object /A", "position"}},
      {R"([{"prefab": "nothing", "name": "A"}])", {"object /A", "nothing.json", "cannot be read"}},
      {R"([{"prefab": "crate", "name": "A", "overrides": {"Nope": {"active": false}}}])", {"overrides \"Nope\"", "no such child"}},
      {R"([{"prefab": "../secrets", "name": "A"}])", {"not a prefab name"}},
      {R"([{"name": "A", "components": [{"type": "Button", "on_click": [{"target": "/A:Button", "op": "Fly"}]}]}])",
       {"field on_click", "no operation \"Fly\""}},
      {R"([{"name": "A", "components": [{"type": "Probe"}, {"type": "Button", "on_click": [{"target": "/A:Probe", "op": "Add"}]}]}])",
       {"field on_click", "Add takes an integer"}},
  };
  for (const Case& c : cases) {
    std::string err = load_objects(c.objects);
    SCOPED_TRACE(c.objects);
    EXPECT_NE(err.find((root_ / "scenes" / "T.json").string()), std::string::npos) << err;
    for (const auto& part : c.message_parts) EXPECT_NE(err.find(part), std::string::npos) << err;
  }
}

TEST_F(SceneFileTest, ARefusedSceneLeavesTheRunningSceneAsItWas) {
  rt().scenes().load_now("Keep");
  frames(1);
  probe::journal().clear();
  write("scenes/T.json", "{\"objects\": [ {\"name\": \"A\",, }");
  rt().scenes().load("T");
  frames(1);
  EXPECT_EQ(rt().scenes().active()->name(), "Keep");
  EXPECT_TRUE(probe::journal().empty());  // nothing was created, nothing of Keep destroyed
  bool reported = false;
  for (const auto& l : log_since_start())
    reported |= l.find("T.json:1: not valid JSON") != std::string::npos;
  EXPECT_TRUE(reported);
  EXPECT_EQ(engine::component_table().live(), 1u);  // only Keep's probe
}

TEST_F(SceneFileTest, LoadsOutsideTheBuildListAreRefused) {
  rt().scenes().load("Elsewhere");
  rt().scenes().load(7);
  EXPECT_FALSE(rt().scenes().load_pending());
  EXPECT_THROW(rt().scenes().load_now("Elsewhere"), engine::SceneError);
  write("scenes/build.json", R"({"scenes": "Keep"})");
  EXPECT_THROW(rt().scenes().load_build_list(), engine::SceneError);
}

}  // namespace
