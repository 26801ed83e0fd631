// The level lists' paging: where a drag settles, and dragging a real level list of "Main" with
// the pointer (buttons closed while dragging, so the lift never chooses a level).

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <string>

#include "core/Modes.h"
#include "core/PrefKeys.h"
#include "frontend/SlideList.h"
#include "frontend/SlideSnapping.h"
#include "platform/engine/engine.h"

namespace {

using loadspot::SlideSnapping;

TEST(SlideSnapping, ReleaseSettlesOnTheNearestPageOrTheOneFlungTo) {
  struct Case {
    float offset, velocity;
    int page;
    const char* what;
  };
  // Three pages of 1000 px: page p rests at -1000 p.
  const Case cases[] = {
      {0, 0, 0, "at rest"},
      {-400, 0, 0, "less than half a page dragged: back"},
      {-600, 0, 1, "more than half a page dragged: onwards"},
      {-100, -600, 1, "a short flick to the left turns the page"},
      {-100, -400, 0, "too slow for a flick"},
      {-900, 600, 0, "a short flick back from page 1"},
      {-1100, 600, 1, "dragged on, then flung back: the page it came from"},
      {-1900, 0, 2, "nearest is the last page"},
      {200, 900, 0, "flung back beyond the first page"},
      {-2150, -900, 2, "flung on beyond the last page"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(SlideSnapping::settle_page(c.offset, c.velocity, 3, 1000.0f), c.page);
  }
  EXPECT_EQ(SlideSnapping::settle_page(-3000, -900, 1, 1000.0f), 0) << "a single page";
}

// Drags from x0 to x1 in `frames` steps of 1/60 s, then holds still for `hold` frames.
void drag(SlideSnapping& s, float x0, float x1, int frames, int hold = 0) {
  s.press(x0);
  for (int k = 1; k <= frames; ++k)
    s.move(x0 + (x1 - x0) * static_cast<float>(k) / frames, 1 / 60.0f);
  for (int k = 0; k < hold; ++k) s.move(x1, 1 / 60.0f);
  s.release();
}

void glide(SlideSnapping& s, int frames = 120) {
  for (int k = 0; k < frames; ++k) s.step(1 / 60.0f);
}

TEST(SlideSnapping, DragsFlicksAndTaps) {
  SlideSnapping s;
  s.configure(3, 1000.0f);

  drag(s, 700, 300, 10);  // 400 px in 1/6 s: a flick
  EXPECT_EQ(s.page(), 1);
  glide(s);
  EXPECT_TRUE(s.settled());
  EXPECT_FLOAT_EQ(s.offset(), -1000.0f);

  drag(s, 700, 400, 60, 20);  // slow, then held still before the lift: no flick
  EXPECT_EQ(s.page(), 1);
  glide(s);
  EXPECT_FLOAT_EQ(s.offset(), -1000.0f);

  drag(s, 500, 508, 2);  // a tap that shook a little
  EXPECT_FALSE(s.dragged());
  EXPECT_EQ(s.page(), 1);

  drag(s, 900, 100, 60, 20);  // most of a page, slowly
  EXPECT_TRUE(s.dragged());
  EXPECT_EQ(s.page(), 2);
}

TEST(SlideSnapping, ResistsBeyondTheEndsAndCatchesAGlidingList) {
  SlideSnapping s;
  s.configure(2, 1000.0f);
  s.press(100);
  s.move(500, 1 / 60.0f);
  EXPECT_FLOAT_EQ(s.offset(), 400.0f * SlideSnapping::EdgeResistance);
  s.release();
  glide(s);
  EXPECT_FLOAT_EQ(s.offset(), 0.0f);

  s.go_to(1);
  glide(s, 3);
  const float caught = s.offset();
  ASSERT_LT(caught, 0.0f);
  ASSERT_GT(caught, -1000.0f);
  s.press(600);
  s.move(600, 1 / 60.0f);
  EXPECT_FLOAT_EQ(s.offset(), caught) << "a finger stops a gliding list where it is";
}

TEST(SlideSnapping, PagesStayWithinRange) {
  SlideSnapping s;
  s.configure(5, 500.0f);
  s.jump_to(4);
  s.configure(3, 500.0f);
  EXPECT_EQ(s.page(), 2);
  EXPECT_FLOAT_EQ(s.offset(), -1000.0f);
  s.go_to(7);
  EXPECT_EQ(s.page(), 2);
  s.go_to(-1);
  EXPECT_EQ(s.page(), 0);
  s.configure(0, -3.0f);  // nonsense sizes still give one usable page
  EXPECT_EQ(s.pages(), 1);
  EXPECT_GT(s.page_width(), 0.0f);
}

// The car parking list of "Main", opened with levels 0 to 14 unlocked.
// Columns and Rows are scene numbers: their product (a page of buttons) stays in range however
// large they are, and a page of more places than there are buttons holds them all.
TEST(SlideList, ColumnsAndRowsAtTheTopOfTheRangeMakeOnePage) {
  engine::Runtime& rt = engine::runtime();
  engine::Object* holder = rt.scenes().create_object("Levels");
  holder->set_active(false);
  holder->add_component<engine::UiRect>()->size = {1000.0f, 400.0f};
  engine::Object* content = rt.scenes().create_object("Content", holder);
  content->add_component<engine::UiRect>();
  for (int k = 0; k < 3; ++k)
    rt.scenes().create_object("Level" + std::to_string(k), content)->add_component<engine::UiRect>();
  auto* list = holder->add_component<loadspot::SlideList>();
  list->Content = content;
  list->Columns = INT32_MAX;
  list->Rows = INT32_MAX;
  holder->set_active(true);
  rt.frame(1 / 60.0f);
  // One page as wide as the list (a wrapped product of 1 would make three).
  EXPECT_FLOAT_EQ(content->get_component<engine::UiRect>()->size.x, 1000.0f);
  EXPECT_EQ(list->CurrentPage(), 0);
  for (std::size_t k = 0; k < 3; ++k)
    EXPECT_TRUE(std::isfinite(content->child(k)->get_component<engine::UiRect>()->offset.x));
  holder->destroy();
  rt.frame(1 / 60.0f);
}

class SlideListDrag : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Runtime& rt = engine::runtime();
    rt.reset();
    rt.prefs().clear();
    engine::input().clear();
    rt.scenes().set_data_root(LOADSPOT_SOURCE_DIR);
    rt.scenes().load_build_list();
    rt.prefs().set_int(loadspot::PrefKeys::Mode_Select, 3);
    rt.prefs().set_int(loadspot::CarParking.unlocked_key, 14);
    rt.scenes().load_now("Main");
    panel().set_active(true);
    rt.frame(1 / 60.0f);
  }
  void TearDown() override {
    engine::input().clear();
    engine::runtime().reset();
    engine::runtime().prefs().clear();
  }

