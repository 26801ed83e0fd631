/*
 * Draws a level from above into an RGB buffer in memory and saves it as a PNG, and tiles finished
 * PNGs into one sheet. The scene's colliders are first reduced to ground outlines, which the
 * caller hands back with routes, driven paths and hits. Drawing then settles the bounds, builds a
 * Canvas that maps world x and z to pixels, and paints layer by layer, later ones covering earlier
 * ones. Failures come back as text, with an empty string for success.
 */
#include "platform/autopilot/level_map.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include <stb_image.h>
#include <stb_image_write.h>

#include "platform/engine/file_read.h"
#include "platform/engine/physics/physics.h"

namespace autopilot {

namespace {

// A pixel coordinate as a whole number: a far-away position (or one that is not a number) lands
// far off the picture instead of overflowing the conversion.
int pixel(float v) {
  // Written as a negated test so that NaN, which fails every comparison, also ends up here.
  if (!(v > -1e6f)) return -1000000;
  if (v > 1e6f) return 1000000;
  return static_cast<int>(v);
}

// Encoded in memory and written whole: a full disk or a folder in its place is an error.
std::string write_png(const std::filesystem::path& file, int w, int h, const uint8_t* rgb) {
  std::string png;
  // Captures nothing, since the library takes a plain function pointer; the string arrives through
  // `to`.
  const auto append = [](void* to, void* data, int size) {
    static_cast<std::string*>(to)->append(static_cast<const char*>(data), static_cast<std::size_t>(size));
  };
  if (!stbi_write_png_to_func(append, &png, w, h, 3, rgb, w * 3)) return "cannot encode " + file.string();
  if (const int error = engine::write_whole_file(file, png); error != 0)
    return "cannot write " + file.string() + " (" + engine::write_problem(error) + ")";
  return {};
}

struct Rgb {
  uint8_t r, g, b;
};

class Canvas {
 public:
  // One scale serves both axes, set by the longer side: 40 by 20 units at size 640 give 16 pixels
  // a unit and a picture of 640 by 320. A span under 1 counts as 1, which avoids dividing by zero.
  Canvas(float min_x, float min_z, float max_x, float max_z, int size) : min_x_(min_x), max_z_(max_z) {
    const float span = std::max(max_x - min_x, max_z - min_z);
    scale_ = static_cast<float>(size) / std::max(span, 1.0f);
    // The limits keep a very thin area visible and the buffer bounded. The inner max keeps the
    // upper limit above 16, as std::clamp requires.
    w_ = std::clamp(pixel((max_x - min_x) * scale_), 16, 4 * std::max(size, 16));
    h_ = std::clamp(pixel((max_z - min_z) * scale_), 16, 4 * std::max(size, 16));
    pixels_.assign(static_cast<std::size_t>(w_ * h_ * 3), 0);
    fill_all({226, 230, 222});
  }
  int width() const { return w_; }
  int height() const { return h_; }
  const std::vector<uint8_t>& pixels() const { return pixels_; }

  // World x, z to pixels (x right, +z up).
  float px(float x) const { return (x - min_x_) * scale_; }
  // Rows count downwards, so z is flipped: with max_z 30 and scale 16, z = 30 is row 0 and z = 10
  // is row 320.
  float py(float z) const { return (max_z_ - z) * scale_; }

