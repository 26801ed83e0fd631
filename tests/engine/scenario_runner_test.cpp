// The scenario runner: exit status, messages that name the line and the bad word, targets,
// and the events it delivers.

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <fstream>
#include <sstream>

#include "platform/headless/scenario.h"
#include "platform/headless/scenario_commands.h"
#include "platform/headless/scenario_runner.h"
#include "tests/engine/fixture.h"
#include "tests/engine/scenario_text.h"

namespace {

namespace fs = std::filesystem;

using scenario_text::Outcome;
// The helper writes the text to a temporary file, runs it and replaces the file's name in the
// output, so that the tests below can spell out messages as "x.scenario:LINE: ...".
Outcome run_text(const std::string& text) { return scenario_text::run(text); }

// Each bad line is placed between a comment and a valid expectation. The file must be refused as a
// whole with status 2, which differs from the status 1 of a file that ran and had failed
// expectations.
TEST(ScenarioSyntax, BadLinesStopTheFileWithStatusTwoAndNameTheWord) {
  struct Case {
    const char* line;
    const char* message;
  };
  // The line number is 2 in each message because of the header put before it. Some numbers are
  // well formed but do not fit: 1e39 is above the largest float, about 3.4e38, and 4294967296 is
  // 2^32, which would become 0 if cut to 32 bits. For "run 10 dt=1e-9" both numbers are harmless
  // alone, but together they ask for 10 / 1e-9 = 10^10 frames.
  const Case cases[] = {
      {"jump /Car", "x.scenario:2: unknown command \"jump\""},
      {"expect colour /Car red", "x.scenario:2: unknown expectation \"colour\""},
      {"frame many", "x.scenario:2: \"many\" is not a count"},
      {"frame 3 dt=fast", "x.scenario:2: \"dt=fast\": dt= takes seconds"},
      {"run", "x.scenario:2: run: missing seconds"},
      {"set /Car maybe", "x.scenario:2: \"maybe\": expected true or false"},
      {"pref int Key 1.5", "x.scenario:2: \"1.5\" is not an integer"},
      {"pref text Key plain", "x.scenario:2: pref text takes a quoted value, not plain"},
      {"expect text /A \"open", "x.scenario:2: unclosed quote"},
      {"expect log plain", "x.scenario:2: expect log takes a quoted text, not plain"},
      {"press /Car extra", "x.scenario:2: unexpected \"extra\""},
      {"assign /Car 3", "x.scenario:2: assign takes a field"},
      {"press tag(Player", "x.scenario:2: unclosed tag( in target tag(Player"},
      {"press Type.field[x]", "x.scenario:2: bad index in target Type.field[x]"},
      {"press /Car/child(-1)", "x.scenario:2: bad index in child(-1)"},
      {"expect engine colour 3", "x.scenario:2: unknown engine key \"colour\""},
      {"network cable", "x.scenario:2: \"cable\": network none, mobile or wifi"},
      {"expect rotation /Car 1 2", "x.scenario:2: expect rotation: missing roll"},
      {"expect pending /Car:Probe", "x.scenario:2: expect pending: missing operation"},
      {"expect pending /Car:Probe Add maybe", "x.scenario:2: \"maybe\": expected true or false"},
      {"expect log order plain", "x.scenario:2: expect log order takes quoted texts, not plain"},
      {"expect log order", "x.scenario:2: expect log order: missing text"},
      {"expect field /Car:Probe.co-unt 1", "x.scenario:2: bad field name in target /Car:Probe.co-unt"},
      {"expect field /Car:Probe.list[x] 1", "x.scenario:2: bad index in target /Car:Probe.list[x]"},
      {"audio loud", "x.scenario:2: \"loud\": audio paused true|false or audio volume V"},
      {"audio volume 2", "x.scenario:2: audio volume takes 0 to 1"},
      {"audio paused", "x.scenario:2: audio: missing true or false"},
      // Numbers that are none, or that no frame count or float can hold.
      {"run nan", "x.scenario:2: \"nan\" is not a number (seconds)"},
      {"run inf", "x.scenario:2: \"inf\" is not a number (seconds)"},
      {"run 1e300", "x.scenario:2: \"1e300\" is out of range (seconds)"},
      {"run 1e9", "x.scenario:2: \"1e9\" seconds are too many frames"},
      {"run 10 dt=1e-9", "x.scenario:2: \"10\" seconds are too many frames"},
      {"run -1", "x.scenario:2: \"-1\" is not a number of seconds"},
      {"frame 2 dt=nan", "x.scenario:2: \"dt=nan\": dt= takes seconds"},
      {"frame dt=1e300", "x.scenario:2: \"dt=1e300\": dt= takes seconds"},
      {"frame 9223372036854775807", "x.scenario:2: \"9223372036854775807\" is too many frames"},
      {"timescale nan", "x.scenario:2: \"nan\" is not a number (time scale)"},
      {"timescale -1", "x.scenario:2: \"-1\" is not a time scale"},
      {"place /Car 1e39 0 0", "x.scenario:2: \"1e39\" is out of range (x)"},
      {"pref float Key 1e300", "x.scenario:2: \"1e300\" is out of range"},
      {"load #4294967296", "x.scenario:2: \"#4294967296\" is out of range (build-list position)"},
      // Words that start several commands, alone or followed by a wrong word.
      {"expect", "x.scenario:2: expect: missing what to expect"},
      {"pref", "x.scenario:2: pref: missing int, float or text"},
      {"pref bool Key 1", "x.scenario:2: \"bool\": pref int, pref float or pref text"},
      {"ad", "x.scenario:2: ad: missing close, finish or click"},
      {"ad \"close\"", "x.scenario:2: \"close\": ad close, ad finish or ad click SLOT"},
      {"ad click", "x.scenario:2: ad: missing banner, medium, full or native"},
      {"ad click screen", "x.scenario:2: \"screen\": ad click banner, medium, full or native"},
      {"ad close now", "x.scenario:2: unexpected \"now\""},
      {"expect ad poster any", "x.scenario:2: \"poster\": expect ad banner, medium"},
      {"expect ad ready banner true", "x.scenario:2: \"banner\": expect ad ready interstitial or rewarded"},
      {"\"frame\" 2", "x.scenario:2: a command cannot be quoted"},
      // Lines that stop short or run on, on every theme's rows.
      {"expect field", "x.scenario:2: expect field: missing target"},
      {"expect field /Car:Probe.list[99999999999] 1", "x.scenario:2: bad index in target /Car:Probe.list[99999999999]"},
      {"expect field /Car:Probe.count", "x.scenario:2: expect field: missing value"},
      {"expect scene", "x.scenario:2: expect scene: missing scene name"},
      {"expect nolog \"a\" 2", "x.scenario:2: unexpected \"2\""},
      {"expect material /Car same /Other", "x.scenario:2: expect material same takes Type.field, not /Other"},
      {"expect log order \"a\" b", "x.scenario:2: expect log order takes quoted texts, not b"},
      {"place /Car at", "x.scenario:2: place: missing other target"},
      {"call /Car", "x.scenario:2: call: missing operation"},
      {"drive /Car 1", "x.scenario:2: drive: missing steer"},
      {"mark now", "x.scenario:2: unexpected \"now\""},
      {"dump /A /B", "x.scenario:2: unexpected \"/B\""},
  };
  // A failure names the script line that caused it, and the remaining lines are still tried.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    // The third line is valid on purpose. If the runner merely skipped the bad line and went on,
    // that expectation would be counted and the "0 passed, 0 failed" below would not appear. So
    // the file has to be parsed to its end before its first command runs.
    Outcome o = run_text(std::string("# header\n") + c.line + "\nexpect scene \"Never\"\n");
    EXPECT_EQ(o.status, 2);
    EXPECT_NE(o.output.find(c.message), std::string::npos) << o.output;
    EXPECT_NE(o.output.find("0 passed, 0 failed"), std::string::npos) << o.output;  // nothing ran
  }
}

