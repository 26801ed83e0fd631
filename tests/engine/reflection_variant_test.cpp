// One component class under several names, the refusal of a second type under one name, and
// delayed calls named by member function.

#include <gtest/gtest.h>

#include "tests/engine/fixture.h"

namespace {

// A class that serves two names and differs between them only in data.
class Beacon : public engine::Component {
  ENGINE_COMPONENT(Beacon)
 public:
  int32_t colour = 0;  // set by the name it was created under
  int32_t blinks = 0;
  static inline std::array<int32_t, 2> lit{};  // one class-wide field per name

  void Blink() { ++blinks; }
  void Unregistered() {}
};

ENGINE_REGISTER_COMPONENT(Beacon, t) {
  t.field("blinks", &Beacon::blinks).op("Blink", &Beacon::Blink);
}

const bool beacon_names = [] {
  for (int32_t k = 0; k < 2; ++k)
    engine::register_variant<Beacon>(
        k == 0 ? "RedBeacon" : "BlueBeacon", [k](Beacon& b) { b.colour = k + 1; },
        [k](engine::TypeBuilder<Beacon>& t) { t.static_field("lit", &Beacon::lit[k]); });
  return true;
}();

class ReflectionVariantTest : public EngineTest {};

TEST_F(ReflectionVariantTest, EachNameCreatesTheClassWithItsOwnDataAndClassWideFields) {
  engine::Object* o = rt().scenes().create_object("Mast");
  auto* red = static_cast<Beacon*>(o->add_component(*engine::find_type("RedBeacon")));
  auto* blue = static_cast<Beacon*>(o->add_component(*engine::find_type("BlueBeacon")));
  ASSERT_TRUE(red && blue);
  EXPECT_EQ(red->colour, 1);
  EXPECT_EQ(blue->colour, 2);
  EXPECT_EQ(red->type().name, "RedBeacon");
  EXPECT_EQ(blue->type().name, "BlueBeacon");

  // Fields and operations come from the class's own registration.
  ASSERT_NE(red->type().operation("Blink"), nullptr);
  EXPECT_EQ(red->type().operation("Blink")->call(*red, engine::Value{}), "");
  EXPECT_EQ(red->blinks, 1);
  EXPECT_EQ(blue->blinks, 0);

  // Each name has its own class-wide field.
  const engine::FieldInfo* red_lit = engine::find_type("RedBeacon")->field("lit");
  const engine::FieldInfo* blue_lit = engine::find_type("BlueBeacon")->field("lit");
  ASSERT_TRUE(red_lit && blue_lit && red_lit != blue_lit);
  EXPECT_EQ(red_lit->set(nullptr, engine::Value::integer(5)), "");
  EXPECT_EQ(Beacon::lit[0], 5);
  EXPECT_EQ(Beacon::lit[1], 0);

  // Both are found as the class, and each only as its own name.
  EXPECT_EQ(o->get_components<Beacon>().size(), 2u);
  EXPECT_EQ(o->get_component(*engine::find_type("BlueBeacon")), blue);
  engine::reset_static_fields();
  EXPECT_EQ(Beacon::lit[0], 0);
}

TEST_F(ReflectionVariantTest, TheClassIsNotCreatedUnderItsOwnName) {
  EXPECT_FALSE(engine::find_type("Beacon")->create);
  engine::Object* o = rt().scenes().create_object("Mast");
  EXPECT_EQ(o->add_component(*engine::find_type("Beacon")), nullptr);
}

TEST_F(ReflectionVariantTest, ASecondTypeUnderOneNameIsRefused) {
  static engine::TypeInfo impostor;
  impostor.name = "RedBeacon";
  EXPECT_THROW(engine::detail::register_type(&impostor), engine::DuplicateType);
  EXPECT_EQ(engine::find_type("RedBeacon")->base, &Beacon::static_type());
}

TEST_F(ReflectionVariantTest, DelayedCallByMemberFunctionRunsUnderItsRegisteredName) {
  engine::Object* o = rt().scenes().create_object("Mast");
  auto* b = static_cast<Beacon*>(o->add_component(*engine::find_type("BlueBeacon")));
  b->invoke(&Beacon::Blink, 0.5);
  EXPECT_TRUE(b->is_invoking("Blink"));
  frames(29);
  EXPECT_EQ(b->blinks, 0);
  frames(1);
  EXPECT_EQ(b->blinks, 1);
  // A member function that is no registered operation cannot be scheduled by name.
  EXPECT_THROW(b->invoke(&Beacon::Unregistered, 1.0), std::logic_error);
  EXPECT_FALSE(b->is_invoking());
}

}  // namespace
