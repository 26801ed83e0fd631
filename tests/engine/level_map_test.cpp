// The autopilot's level maps: far-away positions (a cone flung to the end of the float range, a
// path that is not a number) land off the picture instead of overflowing the conversion to
// pixels, and a map that cannot be written says so.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>

#include "platform/autopilot/level_map.h"

namespace {

TEST(LevelMap, FarAwayShapesAndPathsAreDrawnOffThePicture) {
  const float far = 3.4e38f, nan = std::numeric_limits<float>::quiet_NaN();
  autopilot::MapMarks marks;
  autopilot::Route route;
  route.points = {{{0, 0, 0}, false}, {{20, 0, 30}, false}, {{-10, 0, 60}, true}};
  marks.routes.push_back(route);
  marks.shapes.push_back({{{-1, -far}, {1, -far}, {1, -far + 1e32f}, {-1, -far + 1e32f}}, 0});
  marks.shapes.push_back({{{nan, 0}, {1, nan}, {2, 2}}, 3});
  marks.hits = {{far, 0, -far}, {nan, 0, nan}};
  autopilot::Pilot::Trace trace;
  trace.points = {{0, 0, 0}, {far, 0, far}};
  marks.traces.push_back(trace);
  const std::filesystem::path file = std::filesystem::temp_directory_path() / "loadspot-level-map-test.png";
  EXPECT_EQ(autopilot::draw_level_map(file, marks, 160), "");
  EXPECT_GT(std::filesystem::file_size(file), 100u);
  std::filesystem::remove(file);
  EXPECT_EQ(autopilot::draw_level_map("/dev/full", marks, 160), "cannot write /dev/full (No space left on device)");
}

}  // namespace