// Blanks of every kind make a blank line: form feeds, vertical tabs, lone carriage returns and
// "\r\r\n" line ends.
TEST(ScenarioSyntax, LinesOfOtherBlanksAreBlankLines) {
  // Each text holds exactly one newline, so each stands for one line of the file, whatever other
  // blanks it contains. The last one shows that a comment may follow a leading form feed.
  const char* const texts[] = {"\f\n", "\v\n", "\r\n", "\r\r\n", " \f \v\t\r\n", "\f# a comment\n"};
  for (const char* blank : texts) {
    SCOPED_TRACE(testing::PrintToString(std::string(blank)));
    auto script = headless::parse_script("x.scenario", std::string(blank) + "frame 2\r\r\n" + blank);
    ASSERT_EQ(script.commands.size(), 1u);
    EXPECT_EQ(script.commands[0].line, 2);
    // The count must be read without the carriage returns that follow it, as "2\r\r" is not a
    // number.
    EXPECT_EQ(script.commands[0].frames, 2);
  }
}

// Each command is one row: no two rows start with the same words (the later would never be
// reached), and each row's syntax starts with its words.
TEST(ScenarioSyntax, EveryRowHasWordsOfItsOwn) {
  // The set collects the words of the rows seen so far, so a clash is reported at the second of
  // the two rows.
  std::set<std::string_view> seen;
  for (const headless::CommandRow& r : headless::command_table()) {
    SCOPED_TRACE(std::string(r.words));
    // The second member of insert's result is false when the words were already in the set. Only
    // identical words clash; the words of one row may be the beginning of another's.
    EXPECT_TRUE(seen.insert(r.words).second) << "two rows for " << r.words;
    EXPECT_TRUE(r.syntax.starts_with(r.words)) << r.syntax;
    EXPECT_FALSE(r.meaning.empty());
  }
}