  // Drops anything outside the picture, so the shapes below can run over its edges without
  // clipping themselves.
  void set(int x, int y, Rgb c) {
    if (x < 0 || y < 0 || x >= w_ || y >= h_) return;
    uint8_t* p = &pixels_[static_cast<std::size_t>((y * w_ + x) * 3)];
    p[0] = c.r, p[1] = c.g, p[2] = c.b;
  }
  void fill_all(Rgb c) {
    for (int y = 0; y < h_; ++y)
      for (int x = 0; x < w_; ++x) set(x, y, c);
  }
  // A convex polygon in world coordinates.
  void polygon(const std::vector<glm::vec2>& world, Rgb c) {
    std::vector<glm::vec2> p;
    for (auto w : world) p.push_back({px(w.x), py(w.y)});
    float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f;
    for (auto q : p) x0 = std::min(x0, q.x), x1 = std::max(x1, q.x), y0 = std::min(y0, q.y), y1 = std::max(y1, q.y);
    // Only the part of the bounding box inside the picture is scanned. An empty outline leaves the
    // bounds inverted, and nothing is painted.
    for (int y = std::max(0, pixel(y0)); y <= std::min(h_ - 1, pixel(y1) + 1); ++y)
      for (int x = std::max(0, pixel(x0)); x <= std::min(w_ - 1, pixel(x1) + 1); ++x) {
        const glm::vec2 s{x + 0.5f, y + 0.5f};
        bool pos = false, neg = false;
        for (std::size_t k = 0; k < p.size(); ++k) {
          const glm::vec2 a = p[k], b = p[(k + 1) % p.size()];
          const float cr = (b.x - a.x) * (s.y - a.y) - (b.y - a.y) * (s.x - a.x);
          pos |= cr > 0, neg |= cr < 0;
        }
        // The sign tells on which side of an edge the pixel's centre lies; mixed signs mean
        // outside, so the corners may run either way round. For a square from 0 to 10, the centre
        // (5.5, 5.5) gives the same sign on all four edges, while (12.5, 5.5) changes sign at the
        // right one.
        if (!(pos && neg)) set(x, y, c);
      }
  }
  // The radius is in pixels, not world units, so marks keep their size at any scale.
  void disc(glm::vec2 at, float radius_px, Rgb c) {
    const float cx = px(at.x), cy = py(at.y);
    for (int y = pixel(cy - radius_px); y <= pixel(cy + radius_px) + 1; ++y)
      for (int x = pixel(cx - radius_px); x <= pixel(cx + radius_px) + 1; ++x)
        if ((x + 0.5f - cx) * (x + 0.5f - cx) + (y + 0.5f - cy) * (y + 0.5f - cy) <= radius_px * radius_px) set(x, y, c);
  }
  void line(glm::vec2 a, glm::vec2 b, float thick, Rgb c) {
    const float ax = px(a.x), ay = py(a.y), bx = px(b.x), by = py(b.y);
    const float len = std::hypot(bx - ax, by - ay);
    // A line far off the picture is not walked pixel by pixel all the way.
    const int steps = std::clamp(pixel(len * 2), 1, 20000);
    // Two stamps per pixel of length leave no gaps. A thickness of 1.0 stamps a plus of five
    // pixels; 0.8 truncates to an offset of 0 and stamps a single one.
    for (int i = 0; i <= steps; ++i) {
      const float t = static_cast<float>(i) / steps;
      const float x = ax + (bx - ax) * t, y = ay + (by - ay) * t;
      for (int dy = -static_cast<int>(thick); dy <= static_cast<int>(thick); ++dy)
        for (int dx = -static_cast<int>(thick); dx <= static_cast<int>(thick); ++dx)
          if (dx * dx + dy * dy <= thick * thick) set(pixel(x) + dx, pixel(y) + dy, c);
    }
  }
  void frame(int width, Rgb c) {
    for (int k = 0; k < width; ++k)
      for (int x = 0; x < w_; ++x) set(x, k, c), set(x, h_ - 1 - k, c);
    for (int k = 0; k < width; ++k)
      for (int y = 0; y < h_; ++y) set(k, y, c), set(w_ - 1 - k, y, c);
  }

