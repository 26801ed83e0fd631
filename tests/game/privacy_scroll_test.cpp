// Wrapping the privacy notice into the lines its scrolling view shows.

#include <gtest/gtest.h>

#include "services/PrivacyTextScroll.h"

namespace {

TEST(WrapLines, BreaksAtBlanksLineBreaksAndLongWords) {
  struct Case {
    const char* name;
    std::string text;
    int width;
    std::vector<std::string> lines;
  } cases[] = {
      {"fits", "short", 10, {"short"}},
      {"at a blank", "one two three", 8, {"one two", "three"}},
      {"paragraphs and an empty line", "a\n\nb\r\nc", 5, {"a", "", "b", "c"}},
      {"a word longer than the line", "abcdefghij", 4, {"abcd", "efgh", "ij"}},
      {"characters, not bytes", "äöü äöü", 3, {"äöü", "äöü"}},
      {"nothing", "", 5, {""}},
  };
  for (const Case& c : cases) EXPECT_EQ(loadspot::wrap_lines(c.text, c.width), c.lines) << c.name;
}

}  // namespace

#include "tests/engine/fixture.h"

namespace {

// A view of 4 lines (400 x 200 pixels at the top left of a 1280 x 720 screen without a banner's
// strip) over a notice of 20 lines: the wheel over it and a finger dragged on it scroll it.
class NoticeScroll : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    reserved_ = engine::UiRect::reserved_bottom;
    engine::UiRect::reserved_bottom = 0.0f;
    engine::input().clear();
    engine::input().screen_size = {1280.0f, 720.0f};
    engine::Object* source = rt().scenes().create_object("Source");
    auto* text = source->add_component<engine::Text>();
    for (int k = 1; k <= 20; ++k) text->text += "line " + std::to_string(k) + "\n";
    engine::Object* view = rt().scenes().create_object("View");
    auto* r = view->add_component<engine::UiRect>();
    r->anchor = r->pivot = {0.0f, 0.0f};
    r->size = {400.0f, 200.0f};
    auto* shown = view->add_component<engine::Text>();
    scroll = view->add_component<loadspot::PrivacyTextScroll>();
    scroll->Source = text;
    scroll->View = shown;
    scroll->Lines = 4;
    scroll->CharsPerLine = 40;
    frames(2);
  }
  void TearDown() override {
    engine::input().clear();
    engine::UiRect::reserved_bottom = reserved_;
    EngineTest::TearDown();
  }
  void wheel(float notches, glm::vec2 at) {
    engine::input().wheel = notches;
    engine::input().wheel_at = at;
    rt().frame(1.0f / 60.0f);
    engine::input().end_frame();
  }
  void finger(glm::vec2 at, bool down) {
    engine::input().pointers = {{7, at, down}};
    rt().frame(1.0f / 60.0f);
  }
  loadspot::PrivacyTextScroll* scroll = nullptr;
  float reserved_ = 0.0f;
};

TEST_F(NoticeScroll, TheWheelOverTheViewAndAFingerDraggedOnItScrollTheNotice) {
  ASSERT_EQ(scroll->first_line(), 0);
  wheel(-1.0f, {200.0f, 100.0f});  // towards the player: further down the text
  EXPECT_EQ(scroll->first_line(), 3);
  wheel(-1.0f, {900.0f, 100.0f});  // not over the view
  EXPECT_EQ(scroll->first_line(), 3);
  wheel(-10.0f, {200.0f, 100.0f});
  EXPECT_EQ(scroll->first_line(), 17) << "stops with the last line at the bottom";
  wheel(10.0f, {200.0f, 100.0f});
  EXPECT_EQ(scroll->first_line(), 0);

  // A finger up by two lines' height (a line is 50 pixels) shows two lines further down.
  finger({200.0f, 150.0f}, true);
  finger({200.0f, 100.0f}, true);
  finger({200.0f, 50.0f}, true);
  EXPECT_EQ(scroll->first_line(), 2);
  finger({200.0f, 50.0f}, false);
  // A finger that went down elsewhere and moves over the view does not scroll it.
  finger({900.0f, 150.0f}, true);
  finger({200.0f, 0.0f}, true);
  EXPECT_EQ(scroll->first_line(), 2);
  finger({200.0f, 0.0f}, false);
}

}  // namespace