  engine::Object& at(const std::string& path) {
    engine::Object* o = engine::runtime().scenes().find(path);
    if (!o) throw std::runtime_error("no object " + path);
    return *o;
  }
  engine::Object& panel() { return at("/Canvas/CarParkingLevels"); }
  loadspot::SlideList& list() {
    return *at("/Canvas/CarParkingLevels/List").get_component<loadspot::SlideList>();
  }
  float content_offset() {
    return at("/Canvas/CarParkingLevels/List/Content").get_component<engine::UiRect>()->offset.x;
  }
  engine::Button& level(int n) {
    return *at("/Canvas/CarParkingLevels/List/Content/Level" + std::to_string(n))
                .get_component<engine::Button>();
  }
  void finger(glm::vec2 at, bool down) {
    engine::input().pointers = {engine::Pointer{7, at, down}};
    engine::runtime().frame(1 / 60.0f);
  }
  void lift() {
    engine::input().pointers.clear();
    engine::runtime().frame(1 / 60.0f);
  }
};

TEST_F(SlideListDrag, OpensOnThePageOfTheHighestOpenLevel) {
  EXPECT_EQ(list().CurrentPage(), 1);  // level 14 of ten per page
  EXPECT_FLOAT_EQ(content_offset(), -1050.0f);
  EXPECT_TRUE(level(15).interactable);
  EXPECT_FALSE(level(16).interactable) << "locked";
}

