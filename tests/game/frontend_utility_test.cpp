// The frame-time overlay, the shop's store links and its one persistent object, the object and
// animator switches, and the engine's slider.

#include <gtest/gtest.h>

#include <string>

#include "frontend/AnimationEnabler.h"
#include "frontend/ColorPicker.h"
#include "frontend/FPSDisplay1.h"
#include "frontend/FrameTimeToggle.h"
#include "frontend/GOEnabler.h"
#include "frontend/PaintChooser.h"
#include "frontend/PlayerPaint.h"
#include "frontend/Shop.h"
#include "frontend/StoreLinks.h"
#include "tests/engine/fixture.h"

namespace {

using loadspot::FPSDisplay1;

// Checks small front-end components by their visible effects: overlay items, active flags, opened
// addresses, log lines and stored preferences. The first test calls the label formatter directly;
// the others run inside the engine fixture, with objects built in code or taken from the
// "FrontEnd" scene. Components that act when shown are added to an inactive object, given their
// fields and only then activated. Input, the screen size and UiRect::reserved_bottom are shared by
// the whole process, so tests that change them set them back for the tests that follow.
TEST(FPSDisplay1Label, MillisecondsWithOneDecimalAndWholeFramesPerSecond) {
  struct Case {
    float delta;
    const char* text;
  };
  // The rate is the inverse of the frame time: 1/144 s is 6.94 ms, shown as 6.9, and 144 fps. A
  // delta of zero has to give 0 fps instead of a division by zero.
  const Case cases[] = {
      {1.0f / 60.0f, "16.7 ms (60 fps)"},  {1.0f / 30.0f, "33.3 ms (30 fps)"},
      {0.004f, "4.0 ms (250 fps)"},        {0.25f, "250.0 ms (4 fps)"},
      {1.0f / 144.0f, "6.9 ms (144 fps)"}, {0.0f, "0.0 ms (0 fps)"},  // before the first frame
  };
  for (const Case& c : cases) EXPECT_EQ(FPSDisplay1::label(c.delta), c.text) << c.delta;
}

class UtilityTest : public EngineTest {};

TEST_F(UtilityTest, TheOverlaySettlesOnTheRealFrameTimeAlsoWhilePausedAndScalesWithTheScreen) {
  engine::Object* o = rt().scenes().create_object("Overlay");
  auto* fps = o->add_component<FPSDisplay1>();
  EXPECT_FLOAT_EQ(fps->deltaTime, 0.0f);
  frames(1);
  // The smoothed time starts at 0, so the first gap is the whole 1/60 s and one tenth of it is
  // about 0.00167 s.
  EXPECT_NEAR(fps->deltaTime, 0.1f / 60.0f, 1e-6) << "one tenth of the gap per frame";
  rt().time().time_scale = 0.0f;  // a paused game: real time still counts
  // After 200 more frames about 0.9^201 of the first gap is left, far below what the label shows.
  // Had the overlay used scaled time, the value would have sunk towards 0 instead.
  frames(200);
  EXPECT_EQ(FPSDisplay1::label(fps->deltaTime), "16.7 ms (60 fps)");

  // The screen size is read while drawing, so it is changed just around the draw and put back at
  // once.
  engine::input().screen_size = {1920.0f, 1080.0f};
  engine::Overlay overlay;
  rt().draw_overlay(overlay);
  engine::input().screen_size = {1280.0f, 720.0f};
  // A pale plate first, the text over it.
  ASSERT_EQ(overlay.items().size(), 2u);
  const engine::Overlay::Item& plate = overlay.items()[0];
  EXPECT_EQ(plate.kind, engine::Overlay::Item::Kind::box);
  EXPECT_EQ(plate.position, glm::vec2(0.0f, 0.0f));
  // The label has 16 characters; at half the font size each that is 108 * 0.5 * 16 = 864 px.
  EXPECT_GT(plate.size.x, 108.0f * 0.5f * 16.0f) << "as wide as the text";
  EXPECT_GE(plate.size.y, 108.0f) << "a line of text high";
  EXPECT_GT(plate.color.r + plate.color.g + plate.color.b, 2.5f) << "pale under the dark text";
  const engine::Overlay::Item& label = overlay.items()[1];
  EXPECT_EQ(label.text, "16.7 ms (60 fps)");
  EXPECT_EQ(label.font_size, 108);
  EXPECT_EQ(label.position, glm::vec2(0.0f, 0.0f));
  // The text area is only 21 px high for a 108 px font, so the plate cannot take its height from
  // this area and is checked against the font size above.
  EXPECT_EQ(label.size, glm::vec2(1920.0f, 21.0f));
  EXPECT_EQ(label.color, glm::vec4(0.0f, 0.0f, 0.5f, 1.0f));
  // The font is a tenth of the screen height and the area two hundredths, rounded down: 1080 gives
  // 108 and 21, and 719 gives 14 from 14.38.
  EXPECT_EQ(FPSDisplay1::font_size(720), 72);
  EXPECT_EQ(FPSDisplay1::area_height(719), 14);
}

TEST_F(UtilityTest, GOEnablerDrivesTheOtherObjectInStepOrInverted) {
  for (bool state : {false, true}) {
    SCOPED_TRACE(state ? "in step" : "inverted");
    // Removes the objects of the previous pass, so each state starts with a fresh pair.
    rt().reset();
    engine::Object* driven = rt().scenes().create_object("Driven");
    engine::Object* holder = rt().scenes().create_object("Holder");
    // Inactive while the fields are filled: the component acts as soon as it is enabled and would
    // otherwise run without its target and state.
    holder->set_active(false);
    auto* e = holder->add_component<loadspot::GOEnabler>();
    e->gameObject = driven;
    e->on_Enable_State = state;
    holder->set_active(true);
    EXPECT_EQ(driven->active_self(), state) << "shown";
    holder->set_active(false);
    EXPECT_EQ(driven->active_self(), !state) << "hidden";
    holder->set_active(true);
    // Switching off the component alone counts as hiding, although its object stays active. The
    // driven object was just put back to `state`, so the check below sees a real change.
    e->set_enabled(false);
    EXPECT_EQ(driven->active_self(), !state) << "the component switched off";
  }
  // Its own object: left alone rather than switching itself on and off.
  engine::Object* self = rt().scenes().create_object("Self");
  self->set_active(false);
  auto* e = self->add_component<loadspot::GOEnabler>();
  e->gameObject = self;
  self->set_active(true);
  EXPECT_TRUE(self->active_self());
}

TEST_F(UtilityTest, AnimationEnablerSwitchesOnTheAnimator) {
  rt().scenes().load_now("FrontEnd");
  auto* animator = find("/Spinner").get_component<engine::Animator>();
  ASSERT_FALSE(animator->enabled());
  find("/Spinner").get_component<loadspot::AnimationEnabler>()->enableAnim();
  EXPECT_TRUE(animator->enabled());
  // Half a second of frames shows that the animator really plays and is not merely flagged as
  // enabled. The angle is taken without its sign, as Euler angles may come out negative.
  frames(30);
  EXPECT_GT(std::abs(engine::Object::to_euler_degrees(find("/Spinner").rotation()).y), 10.0f);
}

TEST_F(UtilityTest, StoreButtonsOpenTheirAddressOnlineAndNothingOffline) {
  rt().scenes().load_now("FrontEnd");
  engine::Object& keeper = find("/ShopKeeper");
  // Two component types whose names differ only in case sit on the same object, and each has its
  // own set of operations.
  auto* upper = keeper.get_component<loadspot::Shop>();
  auto* lower = keeper.get_component<loadspot::shop>();
  struct Case {
    engine::Component* shop;
    const char* op;
    std::string_view address;
  };
  using loadspot::StoreLinks;
  const Case cases[] = {
      {upper, "rateus", StoreLinks::Shop_rateus},
      {lower, "rateus", StoreLinks::shop_rateus},
      {upper, "moregames", StoreLinks::Shop_moregames},
      {lower, "moregames", StoreLinks::shop_moregames},
      {upper, "towtruck", StoreLinks::Games[0].address},
      {lower, "craneyard", StoreLinks::Games[5].address},
  };
  // The two types rate different addresses but share the one for more games, so the rateus rows
  // above are what tells them apart.
  EXPECT_NE(StoreLinks::Shop_rateus, StoreLinks::shop_rateus);
  EXPECT_EQ(StoreLinks::Shop_moregames, StoreLinks::shop_moregames);
  // The cases press just two of the game buttons; this loop covers the whole table, so a new entry
  // needs a handler of that name on both types and an address the device accepts.
  for (const auto& g : StoreLinks::Games) {
    EXPECT_NE(upper->type().operation(g.handler), nullptr) << g.handler;
    EXPECT_NE(lower->type().operation(g.handler), nullptr) << g.handler;
    EXPECT_TRUE(engine::Device::address_allowed(g.address)) << g.address;
  }
  for (engine::Reachability r :
       {engine::Reachability::none, engine::Reachability::mobile, engine::Reachability::wifi}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.shop->type().name) + "." + c.op);
      // Forgets the address opened by the previous case, which could otherwise pass for this one.
      // It comes before set_reachability so that it cannot undo the setting.
      rt().device().reset();
      rt().device().set_reachability(r);
      const std::size_t log_before = engine::log().size();
      ASSERT_EQ(c.shop->type().operation(c.op)->call(*c.shop, engine::Value::none()), "");
      if (r == engine::Reachability::none) {
        EXPECT_EQ(rt().device().last_opened(), "") << "offline: nothing opens";
        EXPECT_EQ(engine::log().size(), log_before) << "and nothing is said";
      } else {
        EXPECT_EQ(rt().device().last_opened(), c.address);
      }
    }
  }
}

