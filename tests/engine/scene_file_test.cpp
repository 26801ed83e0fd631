// Scene files: prefabs with overrides, and the refusal of damaged files with a message that
// names the file, the object and the field.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "tests/engine/fixture.h"

namespace {

namespace fs = std::filesystem;

// A data root of its own, with one scene "T" and the prefabs given.
class SceneFileTest : public EngineTest {
 protected:
  // The base fixture goes first, as the lines below already use the runtime. The process id in the
  // folder's name keeps test programs that run side by side apart, and remove_all clears what an
  // aborted run with the same id may have left. The build list names T, but T.json is not written
  // here: each test supplies its own.
  void SetUp() override {
    EngineTest::SetUp();
    root_ = fs::temp_directory_path() / ("loadspot-scenes-" + std::to_string(::getpid()));
    fs::remove_all(root_);
    fs::create_directories(root_ / "scenes" / "prefabs");
    write("scenes/build.json", R"({"scenes": ["Keep", "T"]})");
    // Keep is the scene that stays in place when the load of another is refused. Its single probe
    // is what the test of a running scene counts.
    write("scenes/Keep.json", R"({"objects": [{"name": "Old", "components": [{"type": "Probe", "label": "old"}]}]})");
    // The crate has two children, Lid at index 0 and Base at index 1, and its root refers to
    // "./Lid", a path relative to the prefab. Tests count on these names, labels and positions.
    write("scenes/prefabs/crate.json", R"({"object": {"name": "Crate", "components": [
        {"type": "Probe", "label": "crate", "other": "./Lid"}],
      "children": [{"name": "Lid", "components": [{"type": "Probe", "label": "lid"}]},
                   {"name": "Base"}]}})");
    // The root has to be set before the build list is read, because the list is looked up beneath
    // it.
    rt().scenes().set_data_root(root_);
    rt().scenes().load_build_list();
  }
  // The base fixture is torn down while the data root still exists; the folder goes last.
  void TearDown() override {
    EngineTest::TearDown();
    fs::remove_all(root_);
  }
  // The stream is a temporary, closed at the end of the statement, so the file is complete before
  // the loader opens it. Earlier content is replaced. The folder must exist already, as the stream
  // creates none and a failed write is not reported; tests that write to assets create it first.
  void write(const std::string& rel, const std::string& text) {
    std::ofstream(root_ / rel) << text;
  }
  // Loads "T" with these objects; returns the refusal message, or "" when it loaded.
  std::string load_objects(const std::string& objects_json) {
    // The list is wrapped without adding a line break, so for a list written on one line a syntax
    // error is reported as T.json:1.
    write("scenes/T.json", "{\"objects\": " + objects_json + "}");
    try {
      // load_now loads at once and throws when it refuses, which lets the message be returned. An
      // exception other than SceneError passes through and fails the test.
      rt().scenes().load_now("T");
    } catch (const engine::SceneError& e) {
      return e.what();
    }
    return {};
  }
  fs::path root_;
};