 private:
  float min_x_, max_z_, scale_ = 1;
  int w_ = 0, h_ = 0;
  std::vector<uint8_t> pixels_;
};

// Goes depth-first through the object and its children; an inactive object ends the walk for
// everything below it.
void collect(engine::Object& o, std::vector<MapShape>& out) {
  if (!o.active_in_scene()) return;
  for (engine::Collider* c : o.get_components<engine::Collider>()) {
    if (!c->active_and_enabled()) continue;
    const glm::mat4 m = o.world_matrix();
    // Only x and z are used. Spheres and capsules take the radius both ways, so they are drawn as
    // squares, not circles.
    glm::vec3 half = c->size * 0.5f;
    if (c->shape() == engine::Collider::Shape::sphere || c->shape() == engine::Collider::Shape::capsule)
      half = glm::vec3(c->radius);
    std::vector<glm::vec2> outline;
    // The corners go round the box in order, as Canvas::polygon needs, and pass through the world
    // matrix so that turns and scale show.
    for (glm::vec2 s : {glm::vec2{-1, -1}, glm::vec2{1, -1}, glm::vec2{1, 1}, glm::vec2{-1, 1}}) {
      const glm::vec4 w = m * glm::vec4(c->center + glm::vec3(s.x * half.x, 0.0f, s.y * half.z), 1.0f);
      outline.push_back({w.x, w.z});
    }
    float span = 0;
    // The farthest corner from the first, which is the diagonal of a rectangle: 60 by 50 measures
    // about 78 and stays, 60 by 60 about 85 and is skipped.
    for (auto& p : outline) span = std::max(span, glm::length(p - outline[0]));
    if (span > 80.0f) continue;  // the ground
    // The parents are asked too, so colliders on the parts of a vehicle are left out with it.
    const bool vehicle = o.get_component<vehicles::CarDriver>() || o.get_component<vehicles::BikeDriver>() ||
                         o.get_component_in_parent<vehicles::CarDriver>() || o.get_component_in_parent<vehicles::BikeDriver>();
    if (vehicle) continue;
    int kind = 0;
    std::string name = o.name();
    std::transform(name.begin(), name.end(), name.begin(), ::tolower);
    // The tag wins over the trigger flag, and the name matters only for triggers: a trigger called
    // "GoldCoin" becomes 2, a solid with that name stays 0.
    if (o.compare_tag("barrier")) kind = 3;
    else if (c->is_trigger) kind = name.find("coin") != std::string::npos ? 2 : 1;
    out.push_back({std::move(outline), kind});
  }
  for (const auto& c : o.children()) collect(*c, out);
}

}  // namespace

// The shapes hold plain coordinates and no pointers to objects, so they stay usable after the
// scene changes.
std::vector<MapShape> snapshot_shapes() {
  std::vector<MapShape> shapes;
  for (engine::Object* root : engine::runtime().scenes().roots()) collect(*root, shapes);
  return shapes;
}

std::string draw_level_map(const std::filesystem::path& file, const MapMarks& marks, int size) {
  // Starts inside out, so the first point sets all four bounds; if they are still inverted later,
  // there was no point at all. Shapes alone do not count.
  float x0 = 1e9f, x1 = -1e9f, z0 = 1e9f, z1 = -1e9f;
  auto grow = [&](glm::vec3 p) {
    x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), z0 = std::min(z0, p.z), z1 = std::max(z1, p.z);
  };
  for (const Route& r : marks.routes)
    for (const Waypoint& w : r.points) grow(w.at);
  for (const auto& t : marks.traces)
    for (glm::vec3 p : t.points) grow(p);
  if (x0 > x1) return "nothing to draw: no route and no driven path";
  // Small things standing just off the route are drawn whole (a roundabout's island beside the
  // line that goes round it, a parked car at the edge): each one near enough widens the picture
  // to take all of it, and then what stands as near to those (the island's far side). Long ones
  // (fences, walls) and far ones do not.
  for (int pass = 0; pass < 2; ++pass) {
    const float near = 12.0f, small = 8.0f;
    // Fixed for the whole pass, so the order of the shapes does not matter. With x1 at 10 the
    // first pass reaches 22; a shape from 17 to 23 moves x1 to 23, and the second pass reaches 35.
    const float bx0 = x0 - near, bx1 = x1 + near, bz0 = z0 - near, bz1 = z1 + near;
    for (const MapShape& s : marks.shapes) {
      if (s.outline.empty()) continue;
      float sx0 = 1e9f, sx1 = -1e9f, sz0 = 1e9f, sz1 = -1e9f;
      for (glm::vec2 p : s.outline)
        sx0 = std::min(sx0, p.x), sx1 = std::max(sx1, p.x), sz0 = std::min(sz0, p.y), sz1 = std::max(sz1, p.y);
      const float cx = (sx0 + sx1) / 2, cz = (sz0 + sz1) / 2;
      // (Written so that a position that is not a number takes no part.)
      const bool is_small = sx1 - sx0 < small && sz1 - sz0 < small;
      const bool is_near = cx >= bx0 && cx <= bx1 && cz >= bz0 && cz <= bz1;
      if (!is_small || !is_near) continue;
      x0 = std::min(x0, sx0), x1 = std::max(x1, sx1), z0 = std::min(z0, sz0), z1 = std::max(z1, sz1);
    }
  }
  const float margin = 10.0f;
  Canvas canvas(x0 - margin, z0 - margin, x1 + margin, z1 + margin, size);
  // Indexed by MapShape::kind. The loop below goes through 0 to 3 only, so a shape of another kind
  // is not drawn and never indexes past the end.
  static const Rgb colours[] = {{120, 120, 126}, {90, 200, 110}, {240, 196, 30}, {200, 90, 60}};
  // Triggers first, solids over them.
  for (int pass : {1, 2, 0, 3})
    for (const MapShape& s : marks.shapes)
      if (s.kind == pass) canvas.polygon(s.outline, colours[s.kind]);
  for (const Route& r : marks.routes) {
    // A stretch takes its colour from the waypoint it leads to: purple when that one is reached in
    // reverse, blue otherwise.
    for (std::size_t k = 1; k < r.points.size(); ++k)
      canvas.line({r.points[k - 1].at.x, r.points[k - 1].at.z}, {r.points[k].at.x, r.points[k].at.z}, 1.0f,
                  r.points[k].reverse ? Rgb{150, 60, 200} : Rgb{40, 90, 220});
    for (const Waypoint& w : r.points) canvas.disc({w.at.x, w.at.z}, 2.0f, {40, 90, 220});
  }
  for (const auto& t : marks.traces) {
    for (std::size_t k = 1; k < t.points.size(); ++k)
      canvas.line({t.points[k - 1].x, t.points[k - 1].z}, {t.points[k].x, t.points[k].z}, 0.8f, {240, 130, 20});
    // Marks where the drive began, in green.
    if (!t.points.empty()) canvas.disc({t.points.front().x, t.points.front().z}, 4.0f, {20, 150, 40});
  }
  for (glm::vec3 h : marks.hits) canvas.disc({h.x, h.z}, 6.0f, {220, 20, 20});
  // Comes last so that nothing drawn near the edge covers the result.
  canvas.frame(4, marks.won ? Rgb{40, 170, 60} : Rgb{210, 30, 30});
  std::error_code ec;
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
  return write_png(file, canvas.width(), canvas.height(), canvas.pixels().data());
}

