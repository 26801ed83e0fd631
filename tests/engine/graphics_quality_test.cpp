// The graphics setting's default: the highest level whose frames, as measured in the first
// seconds of play, keep 60 frames a second; chosen once, stored, logged, and never over a
// level the player stored.

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "platform/engine/graphics_quality.h"
#include "platform/engine/log.h"
#include "platform/engine/runtime.h"

namespace {

using engine::GraphicsLevel;

// Gives n frame times in seconds from milliseconds. With slow_every set, frames 0, slow_every, 2 *
// slow_every and so on take slow_ms: (10, 200, 60, 10) makes 20 slow frames of 200. The default 0
// means no slow frames, and is tested first so that the modulo never divides by zero.
std::vector<float> frames_of(float ms, int n, float slow_ms = 0, int slow_every = 0) {
  std::vector<float> v;
  for (int k = 0; k < n; ++k) v.push_back((slow_every && k % slow_every == 0 ? slow_ms : ms) / 1000.0f);
  return v;
}

TEST(GraphicsDefault, TheHighestLevelThatKeepsSixtyFramesASecond) {
  struct Case {
    const char* what;
    std::vector<float> frames;
    GraphicsLevel measured_at, expected;
  };
  // Frame times are judged relative to the level they were measured at: 10 ms at HIGH leaves room
  // to stay there, while the same 10 ms at LOW only reaches MEDIUM, because the dearer levels
  // would take longer. The 17.5 ms case is over the exact 16.67 ms of 60 frames a second and must
  // still pass.
  const Case cases[] = {
      {"fast frames at HIGH stay HIGH", frames_of(9, 180), GraphicsLevel::high, GraphicsLevel::high},
      {"a 60 Hz wait's jitter is no slowness", frames_of(17.5f, 180), GraphicsLevel::high, GraphicsLevel::high},
      {"too slow for HIGH, fast enough at MEDIUM's cost", frames_of(24, 180), GraphicsLevel::high,
       GraphicsLevel::medium},
      {"only LOW's cost fits", frames_of(40, 90), GraphicsLevel::high, GraphicsLevel::low},
      {"nothing fits: LOW", frames_of(100, 30), GraphicsLevel::high, GraphicsLevel::low},
      // A hitch in ten frames is under the 80th percentile; one in four is not.
      {"rare hitches are not the pace", frames_of(10, 200, 60, 10), GraphicsLevel::high, GraphicsLevel::high},
      {"frequent slow frames are", frames_of(10, 200, 40, 4), GraphicsLevel::high, GraphicsLevel::low},
      // Measured at LOW, fast frames show that the dearer levels fit too.
      {"fast at LOW goes up to HIGH", frames_of(5, 180), GraphicsLevel::low, GraphicsLevel::high},
      {"middling at LOW goes up to MEDIUM", frames_of(10, 180), GraphicsLevel::low, GraphicsLevel::medium},
  };
  for (const Case& c : cases) {
    const engine::GraphicsChoice choice = engine::choose_graphics_level(c.frames, c.measured_at);
    EXPECT_EQ(choice.level, c.expected) << c.what << ": " << choice.reason;
    // All the frames in these cases are usable, so none may be dropped from the count.
    EXPECT_EQ(choice.frames, c.frames.size()) << c.what;
    // The reason has to name the level the frames were measured at, which can differ from the
    // level chosen.
    EXPECT_NE(choice.reason.find(engine::word_of(c.measured_at)), std::string::npos) << choice.reason;
  }
}

TEST(GraphicsDefault, NoUsableFramesIsLowAndSaysSo) {
  const std::vector<float> none;
  EXPECT_EQ(engine::choose_graphics_level(none, GraphicsLevel::high).level, GraphicsLevel::low);
  // Zero, negative and not-a-number times are discarded, so this list must end up the same as an
  // empty one: LOW, with a count of 0.
  const std::vector<float> broken = {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN()};
  const engine::GraphicsChoice c = engine::choose_graphics_level(broken, GraphicsLevel::high);
  EXPECT_EQ(c.level, GraphicsLevel::low);
  EXPECT_EQ(c.frames, 0u);
  EXPECT_EQ(c.reason, "no frames were measured");
}

// The settings and the preferences outlive a single test, so both are put back on each side of it;
// a level left stored by one test would otherwise stop the next from measuring.
class GraphicsSettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::runtime().reset();
    engine::runtime().prefs().clear();
  }
  void TearDown() override {
    engine::runtime().prefs().clear();
    engine::runtime().reset();
  }
  engine::GraphicsSettings& g = engine::graphics();
};

