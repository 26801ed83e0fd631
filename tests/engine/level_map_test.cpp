// The autopilot's level maps: far-away positions (a cone flung to the end of the float range, a
// path that is not a number) land off the picture instead of overflowing the conversion to
// pixels, and a map that cannot be written says so.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <vector>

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

// The picture's width in pixels, from its PNG header.
int png_width(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  unsigned char head[24] = {};
  in.read(reinterpret_cast<char*>(head), sizeof head);
  return (head[16] << 24) | (head[17] << 16) | (head[18] << 8) | head[19];
}

// A square block of `half` metres' half size at (x, z).
autopilot::MapShape block(float x, float z, float half) {
  return {{{x - half, z - half}, {x + half, z - half}, {x + half, z + half}, {x - half, z + half}}, 0};
}

// A roundabout's island beside the line that goes round it is drawn whole: the picture widens to
// its far side. A long wall as near does not widen it (the fence would make every map the yard).
TEST(LevelMap, SmallThingsJustOffTheRouteAreDrawnWhole) {
  autopilot::MapMarks marks;
  autopilot::Route route;
  route.points = {{{0, 0, 0}, false}, {{0, 0, 40}, false}};
  marks.routes.push_back(route);
  const std::filesystem::path file = std::filesystem::temp_directory_path() / "loadspot-level-map-island.png";
  ASSERT_EQ(autopilot::draw_level_map(file, marks, 200), "");
  const int bare = png_width(file);
  // The island: twelve blocks round a centre 11 m to the side, its far blocks 18 m out.
  autopilot::MapMarks island = marks;
  for (int k = 0; k < 12; ++k) {
    const float a = static_cast<float>(k) * 3.14159265f / 6.0f;
    island.shapes.push_back(block(11.0f + 7.0f * std::cos(a), 20.0f + 7.0f * std::sin(a), 0.8f));
  }
  ASSERT_EQ(autopilot::draw_level_map(file, island, 200), "");
  // From 10 m left of the route to 10 m past the island's far side, at 200 px per 60 m.
  EXPECT_GE(png_width(file), static_cast<int>((10.0f + 18.8f + 10.0f) * 200.0f / 60.0f) - 2);
  EXPECT_GT(png_width(file), bare);
  autopilot::MapMarks wall = marks;
  wall.shapes.push_back({{{11, 0}, {12, 0}, {12, 40}, {11, 40}}, 0});
  wall.shapes.push_back(block(40.0f, 20.0f, 0.8f));  // far off: not drawn in
  ASSERT_EQ(autopilot::draw_level_map(file, wall, 200), "");
  EXPECT_EQ(png_width(file), bare);
  std::filesystem::remove(file);
}

}  // namespace