// Two instances of one prefab stand side by side, A nearly as written and B with overrides, so
// that a change to one that leaked into the other or into the prefab would show.
TEST_F(SceneFileTest, PrefabsTakeOverridesAndResolveTheirOwnReferences) {
  // The keys under overrides are paths inside the prefab: "Lid" is the child and the empty key is
  // the prefab's root. User refers to both instances from outside by absolute path, and "#1" picks
  // a child by its position instead of its name.
  std::string err = load_objects(R"([
    {"prefab": "crate", "name": "A", "position": [1, 2, 3]},
    {"prefab": "crate", "name": "B", "tag": "Box",
     "overrides": {"Lid": {"active": false, "fields": {"Probe": {"label": "b-lid"}}},
                   "": {"fields": {"Probe": {"label": "b"}}}},
     "children": [{"name": "Extra"}]},
    {"name": "User", "components": [{"type": "Probe", "label": "user", "other": "/B/Lid",
                                     "partner": "/A/Lid:Probe", "items": ["/B/#1", "/B/Extra"]}]}
  ])");
  // The checks below look up objects of the loaded scene, so there is no point in going on after a
  // refusal.
  ASSERT_EQ(err, "");
  auto& a = probe_at("/A");
  auto& b = probe_at("/B");
  EXPECT_EQ(a.other.get(), &find("/A/Lid"));  // "./Lid" is the instance's own child
  EXPECT_EQ(b.other.get(), &find("/B/Lid"));
  EXPECT_EQ(b.label, "b");
  EXPECT_EQ(find("/B").tag(), "Box");
  EXPECT_FALSE(find("/B/Lid").active_self());
  EXPECT_EQ(find("/B/Lid").get_component<probe::Probe>()->label, "b-lid");
  // The override given for B's Lid must not reach the prefab or its other instance, so A's Lid
  // keeps the label from the file.
  EXPECT_EQ(find("/A/Lid").get_component<probe::Probe>()->label, "lid");
  // The three are Lid and Base from the prefab and Extra, which the instance adds to them rather
  // than putting it in their place.
  EXPECT_EQ(find("/B").child_count(), 3u);
  EXPECT_NEAR(find("/A").position().y, 2.0f, 1e-6);
  auto& user = probe_at("/User");
  EXPECT_EQ(user.partner->label, "lid");
  // Positions count from 0, so "#1" is the second child, Base.
  EXPECT_EQ(user.items[0].get(), &find("/B/Base"));
  EXPECT_EQ(user.items[1].get(), &find("/B/Extra"));
}

// Whatever the game reads as JSON (the build list, the shared materials, a scene, a prefab) is
// read only as a regular file of bounded size: a FIFO in its place would hold the game for ever,
// a link to /dev/zero would fill its memory. Each is refused at once, naming the file.
TEST_F(SceneFileTest, WhatIsNoSmallRegularFileIsRefusedWithoutReadingIt) {
  struct Case {
    const char* file;
    std::function<void(const fs::path&)> make;
    const char* problem;
  };
  // The ASSERT returns from the lambda only, not from the test. The path must be free, as mkfifo
  // does not replace an existing file.
  const auto fifo = [](const fs::path& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0644), 0); };
  const auto zero = [](const fs::path& f) { fs::create_symlink("/dev/zero", f); };
  // The last case grows the file to 65 MiB, 68157440 bytes, one MiB above the bound of 64.
  // resize_file extends it without writing the content, so the case stays quick.
  const Case cases[] = {
      {"scenes/build.json", fifo, "it is not a regular file"},
      {"assets/materials.json", zero, "it is not a regular file"},
      {"scenes/T.json", zero, "it is not a regular file"},
      {"scenes/prefabs/crate.json", fifo, "it is not a regular file"},
      {"scenes/prefabs/crate.json", [](const fs::path& f) { fs::resize_file(f, std::uintmax_t{65} << 20); },
       "it is larger than 64 MiB"},
  };
  fs::create_directories(root_ / "assets");
  // The scene uses the crate, so that loading T also opens the prefab file, the one two of the
  // cases replace.
  write("scenes/T.json", R"({"objects": [{"prefab": "crate", "name": "A"}]})");
  const std::string crate = R"({"object": {"name": "Crate"}})";
  write("scenes/prefabs/crate.json", crate);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const fs::path file = root_ / c.file;
    // The case that grows a file needs it to be there, as resize_file works on an existing one.
    // The others create a FIFO or a link and need the path to be free, so the regular file is
    // removed for them alone.
    const bool grown = std::string(c.problem).find("larger") != std::string::npos;
    std::error_code ec;
    if (!grown) fs::remove(file, ec);
    c.make(file);
    std::string message;
    try {
      // Both loads stand in one try because the files are read at different moments: the build
      // list and the materials by the first call, the scene and its prefab by the second.
      rt().scenes().load_build_list();
      rt().scenes().load_now("T");
    } catch (const engine::SceneError& e) {
      message = e.what();
    }
    EXPECT_NE(message.find(file.string() + ": cannot be read (" + c.problem + ")"), std::string::npos) << message;
    // Whole again for the next case.
    fs::remove(file, ec);
    // The special file is removed before anything is written to its path. Opening a FIFO for
    // writing would wait for a reader, and writing through the link would go to /dev/zero instead
    // of making a file.
    write("scenes/build.json", R"({"scenes": ["Keep", "T"]})");
    write("scenes/T.json", R"({"objects": [{"prefab": "crate", "name": "A"}]})");
    write("scenes/prefabs/crate.json", crate);
  }
  fs::remove(root_ / "assets" / "materials.json");
  // With the materials file gone the build list still loads, so that file is optional; a missing
  // one is no error, unlike one that cannot be read.
  EXPECT_NO_THROW(rt().scenes().load_build_list());
}

