// The browser page's drawing-buffer pixel ratio: capped, lowered step by step while frames run
// late, never below the lowest, and not moved by frames that do not count.
#include "platform/web/drawing_resolution.h"

#include <gtest/gtest.h>

namespace {

// Feeds `n` intervals of `ms`; returns how many of them changed the ratio.
int feed(web::DrawingResolution& r, int n, double ms) {
  int changes = 0;
  for (int k = 0; k < n; ++k) changes += r.frame_interval(ms) ? 1 : 0;
  return changes;
}

TEST(DrawingResolution, StartsAtTheScreensRatioCapped) {
  struct Case {
    double device, ratio;
  } cases[] = {{3.0, 2.0}, {2.0, 2.0}, {1.5, 1.5}, {1.0, 1.0}, {0.75, 0.75}, {0.0, 1.0}, {-2.0, 1.0}};
  for (const Case& c : cases) {
    web::DrawingResolution r;
    r.set_device_ratio(c.device);
    EXPECT_DOUBLE_EQ(r.ratio(), c.ratio) << "device ratio " << c.device;
    EXPECT_EQ(r.steps(), 0);
  }
}

TEST(DrawingResolution, FramesOnTimeKeepTheRatio) {
  web::DrawingResolution r;
  r.set_device_ratio(3.0);
  // A frame late now and then (one in ten) is not running late.
  for (int k = 0; k < 600; ++k) r.frame_interval(k % 10 == 0 ? 33.3 : 16.7);
  EXPECT_DOUBLE_EQ(r.ratio(), 2.0);
  EXPECT_NEAR(r.median_interval(), 16.7, 1e-9);
}

TEST(DrawingResolution, LateFramesLowerItStepByStepToTheLowest) {
  web::DrawingResolution r;
  r.set_device_ratio(3.0);
  // Ten frames settle first, then sixty are looked at: one step.
  EXPECT_EQ(feed(r, 69, 33.3), 0);
  EXPECT_EQ(feed(r, 1, 33.3), 1);
  EXPECT_DOUBLE_EQ(r.ratio(), 1.75);
  EXPECT_EQ(feed(r, 1000, 33.3), 5);
  EXPECT_DOUBLE_EQ(r.ratio(), 1.0);
  // At the lowest ratio the 3D view is drawn smaller instead, down to half.
  EXPECT_DOUBLE_EQ(r.render_scale(), 0.5);
  EXPECT_EQ(r.steps(), 6);
  // Frames on time again: it stays where it is for the visit.
  feed(r, 600, 16.7);
  EXPECT_DOUBLE_EQ(r.ratio(), 1.0);
}

TEST(DrawingResolution, ALowScreenKeepsItsRatio) {
  web::DrawingResolution r;
  r.set_device_ratio(0.8);
  EXPECT_EQ(feed(r, 1000, 40.0), 2);
  EXPECT_DOUBLE_EQ(r.ratio(), 0.8);
  EXPECT_DOUBLE_EQ(r.render_scale(), 0.5);
}

TEST(DrawingResolution, HiddenPagesAndLoadsDoNotCount) {
  web::DrawingResolution r;
  r.set_device_ratio(2.0);
  // Intervals of seconds (a page in the background, a scene loading) and nonsense are left out.
  for (double ms : {300.0, 2000.0, 0.0, -5.0, 1.0 / 0.0}) feed(r, 500, ms);
  EXPECT_DOUBLE_EQ(r.ratio(), 2.0);
  EXPECT_DOUBLE_EQ(r.median_interval(), 0.0);
}

TEST(DrawingResolution, EachSceneFindsItsOwnRatioAndItsFirstFramesDoNotCount) {
  web::DrawingResolution r;
  r.set_device_ratio(3.0);
  r.begin_scene("Main");
  // The menu's first frames are slow (programs compiled): they do not count.
  EXPECT_EQ(feed(r, 120, 40.0), 0);
  EXPECT_DOUBLE_EQ(r.ratio(), 2.0);
  // Its frames after them run late: two steps down.
  feed(r, 140, 33.3);
  EXPECT_DOUBLE_EQ(r.ratio(), 1.5);
  // A level whose frames keep time starts again at the cap and stays there.
  r.begin_scene("CarTransfer");
  EXPECT_DOUBLE_EQ(r.ratio(), 2.0);
  feed(r, 600, 16.7);
  EXPECT_DOUBLE_EQ(r.ratio(), 2.0);
  // Back in the menu: the ratio its frames brought it to.
  r.begin_scene("Main");
  EXPECT_DOUBLE_EQ(r.ratio(), 1.5);
  EXPECT_DOUBLE_EQ(r.render_scale(), 1.0);
  r.begin_scene("CarTransfer");
  EXPECT_DOUBLE_EQ(r.ratio(), 2.0);
}

TEST(DrawingResolution, AnotherScreenStartsAfresh) {
  web::DrawingResolution r;
  r.set_device_ratio(3.0);
  feed(r, 1000, 33.3);
  ASSERT_DOUBLE_EQ(r.ratio(), 1.0);
  r.set_device_ratio(3.0);  // the same screen: nothing new
  EXPECT_DOUBLE_EQ(r.ratio(), 1.0);
  r.set_device_ratio(1.5);  // the page moved to another screen
  EXPECT_DOUBLE_EQ(r.ratio(), 1.5);
  EXPECT_EQ(r.steps(), 0);
}

}  // namespace