TEST_F(UtilityTest, OnlyTheFirstShopOfARunIsKeptAndSaysAwakeOnce) {
  rt().scenes().load_now("FrontEnd");
  EXPECT_TRUE(loadspot::shop::created);
  rt().scenes().load_now("FrontEnd");
  rt().scenes().load_now("FrontEnd");
  int keepers = 0, kept = 0;
  for (engine::Object* root : rt().scenes().roots()) {
    if (root->name() != "ShopKeeper") continue;
    ++keepers;
    if (root->scene() == &rt().scenes().persistent()) ++kept;
  }
  // Three loads bring three keepers: the first moves to the persistent scene, the second goes away
  // with its scene, and the third belongs to the scene loaded now.
  EXPECT_EQ(keepers, 2) << "the kept one and the current scene's";
  EXPECT_EQ(kept, 1);
  int awake = 0;
  for (const std::string& line : log_since_start()) {
    // rfind with position 0 tests for a prefix, so lines that merely contain the word further on
    // are skipped.
    if (line.rfind("Awake: ", 0) != 0) continue;
    ++awake;
    EXPECT_EQ(line, "Awake: ShopKeeper (Object)");
  }
  EXPECT_EQ(awake, 1);
  // The flag is static and would outlive the scenes; unless the reset cleared it, no shop of a
  // later run would be kept.
  rt().reset();
  EXPECT_FALSE(loadspot::shop::created) << "a fresh start begins again";
}