TEST_F(SceneFileTest, DamagedFilesAreRefusedNamingFileObjectAndField) {
  struct Case {
    const char* objects;
    std::vector<std::string> message_parts;
  };
  // Several numbers are chosen by the type that cannot hold them: 3000000000 is above the largest
  // int32_t, 2147483647; 4294967296 is 2^32 and would wrap to 0; 18446744073709551615 is 2^64 - 1,
  // beyond a signed 64-bit integer; 1e300 fits a double but not a float. 1e400 fits neither and is
  // refused while the text is parsed, so its message has a line number and no object. An object
  // whose name is unusable is called by its position, as in "/A/(child 0)".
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
      // Valid JSON of the wrong type or out of range: refused like the rest, never an abort.
      {R"([{"name": ["A"]}])", {"/(child 0)", "name: expected a text"}},
      {R"([{"name": "A", "children": [{"name": 7}]}])", {"/A/(child 0)", "name: expected a text"}},
      {R"([{"name": "A", "active": "yes"}])", {"object /A", "active: expected true or false"}},
      {R"([{"name": "A", "position": [1e300, 0, 0]}])", {"object /A", "position", "out of range"}},
      {R"([{"name": "A", "scale": -1e39}])", {"object /A", "scale", "out of range"}},
      {R"([{"name": "A", "components": [{"type": "Probe", "speed": 1e300}]}])", {"field speed", "out of range"}},
      {R"([{"name": "A", "components": [{"type": "Probe", "counter": 18446744073709551615}]}])",
       {"field counter", "18446744073709551615 is out of range"}},
      {R"([{"name": "A", "components": [{"type": "Probe", "numbers": [1, 4294967296]}]}])", {"field numbers", "[1]", "out of range"}},
      {R"([{"name": "A", "components": [{"type": "Probe", "label": 1e400}]}])", {"T.json:1", "a number out of range"}},
      {R"([{"name": "A", "components": [{"type": "Probe", "enabled": "no"}]}])", {"component Probe", "enabled: expected true or false"}},
      {R"([{"name": "A", "components": [{"type": 5}]}])", {"object /A", "each entry needs a \"type\""}},
      {R"([{"name": "A", "components": [{"type": "Animator", "clips": [{"property": "scale", "duration": 1e300}]}]}])",
       {"field clips", "duration", "out of range"}},
      {R"([{"name": "A", "components": [{"type": "Button", "on_click": [{"target": "/A:Button", "op": "Press", "arg": 18446744073709551615}]}]}])",
       {"field on_click", "out of range"}},
      {R"([{"name": "A", "__prefab_root": "x"}])", {"object /A", "__prefab_root: expected true or false"}},
      {R"([{"prefab": "crate", "name": "A", "overrides": {"Lid": {"children": 3}}}])", {"overrides \"Lid\"", "children: expected a list"}},
  };
  for (const Case& c : cases) {
    std::string err = load_objects(c.objects);
    SCOPED_TRACE(c.objects);
    // The scene file is named even when the fault is in what it refers to, such as a prefab that
    // cannot be read.
    EXPECT_NE(err.find((root_ / "scenes" / "T.json").string()), std::string::npos) << err;
    for (const auto& part : c.message_parts) EXPECT_NE(err.find(part), std::string::npos) << err;
  }
}