// `columns` must be at least 1 and `tile` more than 4, as both are used in divisions.
std::string contact_sheet(const std::filesystem::path& file, const std::vector<std::filesystem::path>& maps,
                          int columns, int tile) {
  if (maps.empty()) return "no maps";
  // Rounds up: 7 maps in 3 columns need 3 rows.
  const int rows = (static_cast<int>(maps.size()) + columns - 1) / columns;
  const int w = columns * tile, h = rows * tile;
  std::vector<uint8_t> sheet(static_cast<std::size_t>(w * h * 3), 255);
  for (std::size_t i = 0; i < maps.size(); ++i) {
    int mw = 0, mh = 0, ch = 0;
    unsigned char* px = stbi_load(maps[i].string().c_str(), &mw, &mh, &ch, 3);
    // A map that cannot be read leaves its tile white, and the others keep their places.
    if (!px) continue;
    const int ox = static_cast<int>(i % columns) * tile, oy = static_cast<int>(i / columns) * tile;
    // Source pixels per sheet pixel, set by the longer side, with 2 pixels left free all round. A
    // 640 by 320 map in a tile of 164 gives 4 and fills 160 by 80.
    const float s = static_cast<float>(std::max(mw, mh)) / static_cast<float>(tile - 4);
    for (int y = 0; y < tile - 4; ++y)
      for (int x = 0; x < tile - 4; ++x) {
        const int sx = static_cast<int>(x * s), sy = static_cast<int>(y * s);
        // Past the map's shorter side; the rest of the tile stays white.
        if (sx >= mw || sy >= mh) continue;
        for (int c = 0; c < 3; ++c)
          sheet[static_cast<std::size_t>(((oy + 2 + y) * w + ox + 2 + x) * 3 + c)] =
              px[static_cast<std::size_t>((sy * mw + sx) * 3 + c)];
      }
    stbi_image_free(px);
  }
  return write_png(file, w, h, sheet.data());
}

}  // namespace autopilot