TEST_F(UtilityTest, SlidersHoldTheirRangeAndCallTheirBindingsOnlyOnAChange) {
  rt().scenes().load_now("FrontEnd");
  auto* slider = find("/Canvas/Settings/Music").get_component<engine::Slider>();
  engine::Image* fill = find("/Canvas/Settings/Music/Fill").get_component<engine::Image>();
  engine::UiRect* knob = find("/Canvas/Settings/Music/Knob").get_component<engine::UiRect>();
  rt().prefs().clear();
  struct Case {
    float drag, value;
  };
  // Drags beyond the ends are held at 0 and 1. Each value differs from the one before, so each has
  // to reach the store, and the last leaves the slider at 0.2 for the check of an unchanged value.
  for (Case c : {Case{0.5f, 0.5f}, Case{-3.0f, 0.0f}, Case{7.0f, 1.0f}, Case{0.2f, 0.2f}}) {
    slider->drag_to(c.drag);
    EXPECT_FLOAT_EQ(slider->value(), c.value);
    EXPECT_FLOAT_EQ(fill->fill_amount(), c.value);
    EXPECT_FLOAT_EQ(knob->anchor.x, c.value);
    EXPECT_FLOAT_EQ(rt().prefs().get_float("MusicVolume", -1), c.value);
  }
  // Emptied so that any further call of the binding would show up as a new key.
  rt().prefs().clear();
  slider->set_value(0.2f);
  EXPECT_FALSE(rt().prefs().has("MusicVolume")) << "no change, no call";
  slider->set_value_without_notify(0.9f);
  EXPECT_FALSE(rt().prefs().has("MusicVolume"));
  // Setting the value silently still moves the knob; just the bindings are left out.
  EXPECT_FLOAT_EQ(knob->anchor.x, 0.9f);
  slider->interactable = false;
  slider->drag_to(0.1f);
  EXPECT_FLOAT_EQ(slider->value(), 0.9f) << "a switched-off slider does not move";
}

}  // namespace