// The runner is called directly rather than through run_text, which always writes a regular file
// and hides its path. Here the path itself must appear in the message.
TEST(ScenarioSyntax, AFolderIsNoScenarioFile) {
  headless::ScenarioOptions options;
  options.assets = LOADSPOT_TEST_DATA;
  std::ostringstream out;
  // The temporary folder is a directory that exists on the machine, so the test needs to create
  // nothing. On Linux a directory can be opened for reading as if it were a file and only the read
  // fails, so a folder needs a check of its own to get this message.
  const fs::path folder = fs::temp_directory_path();
  EXPECT_EQ(headless::run_scenarios({folder.string()}, options, out), 2);
  EXPECT_NE(out.str().find(folder.string() + ": is a folder, not a scenario file"), std::string::npos) << out.str();
}

TEST(ScenarioSyntax, WordsAndTargets) {
  auto words = headless::split_words(R"(expect text  "a \"b\" \\ c"   x)");
  ASSERT_EQ(words.size(), 4u);
  EXPECT_EQ(words[2].text, R"(a "b" \ c)");
  EXPECT_TRUE(words[2].quoted);
  // One target that uses several parts of the syntax: a type and a class-wide or instance field
  // with an index as the base, then the way from there. "child(0)" is the first step, and
  // "Marker:image" gives two more, the child's name and the component on it, hence three steps.
  auto t = headless::parse_target("GameController.vehicles[3]/child(0)/Marker:image");
  EXPECT_EQ(t.base, headless::TargetSpec::Base::field);
  EXPECT_EQ(t.type, "GameController");
  EXPECT_EQ(t.field, "vehicles");
  EXPECT_EQ(t.index, 3);
  ASSERT_EQ(t.steps.size(), 3u);
  EXPECT_EQ(t.steps[0].kind, headless::TargetSpec::Step::Kind::child_index);
  EXPECT_EQ(t.steps[1].name, "Marker");
  EXPECT_EQ(t.steps[2].kind, headless::TargetSpec::Step::Kind::component);
  // The index after a tag lands in the same member as the index after a field; the base kind tells
  // how to read it.
  auto tag = headless::parse_target("tag(Hurdles)[2]/parent");
  EXPECT_EQ(tag.tag, "Hurdles");
  EXPECT_EQ(tag.index, 2);
  EXPECT_EQ(tag.steps[0].kind, headless::TargetSpec::Step::Kind::parent);
}

// Covers the other kind of failure: lines that are well formed but do not hold when run. They are
// reported one by one, and the script goes on to its last line.
TEST(ScenarioRun, ReportsEachFailureAndGoesOn) {
  // The two Add calls log counter=5 and counter=7, so "counter=" is found twice and asking for 3
  // fails. After mark, nolog looks only at later lines, so the earlier counter=5 does not count
  // against it. Sleeper is inactive while its child Deep is active itself, which makes Deep active
  // but not shown. In total 7 expectations hold; 4 expectations fail, and the call and the press
  // that cannot be carried out bring the failures to 6.
  Outcome o = run_text(R"(load Probes
frame
expect scene "Probes"
expect scene "Main"
expect field Probe.instance /Second
call Probe.instance Add 5
call Probe.instance Add 2
expect field Probe.instance none
expect log "counter=7"
expect log contains "counter=" 2
expect log contains "counter=" 3
mark
expect nolog "counter=5"
call Probe.instance Fly
press /First
expect active /Parent/Sleeper true
expect shown /Parent/Sleeper/Deep false
expect active /Parent/Sleeper/Deep true
)");
  EXPECT_EQ(o.status, 1);
  const char* expected[] = {
      "x.scenario:4: expected scene \"Main\", found \"Probes\"",
      "x.scenario:8: expected Probe.instance none, found /Second:Probe",
      "x.scenario:11: expected 3 x a log line containing \"counter=\", found 2 such line(s)",
      "x.scenario:14: call: Probe has no operation Fly",
      "x.scenario:15: press /First: no button on /First",
      "x.scenario:16: expected /Parent/Sleeper active true, found false",
      "7 passed, 6 failed",
  };
  // Each message is searched for on its own, so neither the order nor further output matters, and
  // the full output is printed when one is absent.
  for (const char* line : expected) EXPECT_NE(o.output.find(line), std::string::npos) << line << "\n" << o.output;
}