TEST_F(SlideListDrag, AFlickTurnsThePageAndNoButtonTakesTheLift) {
  // The list's rectangle spans x 115..1165 on a 1280x720 screen.
  finger({400, 400}, true);
  for (int k = 1; k <= 8; ++k) {
    finger({400.0f + 60.0f * static_cast<float>(k), 400}, true);
    EXPECT_FALSE(level(12).interactable) << "frame " << k << " of the drag";
  }
  lift();
  EXPECT_FALSE(level(12).interactable) << "the frame the finger lifted";
  EXPECT_EQ(list().CurrentPage(), 0);
  for (int k = 0; k < 90; ++k) engine::runtime().frame(1 / 60.0f);
  EXPECT_FLOAT_EQ(content_offset(), 0.0f);
  EXPECT_TRUE(level(12).interactable);
  EXPECT_FALSE(level(20).interactable) << "locked levels stay closed after a drag";
}

TEST_F(SlideListDrag, FingersOutsideTheListAndTapsLeaveItAlone) {
  finger({400, 660}, true);  // below the list, on the back button's row
  finger({1000, 660}, true);
  lift();
  EXPECT_EQ(list().CurrentPage(), 1);

  finger({600, 400}, true);  // a tap on a button
  EXPECT_TRUE(level(12).interactable);
  finger({604, 401}, true);
  EXPECT_TRUE(level(12).interactable) << "a tap never closes the buttons";
  lift();
  EXPECT_EQ(list().CurrentPage(), 1);
}

TEST_F(SlideListDrag, HidingTheListMidDragSettlesIt) {
  finger({900, 400}, true);
  finger({500, 400}, true);
  panel().set_active(false);
  lift();
  panel().set_active(true);
  engine::runtime().frame(1 / 60.0f);
  EXPECT_FLOAT_EQ(content_offset(), -1050.0f * static_cast<float>(list().CurrentPage()));
  EXPECT_TRUE(level(12).interactable);
}

}  // namespace

namespace {

// The page buttons are lit only where they lead somewhere; the hint names the level to win.
TEST_F(SlideListDrag, PageButtonsLightOnlyWhereTheyLeadAndTheHintNamesTheLevelToWin) {
  engine::Button& previous = *at("/Canvas/CarParkingLevels/PreviousButton").get_component<engine::Button>();
  engine::Button& next = *at("/Canvas/CarParkingLevels/NextButton").get_component<engine::Button>();
  // Levels 1 to 15 are open: level 15 is won next, and that opens level 16.
  EXPECT_EQ(at("/Canvas/CarParkingLevels/LockedHint").get_component<engine::Text>()->text,
            "Win level 15 to open level 16; each level won opens the next");
  struct Case {
    int page;
    bool previous_lit, next_lit;
  } cases[] = {{0, false, true}, {2, true, true}, {4, true, false}};  // 50 levels: pages 0 to 4
  for (const Case& c : cases) {
    SCOPED_TRACE(c.page);
    list().ShowPage(c.page);
    for (int k = 0; k < 60; ++k) engine::runtime().frame(1 / 60.0f);
    EXPECT_EQ(list().CurrentPage(), c.page);
    EXPECT_EQ(previous.interactable, c.previous_lit);
    EXPECT_EQ(next.interactable, c.next_lit);
    EXPECT_LT(next.object().get_component<engine::Image>()->color.a, c.next_lit ? 1.1f : 0.5f);
  }
  // The dark ">" on the last page does nothing.
  next.press();
  for (int k = 0; k < 60; ++k) engine::runtime().frame(1 / 60.0f);
  EXPECT_EQ(list().CurrentPage(), 4);
}

}  // namespace
