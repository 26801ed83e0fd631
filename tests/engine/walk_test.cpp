// The depth-first walk over scene objects: a parent before its children, in their order and the
// roots' order; switched-off objects left out with what lies below them (unless all are asked
// for); a visitor that returns false keeps the walk out of what lies below. And the warning a
// component writes naming itself.

#include <string>
#include <vector>

#include "tests/engine/fixture.h"

namespace {

class WalkTest : public EngineTest {
 protected:
  // A        D
  // ├─ B     └─ E
  // │  └─ C
  // └─ F (switched off)
  //    └─ G
  void SetUp() override {
    EngineTest::SetUp();
    auto& s = rt().scenes();
    engine::Object* a = s.create_object("A");
    engine::Object* b = s.create_object("B", a);
    s.create_object("C", b);
    engine::Object* f = s.create_object("F", a);
    s.create_object("G", f);
    engine::Object* d = s.create_object("D");
    s.create_object("E", d);
    f->set_active(false);
  }
  template <typename Visit>
  std::string walk(engine::Walk which, Visit visit) {
    std::string names;
    engine::walk_objects(which, [&](engine::Object& o) {
      names += o.name();
      return visit(o);
    });
    return names;
  }
};

TEST_F(WalkTest, VisitsParentsFirstInSceneOrder) {
  auto all = [](engine::Object&) { return true; };
  EXPECT_EQ(walk(engine::Walk::all, all), "ABCFGDE");
  EXPECT_EQ(walk(engine::Walk::active, all), "ABCDE");  // F and G are not shown
}

TEST_F(WalkTest, AVisitorThatReturnsFalseStaysOutOfWhatLiesBelow) {
  auto not_below_a = [](engine::Object& o) { return o.name() != "A"; };
  EXPECT_EQ(walk(engine::Walk::all, not_below_a), "ADE");
  // A visitor returning nothing goes everywhere.
  std::string names;
  engine::walk_objects(engine::Walk::all, [&](engine::Object& o) { names += o.name(); });
  EXPECT_EQ(names, "ABCFGDE");
}

TEST_F(WalkTest, ASubtreeOnItsOwn) {
  engine::Object& b = find("/A/B");
  std::string names;
  engine::walk_objects({&b, &find("/D")}, engine::Walk::all, [&](engine::Object& o) { names += o.name(); });
  EXPECT_EQ(names, "BCDE");
}

TEST_F(WalkTest, AComponentsWarningNamesItsTypeAndObject) {
  auto* p = find("/A/B/C").add_component<probe::Probe>();
  p->warn("something is off");
  const auto lines = log_since_start();
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back(), "Probe /A/B/C: something is off");
}

}  // namespace
