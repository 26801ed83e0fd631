// The typewriter text: its timeline (start delay, one character per step, the four-second hold,
// the panel hidden), letters counted as characters, Typer, TypeOff, and time standing still.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontend/Typing.h"
#include "tests/engine/fixture.h"

namespace {

using loadspot::Typing;

class TypingTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    panel_ = rt().scenes().create_object("Panel");
    engine::Object* label = rt().scenes().create_object("Label", panel_);
    text_ = label->add_component<engine::Text>();
    typing_ = label->add_component<Typing>();
  }

  struct Step {
    double at;
    std::string text;
  };
  // Runs frames of `dt` for `seconds` and notes every write that changed the text (and the
  // first one, which shows the empty text over an empty text: noted by its time).
  std::vector<Step> record(double seconds, float dt) {
    std::vector<Step> steps;
    std::string last = text_->text;
    const double end = rt().time().game_time + seconds;
    while (rt().time().game_time < end) {
      rt().frame(dt);
      if (text_->text != last) {
        last = text_->text;
        steps.push_back({rt().time().game_time, last});
      }
    }
    return steps;
  }

  engine::Object* panel_ = nullptr;
  engine::Text* text_ = nullptr;
  Typing* typing_ = nullptr;
};

TEST_F(TypingTest, HelloWorldTypesInAfterTwoSecondsAndClearsFourSecondsAfterTheLastStep) {
  ASSERT_EQ(typing_->textComp.get(), text_) << "the text of its own object, found at creation";
  typing_->start_routine("TypeIn");
  const float dt = 0.004f;  // shorter than a typing step: every step shows on its own
  std::vector<Step> steps = record(1.99, dt);
  EXPECT_TRUE(steps.empty()) << "nothing shows during the start delay";

  steps = record(0.2, dt);
  ASSERT_EQ(steps.size(), 11u) << "11 visible steps after the empty first one";
  EXPECT_EQ(steps.front().text, "H");
  EXPECT_EQ(steps.back().text, "Hello World");
  // The empty first step came at 2.0 s, so "H" comes one typing delay later.
  EXPECT_NEAR(steps.front().at, 2.01, 2 * dt);
  for (std::size_t k = 1; k < steps.size(); ++k) {
    EXPECT_EQ(steps[k].text, std::string("Hello World").substr(0, k + 1));
    EXPECT_NEAR(steps[k].at - steps[k - 1].at, 0.01, dt + 1e-6);
  }
  const double last = steps.back().at;

  record(last + 3.99 - rt().time().game_time, dt);
  EXPECT_TRUE(panel_->active_self()) << "held for four seconds";
  EXPECT_EQ(text_->text, "Hello World");
  record(0.03, dt);
  EXPECT_FALSE(panel_->active_self()) << "the panel around the text closes";
  EXPECT_EQ(text_->text, "");
  EXPECT_FALSE(typing_->object().active_in_scene());
}

TEST_F(TypingTest, AnEmptyMessageShowsOnceThenHoldsAndCloses) {
  typing_->message = "";
  text_->text = "old";
  typing_->start_routine("TypeIn");
  frames(1, 0.004f);
  record(2.0, 0.004f);
  EXPECT_EQ(text_->text, "") << "the one step shows the empty text";
  record(3.9, 0.004f);
  EXPECT_TRUE(panel_->active_self());
  record(0.2, 0.004f);  // 2.0 + 0.01 + 4.0 s after the start
  EXPECT_FALSE(panel_->active_self());
}