TEST_F(GraphicsSettingsTest, MeasuresAtHighThenStoresAndLogsTheChoiceOnce) {
  EXPECT_FALSE(g.stored());
  EXPECT_EQ(g.level(), GraphicsLevel::high) << "the frames are measured at the dearest level";
  const std::size_t mark = engine::log().size();
  // Loads and hitches (over a quarter of a second) are not counted; the warm-up is not either.
  g.observe_frame(2.0f);
  // 17 frames of 30 ms make 0.51 s, just past the warm-up.
  for (int k = 0; k < 17; ++k) g.observe_frame(0.030f);  // the warm-up (half a second): slow, not counted
  EXPECT_TRUE(g.measuring());
  // Frames that take 12 ms of their own, 60 a second: three seconds of play are 180 frames.
  int frames = 0;
  // The first argument is the frame's own work, the second the time from frame to frame. The limit
  // of 1000 ends the loop if measuring never finishes.
  while (g.measuring() && frames < 1000) {
    g.observe_frame(0.012f, 1.0f / 60.0f);
    ++frames;
  }
  EXPECT_FALSE(g.measuring());
  EXPECT_NEAR(frames, engine::GraphicsSettings::measure_seconds * 60.0f, 2);
  EXPECT_TRUE(g.stored());
  EXPECT_EQ(engine::runtime().prefs().get_text(engine::GraphicsSettings::pref_key), "HIGH");
  ASSERT_TRUE(g.last_choice());
  // 12 ms is the work time, not the 16.7 ms interval, so waiting for the display does not count as
  // slowness.
  EXPECT_NEAR(g.last_choice()->typical_ms, 12.0, 0.01);
  int said = 0;
  for (const engine::LogLine& line : engine::log().lines_since(mark))
    if (line.text.rfind("graphics quality HIGH chosen from the first 3 s of play: ", 0) == 0) ++said;
  // Counted from the mark, and matched at the start of the line, so a second announcement would
  // fail here.
  EXPECT_EQ(said, 1);
  // Once chosen, nothing more is measured.
  for (int k = 0; k < 500; ++k) g.observe_frame(0.2f);
  // Frames of 0.2 s are below the quarter-second cut-off, so they would count if measuring were
  // still going on, and would pull the level down.
  EXPECT_EQ(g.level(), GraphicsLevel::high);
}

TEST_F(GraphicsSettingsTest, APlayersChoiceIsNeverMeasuredOver) {
  // 60 frames of 50 ms are 3 s in all, but the first half second is warm-up, so the three measured
  // seconds are not yet full and the choice is still open.
  for (int k = 0; k < 60; ++k) g.observe_frame(0.05f);
  g.set_level(GraphicsLevel::high);  // chosen while the frames were still being measured
  EXPECT_FALSE(g.measuring());
  // Ten more seconds, enough to complete a measurement. At 50 ms a frame it would choose LOW, so
  // HIGH still being stored shows that the player's level won.
  for (int k = 0; k < 200; ++k) g.observe_frame(0.05f);
  EXPECT_EQ(engine::runtime().prefs().get_text(engine::GraphicsSettings::pref_key), "HIGH");
  // Empty because no measurement ever reached a choice; a level set by the player does not fill it
  // in.
  EXPECT_FALSE(g.last_choice());
}

TEST_F(GraphicsSettingsTest, ADamagedStoredLevelDrawsAtMediumAndSaysSoOnce) {
  // Written straight to the preferences, since set_level takes only real levels.
  engine::runtime().prefs().set_text(engine::GraphicsSettings::pref_key, "ULTRA");
  const std::size_t mark = engine::log().size();
  EXPECT_EQ(g.level(), GraphicsLevel::medium);
  // The second read must give the same fallback without adding another warning to the log.
  EXPECT_EQ(g.level(), GraphicsLevel::medium);
  int warned = 0;
  for (const engine::LogLine& line : engine::log().lines_since(mark))
    if (line.text.find("\"ULTRA\" is none of LOW, MEDIUM, HIGH") != std::string::npos) ++warned;
  EXPECT_EQ(warned, 1);
  EXPECT_FALSE(g.measuring()) << "a stored value, even a damaged one, is the player's";
}

TEST(GraphicsLevels, CycleAndCostMoreAsTheyGoUp) {
  EXPECT_EQ(engine::next_graphics_level(GraphicsLevel::low), GraphicsLevel::medium);
  EXPECT_EQ(engine::next_graphics_level(GraphicsLevel::medium), GraphicsLevel::high);
  EXPECT_EQ(engine::next_graphics_level(GraphicsLevel::high), GraphicsLevel::low);
  // The words are what gets stored, so each level must survive the trip to its word and back.
  for (GraphicsLevel l : {GraphicsLevel::low, GraphicsLevel::medium, GraphicsLevel::high})
    EXPECT_EQ(engine::graphics_level_from_word(engine::word_of(l)), l);
  EXPECT_FALSE(engine::graphics_level_from_word("low")) << "the stored words are upper case";
  const auto& low = engine::GraphicsQuality::of(GraphicsLevel::low);
  const auto& medium = engine::GraphicsQuality::of(GraphicsLevel::medium);
  const auto& high = engine::GraphicsQuality::of(GraphicsLevel::high);
  // The costs must rise strictly from level to level, as the choice scales measured times between
  // levels by what they cost.
  EXPECT_LT(low.relative_cost, medium.relative_cost);
  EXPECT_LT(medium.relative_cost, high.relative_cost);
  EXPECT_EQ(low.msaa_samples, 0) << "no anti-aliasing on LOW";
  EXPECT_FALSE(low.shadows.enabled());
  EXPECT_LT(low.render_scale, 1.0f);
  EXPECT_GT(high.shadows.map_size, medium.shadows.map_size);
}

}  // namespace
