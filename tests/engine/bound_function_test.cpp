// The reflection tables' callables: what they are bound to survives copies, what they hold on
// the heap is freed once, and an empty one says so instead of jumping nowhere.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "platform/engine/bound_function.h"

namespace {

struct Gauge {
  int level = 0;
  int other = 0;
};

TEST(BoundFunctionTest, AMemberPointerBindingWorksOnEveryCopy) {
  // Two bindings of one shape, to different members: each copy keeps its own member.
  engine::BoundFunction<int(const Gauge&)> level = [m = &Gauge::level](const Gauge& g) { return g.*m; };
  engine::BoundFunction<int(const Gauge&)> other = [m = &Gauge::other](const Gauge& g) { return g.*m; };
  auto copy = level;
  copy = other;
  const Gauge g{3, 7};
  EXPECT_EQ(level(g), 3);
  EXPECT_EQ(copy(g), 7);
  EXPECT_EQ(other(g), 7);
}

TEST(BoundFunctionTest, ACaptureOnTheHeapIsSharedByCopiesAndFreedWithTheLast) {
  auto held = std::make_shared<std::string>("speed");
  std::weak_ptr<std::string> watch = held;
  {
    // A text and a shared pointer: not trivially copyable, so kept on the heap.
    engine::BoundFunction<std::string(int)> name = [held, suffix = std::string(" is read-only")](int k) {
      return *held + std::to_string(k) + suffix;
    };
    held.reset();
    auto a = name;
    engine::BoundFunction<std::string(int)> b;
    b = a;
    name = nullptr;
    EXPECT_FALSE(name);
    EXPECT_EQ(b(2), "speed2 is read-only");
    EXPECT_FALSE(watch.expired());
  }
  EXPECT_TRUE(watch.expired());
}

TEST(BoundFunctionTest, AnEmptyOneThrowsWhenCalled) {
  engine::BoundFunction<void()> none;
  EXPECT_FALSE(none);
  EXPECT_THROW(none(), std::bad_function_call);
  engine::BoundFunction<void()> cleared = [] {};
  EXPECT_TRUE(cleared);
  cleared = nullptr;
  EXPECT_THROW(cleared(), std::bad_function_call);
}

}  // namespace