TEST(ScenarioRun, TargetsThatFindNothingOrTooMuchAreNamed) {
  // These targets are well formed, so the script is parsed and each is looked up only when its
  // line runs. A lookup that finds nothing fails that line alone, and the later ones still report
  // theirs. A bare type such as Probe must match a single component: with several in the scene it
  // is refused rather than resolved to the first.
  Outcome o = run_text(R"(load Probes
set /Nobody true
set /Parent/child(9) true
set tag(Player) true
expect enabled Probe true
expect field Probe.wings 1
expect field Nowhere.count 1
)");
  const char* expected[] = {
      "x.scenario:2: target /Nobody: no object /Nobody",
      "x.scenario:3: target /Parent/child(9): /Parent has 2 children, no child 9",
      "x.scenario:4: target tag(Player): 0 active object(s) tagged Player",
      "x.scenario:5: target Probe: more than one Probe",
      "x.scenario:6: target Probe.wings: Probe has no field wings",
      "x.scenario:7: target Nowhere.count: unknown type Nowhere",
  };
  for (const char* line : expected) EXPECT_NE(o.output.find(line), std::string::npos) << line << "\n" << o.output;
}

// The steps are read from the probes' journal after the run, which shows which objects the engine
// really called, and in which order, beyond what the scenario's own expectations can see.
TEST(ScenarioRun, TriggerAndCollisionEventsReachTheColliderAndItsBody) {
  // The journal is shared by the whole test program, so steps left by an earlier test would end up
  // in the lists compared below.
  probe::journal().clear();
  // The second enter comes after Bay is switched off and must not reach a probe, though the
  // command itself is no failure. The car is then put 0.5 above Bay, at (0, 0.5, 0), and marked
  // there. Moving it to (3, 0, 4) covers the square root of 9 + 0.25 + 16, about 5.02, which lies
  // between 4.9 and 5.1.
  Outcome o = run_text(R"(load Triggers
frame
enter /Bay /Car
exit /Bay tag(Player)
collide /Cone /Car/Body
set /Bay false
enter /Bay /Car
place /Car at /Bay 0.5
expect position /Car 0 0.5 0
mark
place /Car 3 0 4 90
expect moved /Car 4.9 5.1
expect near /Car /Cone 4.5
)");
  EXPECT_EQ(o.status, 0) << o.output;
  using Steps = std::vector<std::string>;
  // The script names /Car, yet Bay hears "enter Body", as the collider is on the child. There is
  // no second enter after "disable". The closing "destroy" shows that the runner takes the scene
  // down before it returns.
  EXPECT_EQ(probe::steps_of("bay"), (Steps{"create", "enable", "start", "enter Body", "exit Body",
                                           "disable", "destroy"}));
  // The car's collider sits on its child: the body and the rigid body's object both hear it.
  // Both sides hear a trigger event, as with the physics world.
  EXPECT_EQ(probe::steps_of("body"), (Steps{"create", "enable", "start", "enter Bay", "exit Bay",
                                            "hit Cone", "disable", "destroy"}));
  // The same steps as for the body, though this object has no part in the collide line, which
  // names /Car/Body.
  EXPECT_EQ(probe::steps_of("car"), (Steps{"create", "enable", "start", "enter Bay", "exit Bay",
                                           "hit Cone", "disable", "destroy"}));
  // Cone takes part in the collision only, and is told of the collider it met, Body, not of the
  // car above it.
  EXPECT_EQ(probe::steps_of("cone"), (Steps{"create", "enable", "start", "hit Body", "disable", "destroy"}));
}

TEST(ScenarioRun, EachFileStartsFresh) {
  // A preference, a class-wide field and a loaded scene are the three kinds of state set up here,
  // the first two with values other than their defaults so that a reset shows. The "fresh" command
  // must drop them within the same file.
  Outcome o = run_text(R"(pref int UnlockedLevels 4
assign StaticVariable.count 2
load Probes
fresh
expect pref UnlockedLevels absent
expect field StaticVariable.count 0
expect scene "Probes"
)");
  // The last expectation is meant to fail: its message is how the test sees that no scene is
  // loaded any more. That makes 2 passed and 1 failed the right result.
  EXPECT_NE(o.output.find("x.scenario:7: expected scene \"Probes\", found no scene"), std::string::npos)
      << o.output;
  EXPECT_NE(o.output.find("2 passed, 1 failed"), std::string::npos) << o.output;
}

}  // namespace