// What a file can make the loader do is bounded: nesting, prefab expansion and prefab cycles
// are refused with a message, quickly, and a deep but sound tree still loads.
TEST_F(SceneFileTest, NestingAndPrefabExpansionAreBounded) {
  // Builds a chain in which each object is the only child of the one before. For two levels the
  // text is [{"name": "N0", "children": [{"name": "N1", "children": []}]}].
  auto nested = [](int levels) {
    std::string text;
    for (int k = 0; k < levels; ++k) text += "{\"name\": \"N" + std::to_string(k) + "\", \"children\": [";
    for (int k = 0; k < levels; ++k) text += "]}";
    return "[" + text + "]";
  };
  // 41 levels of plain children are a tree, not a prefab that contains itself.
  ASSERT_EQ(load_objects(nested(41)), "");
  // Names count from 0, so N40 is the object on the 41st level and finding it shows that the tree
  // was loaded to its end.
  EXPECT_NE(rt().scenes().find("/N0/N1/N2/N3/N4/N5/N6/N7/N8/N9/N10/N11/N12/N13/N14/N15/N16/N17/N18/N19/N20/"
                               "N21/N22/N23/N24/N25/N26/N27/N28/N29/N30/N31/N32/N33/N34/N35/N36/N37/N38/N39/N40"),
            nullptr);
  // One level above the bound of 100. In the text this is 2 + 2 * 101 = 204 nested lists and
  // objects, still below the limit of 256 for JSON, so it is the object bound that refuses it.
  EXPECT_NE(load_objects(nested(101)).find("objects nest deeper than 100 levels"), std::string::npos);

  // 100,000 levels of JSON: refused from the text, before anything walks the tree.
  std::string deep(100000, '[');
  // The brackets are closed again, so the text is balanced and its depth is the only reason to
  // refuse it.
  deep += std::string(100000, ']');
  std::string err = load_objects(deep);
  EXPECT_NE(err.find("T.json:1: lists and objects nest deeper than 256 levels"), std::string::npos) << err;

  // Eight prefabs of ten instances of the next: 10^8 objects asked, refused at the bound.
  for (int k = 0; k < 8; ++k) {
    // Prefabs p0 to p6 each hold ten instances of the next one, and p7 holds ten plain leaves. The
    // tree is only a few levels deep, so the bound on nesting does not come into play and the
    // count of objects must stop it.
    std::string children;
    for (int c = 0; c < 10; ++c)
      children += std::string(c ? "," : "") + (k == 7 ? "{\"name\": \"Leaf\"}" : "{\"prefab\": \"p" + std::to_string(k + 1) + "\"}");
    write("scenes/prefabs/p" + std::to_string(k) + ".json",
          "{\"object\": {\"name\": \"P" + std::to_string(k) + "\", \"children\": [" + children + "]}}");
  }
  // The bound has to act during the expansion: a check made after building the tree would come too
  // late for 10^8 objects.
  err = load_objects(R"([{"prefab": "p0"}])");
  EXPECT_NE(err.find("makes more than 200000 objects"), std::string::npos) << err;

  // A cycle is named with its chain.
  write("scenes/prefabs/ping.json", R"({"object": {"name": "Ping", "children": [{"prefab": "pong"}]}})");
  write("scenes/prefabs/pong.json", R"({"object": {"name": "Pong", "children": [{"prefab": "ping"}]}})");
  // The instance is named A, yet the chain in the message is made of prefab names, which are what
  // has to be changed to break the cycle.
  err = load_objects(R"([{"prefab": "ping", "name": "A"}])");
  EXPECT_NE(err.find("prefab ping contains itself (ping > pong > ping)"), std::string::npos) << err;
  // The same prefab side by side is no cycle.
  EXPECT_EQ(load_objects(R"([{"prefab": "crate", "name": "A", "children": [{"prefab": "crate", "name": "B"}]}])"), "");
  // The last load was accepted, so T is the active scene after the refusals before it.
  EXPECT_EQ(rt().scenes().active()->name(), "T");
}