TEST_F(TypingTest, LettersAreCharactersNotBytes) {
  typing_->Typer("Caf\xc3\xa9 \xe2\x82\xac\xf0\x9f\x9a\x97", 0.0f);  // "Café €🚗"
  std::vector<Step> steps = record(0.2, 0.004f);
  std::vector<std::string> want = {"C",
                                   "Ca",
                                   "Caf",
                                   "Caf\xc3\xa9",
                                   "Caf\xc3\xa9 ",
                                   "Caf\xc3\xa9 \xe2\x82\xac",
                                   "Caf\xc3\xa9 \xe2\x82\xac\xf0\x9f\x9a\x97"};
  ASSERT_EQ(steps.size(), want.size());
  for (std::size_t k = 0; k < want.size(); ++k) EXPECT_EQ(steps[k].text, want[k]);

  struct Case {
    const char* text;
    std::size_t count;
    const char* prefix;
    std::size_t characters;
  };
  const Case cases[] = {
      {"", 3, "", 0},
      {"abc", 5, "abc", 3},
      {"\xc3\xa9t\xc3\xa9", 1, "\xc3\xa9", 3},
      {"a\xe2\x82", 2, "a\xe2", 3},  // a cut-off sequence: one character per byte
      {"\xff\xfe"
       "b",
       2, "\xff\xfe", 3},       // bytes that start nothing
      {"\xc3(", 1, "\xc3", 2},  // a lead byte without its continuation
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(Typing::first_characters(c.text, c.count), c.prefix);
    EXPECT_EQ(Typing::character_count(c.text), c.characters);
  }
}

TEST_F(TypingTest, TyperTakesItsStartTimeAndKeepsTheTypingDelay) {
  typing_->typingDelay = 0.05f;
  typing_->Typer("Go!", 0.5f);
  EXPECT_EQ(typing_->message, "Go!");
  EXPECT_FLOAT_EQ(typing_->startdelay, 0.5f);
  EXPECT_FLOAT_EQ(typing_->typingDelay, 0.05f);
  std::vector<Step> steps = record(1.0, 0.004f);
  ASSERT_EQ(steps.size(), 3u);
  // Each wait begins in the frame its step ran: up to a frame late per step.
  EXPECT_NEAR(steps[0].at, 0.55, 2 * 0.004);
  EXPECT_NEAR(steps[2].at, 0.65, 3 * 0.004);
  EXPECT_EQ(steps[2].text, "Go!");
}

TEST_F(TypingTest, TimeScaleZeroStandsTypingErasingAndTheHoldStill) {
  typing_->Typer("Hello World", 0.0f);
  frames(5, 0.004f);
  std::string part = text_->text;
  ASSERT_FALSE(part.empty());
  ASSERT_NE(part, "Hello World");
  rt().time().time_scale = 0.0f;
  frames(600);
  EXPECT_EQ(text_->text, part) << "typing stands still";
  rt().time().time_scale = 1.0f;
  frames(30);
  EXPECT_EQ(text_->text, "Hello World");
  rt().time().time_scale = 0.0f;
  frames(600);
  EXPECT_TRUE(panel_->active_self()) << "the hold stands still";
  rt().time().time_scale = 1.0f;
  frames(250);
  EXPECT_FALSE(panel_->active_self());
}

TEST_F(TypingTest, TypeOffErasesFromTheEndAndLeavesThePanelShown) {
  text_->text = "Hello World";
  typing_->typingDelay = 0.1f;
  typing_->start_routine("TypeOff");
  EXPECT_EQ(text_->text, "Hello World") << "the first step shows the whole message";
  std::vector<Step> steps = record(1.5, 1.0f / 60.0f);
  ASSERT_EQ(steps.size(), 11u);
  for (std::size_t k = 0; k < steps.size(); ++k)
    EXPECT_EQ(steps[k].text, std::string("Hello World").substr(0, 10 - k));
  record(5.0, 1.0f / 60.0f);
  EXPECT_TRUE(panel_->active_self());
  EXPECT_EQ(text_->text, "");
}

TEST_F(TypingTest, TwoTypersShareTheTextAndOneHoldClosesThePanel) {
  typing_->Typer("First", 0.0f);
  frames(2, 0.004f);
  typing_->Typer("Second message", 0.0f);
  record(0.3, 0.004f);
  EXPECT_EQ(text_->text, "Second message") << "the message is read at every step";
  record(4.0, 0.004f);
  EXPECT_FALSE(panel_->active_self());
  EXPECT_EQ(text_->text, "");
  // The panel opens again later: nothing left over types into it.
  panel_->set_active(true);
  record(5.0, 0.004f);
  EXPECT_EQ(text_->text, "");
  EXPECT_TRUE(panel_->active_self());
}

}  // namespace
