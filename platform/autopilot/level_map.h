#pragma once
// Level maps: a top-down picture of the level shown now, for level designers. Solid obstacles
// (grey), trigger volumes such as bays, loading spots and coins (green, coins yellow), the
// routes (blue, with their waypoints), the driven path of each vehicle (orange) and where a hit
// happened (red). North is +Z, up in the picture.

#include <filesystem>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/autopilot/pilot.h"
#include "platform/autopilot/route.h"

namespace autopilot {

// An outline on the ground and how it is drawn.
struct MapShape {
  std::vector<glm::vec2> outline;
  int kind = 0;  // 0 solid, 1 trigger, 2 coin, 3 barrier
};
// The colliders of the level as they stand now (taken early: a won level hides its layout).
std::vector<MapShape> snapshot_shapes();

struct MapMarks {
  std::vector<MapShape> shapes;
  std::vector<Route> routes;
  std::vector<Pilot::Trace> traces;
  std::vector<glm::vec3> hits;
  bool won = false;  // a frame in green, else red
};

// Writes a PNG of at most `size` pixels a side. Returns "" or what went wrong.
std::string draw_level_map(const std::filesystem::path& file, const MapMarks& marks, int size = 640);

// Tiles the PNGs into one picture, `columns` wide, each tile `tile` pixels. Returns "" or what
// went wrong.
std::string contact_sheet(const std::filesystem::path& file,
                          const std::vector<std::filesystem::path>& maps, int columns, int tile);

}  // namespace autopilot