// The build list and the shared materials are refused the same way, naming the file and entry.
TEST_F(SceneFileTest, DamagedBuildListAndMaterialsAreRefused) {
  struct Case {
    const char* file;
    const char* text;
    std::vector<std::string> message_parts;
  };
  // 1e999 does not fit a double and is refused by the JSON reader with a line number, while 1e300
  // and 1e39 pass that stage and are refused as too large for a float, with the material and key
  // named.
  const Case cases[] = {
      {"scenes/build.json", R"({"scenes": ["Keep", 5]})", {"build.json", "scenes[1]", "found an integer"}},
      {"scenes/build.json", R"({"scenes": ["Keep", ""]})", {"build.json", "scenes[1]", "an empty text"}},
      {"scenes/build.json", R"({"scenes": [1e999]})", {"build.json:1", "a number out of range"}},
      {"assets/materials.json", R"({"Red": {"color": [1e300, 0, 0]}})", {"materials.json", "material Red", "color", "out of range"}},
      {"assets/materials.json", R"({"Red": {"shininess": 1e39}})", {"materials.json", "material Red", "shininess", "out of range"}},
      {"assets/materials.json", R"({"Red": {"texture": 3}})", {"materials.json", "material Red", "texture"}},
  };
  fs::create_directories(root_ / "assets");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Both files are put back in order before a case writes its own. Otherwise a build list
    // damaged by an earlier case could be refused in place of the materials file under test.
    write("scenes/build.json", R"({"scenes": ["Keep", "T"]})");
    fs::remove(root_ / "assets" / "materials.json");
    write(c.file, c.text);
    std::string err;
    try {
      rt().scenes().load_build_list();
    } catch (const engine::SceneError& e) {
      err = e.what();
    }
    // When nothing was thrown the message is empty and each part is reported as absent, so an
    // accepted file fails as well.
    for (const auto& part : c.message_parts) EXPECT_NE(err.find(part), std::string::npos) << err;
  }
}

TEST_F(SceneFileTest, ARefusedSceneLeavesTheRunningSceneAsItWas) {
  // Keep runs for a frame before the journal is cleared, so its own create, enable and start steps
  // are out of the way and whatever appears later comes from the refused load.
  rt().scenes().load_now("Keep");
  frames(1);
  probe::journal().clear();
  write("scenes/T.json", "{\"objects\": [ {\"name\": \"A\",, }");
  // Unlike load_now, load only asks for the scene and the work is done in the frame that follows.
  // There is no caller to throw to by then, so the refusal goes to the log and the game runs on.
  rt().scenes().load("T");
  frames(1);
  EXPECT_EQ(rt().scenes().active()->name(), "Keep");
  EXPECT_TRUE(probe::journal().empty());  // nothing was created, nothing of Keep destroyed
  bool reported = false;
  for (const auto& l : log_since_start())
    reported |= l.find("T.json:1: not valid JSON") != std::string::npos;
  EXPECT_TRUE(reported);
  // The count covers live components of the whole engine, so a probe created from the refused file
  // and left behind would raise it above 1.
  EXPECT_EQ(engine::component_table().live(), 1u);  // only Keep's probe
}

// The list holds two scenes, so neither the name Elsewhere nor position 7 is in it. The load calls
// refuse without throwing and leave nothing pending, while load_now throws for the same name.
TEST_F(SceneFileTest, LoadsOutsideTheBuildListAreRefused) {
  rt().scenes().load("Elsewhere");
  rt().scenes().load(7);
  EXPECT_FALSE(rt().scenes().load_pending());
  EXPECT_THROW(rt().scenes().load_now("Elsewhere"), engine::SceneError);
  // Valid JSON, but "scenes" is a text where a list is needed; it must be refused and not taken as
  // a list of one.
  write("scenes/build.json", R"({"scenes": "Keep"})");
  EXPECT_THROW(rt().scenes().load_build_list(), engine::SceneError);
}

}  // namespace