namespace {

// A 4 x 2 picture: top row red, green, blue, white; bottom row black, yellow, cyan, magenta.
TEST_F(UtilityTest, TheColourPickerSitsInTheBottomRightCornerAndReadsThePixelUnderAHeldPointer) {
  engine::Object* o = rt().scenes().create_object("Picker");
  auto* picker = o->add_component<loadspot::ColorPicker>();
  picker->colorPicker = "swatches";
  engine::input().screen_size = {1280.0f, 720.0f};
  const float reserved = engine::UiRect::reserved_bottom;
  engine::UiRect::reserved_bottom = 0.0f;  // the whole screen is the game's: one pixel a pixel
  // Drawing is also when the picker reads the pointer, so the cases below call this for its effect
  // on the colours. The items are returned as a copy, because the overlay ends with the call.
  auto draw = [&]() {
    engine::Overlay overlay;
    rt().draw_overlay(overlay);
    return overlay.items();
  };
  frames(1);
  EXPECT_TRUE(draw().empty()) << "hidden while showPicker is off";

  picker->showPicker = true;
  auto items = draw();
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0].kind, engine::Overlay::Item::Kind::image);
  // The picture is 4 x 2 px and ends at the corner: 1280 - 4 = 1276 and 720 - 2 = 718.
  EXPECT_EQ(items[0].position, glm::vec2(1276.0f, 718.0f));
  EXPECT_EQ(items[0].size, glm::vec2(4.0f, 2.0f));
  EXPECT_EQ(picker->setColor, glm::vec4(0.0f)) << "nothing taken while not held";

  struct Case {
    glm::vec2 pointer;
    glm::vec4 colour;
  };
  // Pointers aim at pixel centres and y grows downwards: {1277.5, 719.5} is 1.5 px right and 1.5
  // px down from the picture's corner, so column 1 of row 1, which is yellow.
  const Case cases[] = {
      {{1276.5f, 719.5f}, {0, 0, 0, 1}},  // bottom left: black
      {{1277.5f, 719.5f}, {1, 1, 0, 1}},  // yellow
      {{1279.5f, 718.5f}, {1, 1, 1, 1}},  // top right: white
      {{1276.5f, 718.5f}, {1, 0, 0, 1}},  // top left: red
  };
  for (const Case& c : cases) {
    engine::input().pointers = {{0, c.pointer, true}};
    draw();
    EXPECT_EQ(picker->setColor, c.colour) << c.pointer.x << "," << c.pointer.y;
    EXPECT_EQ(picker->lastSetColor, c.colour);
  }
  engine::input().pointers = {{0, {100.0f, 100.0f}, true}};  // held elsewhere
  draw();
  EXPECT_EQ(picker->setColor, glm::vec4(1, 0, 0, 1)) << "keeps the last colour taken";
  engine::input().pointers.clear();

  // Above the banner's strip, scaled with the game's UI.
  engine::UiRect::reserved_bottom = 90.0f;
  items = draw();
  ASSERT_EQ(items.size(), 1u);
  EXPECT_NEAR(items[0].position.y + items[0].size.y, 630.0f, 1e-3f);
  // 630 of 720 px remain above the strip, a scale of 0.875, so the picture is 3.5 px wide and 1.75
  // px high with its bottom edge at 630.
  EXPECT_NEAR(items[0].size.x, 4.0f * 630.0f / 720.0f, 1e-3f);
  // The pointer has to be mapped back through the same scale: nine tenths along is 3.6 of 4
  // columns and 1.8 of 2 rows, the last pixel of the bottom row.
  engine::input().pointers = {{0, items[0].position + items[0].size * glm::vec2(0.9f, 0.9f), true}};
  draw();
  EXPECT_EQ(picker->setColor, glm::vec4(1, 0, 1, 1)) << "bottom right: magenta";
  engine::input().pointers.clear();
  // This is a static value that places the UI of the tests after this one too.
  engine::UiRect::reserved_bottom = reserved;

  // A changed name has to be noticed even though another picture was already in use.
  picker->colorPicker = "no_such_picture";
  EXPECT_TRUE(draw().empty());
  EXPECT_NE(log_since_start().back().find("no_such_picture.png cannot be read"), std::string::npos);
}

}  // namespace

namespace {

TEST_F(UtilityTest, ThePaintTakenWithThePickerIsStoredAndPaintsOnlyThePlayersBody) {
  engine::Object* shop = rt().scenes().create_object("Shop");
  auto* picker = shop->add_component<loadspot::ColorPicker>();
  engine::Object* swatch = rt().scenes().create_object("Swatch", shop);
  auto* image = swatch->add_component<engine::Image>();
  // The chooser is added while the shop is hidden, so its picker and swatch are set before it
  // first runs.
  shop->set_active(false);
  auto* chooser = shop->add_component<loadspot::PaintChooser>();
  chooser->picker = picker;
  chooser->swatch = image;
  shop->set_active(true);
  frames(2);
  EXPECT_FALSE(rt().prefs().has(loadspot::PaintChooser::PaintKey)) << "nothing taken yet";

  // Set directly in place of a pointer over the picture; the chooser looks at lastSetColor in its
  // frame, stores it as three decimals without alpha and tints the swatch.
  picker->lastSetColor = {0.2f, 0.4f, 0.6f, 1.0f};
  frames(1);
  EXPECT_EQ(rt().prefs().get_text(loadspot::PaintChooser::PaintKey), "0.200 0.400 0.600");
  EXPECT_EQ(image->color, glm::vec4(0.2f, 0.4f, 0.6f, 1.0f));
  picker->lastSetColor = {1.0f, 0.0f, 0.0f, 0.0f};  // a see-through spot
  // A fully transparent pick is ignored, so the earlier paint stays stored.
  frames(1);
  EXPECT_EQ(rt().prefs().get_text(loadspot::PaintChooser::PaintKey), "0.200 0.400 0.600");

  // In a level: the player's body gets its own material in that colour; the others keep theirs.
  auto shared = rt().scenes().materials().get_or_create("Vehicle_Red");
  // Both renderers below hold this same material. Changing its colour in place would repaint the
  // other car too, so the player's body needs a material of its own.
  shared->color = {0.8f, 0.1f, 0.1f, 1.0f};
  engine::Object* other = rt().scenes().create_object("Other");
  other->add_component<engine::MeshRenderer>()->materials = {shared};
  engine::Object* car = rt().scenes().create_object("Car");
  // The body must be assigned before the car becomes active, as the paint is put on at that point.
  car->set_active(false);
  auto* body = car->add_component<engine::MeshRenderer>();
  body->materials = {shared};
  car->add_component<loadspot::PlayerPaint>()->body = body;
  car->set_active(true);
  // Blue tells the two paints apart, 0.6 stored against 0.1 shared. The tolerance allows for the
  // three decimals of the stored text.
  EXPECT_NEAR(body->materials[0]->color.b, 0.6f, 1e-3);
  EXPECT_EQ(other->get_component<engine::MeshRenderer>()->materials[0]->color,
            glm::vec4(0.8f, 0.1f, 0.1f, 1.0f));

  struct Case {
    const char* text;
    bool ok;
  };
  // A paint is exactly three numbers from 0 to 1. "nan" needs its own case because comparisons
  // with it are false, so a test for too small or too large would let it through.
  for (Case c : {Case{"0 0.5 1", true}, Case{"0.5 0.5", false}, Case{"1 1 1 1", false},
                 Case{"2 0 0", false}, Case{"red", false}, Case{"nan 0 0", false}}) {
    EXPECT_EQ(loadspot::PaintChooser::parse_paint(c.text).has_value(), c.ok) << c.text;
  }
  // Unusable text in the store counts as no paint, and the log quotes it.
  rt().prefs().set_text(loadspot::PaintChooser::PaintKey, "bright red");
  EXPECT_FALSE(loadspot::PaintChooser::stored_paint());
  EXPECT_NE(log_since_start().back().find("\"bright red\" is not three numbers"),
            std::string::npos);
}

}  // namespace

namespace {

TEST_F(UtilityTest, F3ShowsAndHidesTheOverlay) {
  engine::Object* o = rt().scenes().create_object("FrameTimeOverlay");
  auto* fps = o->add_component<loadspot::FPSDisplay1>();
  fps->set_enabled(false);
  // The toggle is a component of its own, so it still gets its frames while the overlay is
  // switched off and can switch it on again.
  o->add_component<loadspot::FrameTimeToggle>();
  auto press_f3 = [&]() {
    engine::input().set_key("f3", true);
    frames(1);
    // Ends the moment of the press while the key stays down. If the next frame counted it again,
    // the overlay would flip twice and the checks below would see no change.
    engine::input().end_frame();
    frames(1);  // held: no second press
    engine::input().set_key("f3", false);
  };
  press_f3();
  EXPECT_TRUE(fps->enabled());
  press_f3();
  EXPECT_FALSE(fps->enabled());
  engine::input().clear();
}

}  // namespace
