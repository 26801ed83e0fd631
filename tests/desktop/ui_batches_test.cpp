// The UI's quads in as few draws as the picture allows: a quad goes back to an earlier draw of
// its texture only past draws that do not overlap it, so what is drawn over what never changes.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/desktop/ui_batches.h"

namespace {

using desktop::UiBatch;
using desktop::UiBatches;
using desktop::UiVertex;

// One quad to group. Texture 0 stands for plain colour. Names must be unique within a case,
// because the order check looks quads up by name.
struct Quad {
  const char* name;
  float x0, y0, x1, y1;
  unsigned texture;
  bool fills = false;
};

// The quads' names in the order they are drawn, and the draws.
struct Drawn {
  std::vector<std::string> order;
  std::vector<UiBatch> batches;
};

// Tags each quad with its index in the vertex data, runs the list through UiBatches, then reads
// the tags back to learn the order in which the quads come out.
Drawn group(const std::vector<Quad>& quads) {
  UiBatches b;
  b.clear();
  for (std::size_t k = 0; k < quads.size(); ++k) {
    const Quad& q = quads[k];
    // All six vertices are the same: the overlap test gets the box from the corners passed to add,
    // so the vertices need no real shape here.
    UiVertex v{q.x0, q.y0, 0, 0, 1, 1, 1, 1, 0, 0, q.fills ? 1.0f : 0.0f, 1, 0};
    v.amount = static_cast<float>(k);  // which quad, read back below
    const UiVertex six[6] = {v, v, v, v, v, v};
    b.add(six, {q.x0, q.y0}, {q.x1, q.y1}, q.texture, q.fills);
  }
  Drawn d;
  std::vector<UiVertex> vertices;
  b.flatten(vertices, d.batches);
  // One step per quad, reading only its first vertex; this relies on the six vertices of a quad
  // staying together.
  for (std::size_t k = 0; k < vertices.size(); k += 6)
    d.order.push_back(quads[static_cast<std::size_t>(vertices[k].amount)].name);
  return d;
}

// Every pair of overlapping quads is drawn in the order it was given.
void expect_overlaps_in_order(const std::vector<Quad>& quads, const Drawn& d) {
  auto at = [&](const std::string& n) {
    for (std::size_t k = 0; k < d.order.size(); ++k)
      if (d.order[k] == n) return k;
    // A missing quad ranks after all others. If the upper quad of a pair were lost, the comparison
    // below would still pass, so the caller also checks the number of quads.
    return d.order.size();
  };
  for (std::size_t i = 0; i < quads.size(); ++i)
    for (std::size_t j = i + 1; j < quads.size(); ++j) {
      const Quad &a = quads[i], &b = quads[j];
      // Strict comparisons: boxes that share only an edge, such as one ending at x = 100 and one
      // starting there, do not overlap.
      const bool over = a.x0 < b.x1 && a.x1 > b.x0 && a.y0 < b.y1 && a.y1 > b.y0;
      if (over) {
        EXPECT_LT(at(a.name), at(b.name)) << a.name << " must stay under " << b.name;
      }
    }
}

constexpr unsigned kLook = 7, kFont = 9, kCoin = 11;

TEST(UiBatches, KeepsWhatLiesOverWhatAndDrawsARowOfButtonsInTwoDraws) {
  struct Case {
    const char* what;
    std::vector<Quad> quads;
    std::size_t draws;
  };
  // In the panel case, the panel has button1's texture but overlaps caption1, which is drawn in
  // between, so it opens a third draw and its title a fourth. In the last case, plate2 and coin2
  // overlap nothing drawn later than the draws they go back to, so five quads need three draws.
  const Case cases[] = {
      {"a row of buttons, each a picture with its caption over it",
       {{"button1", 0, 0, 100, 50, kLook}, {"caption1", 10, 10, 90, 40, kFont},
        {"button2", 120, 0, 220, 50, kLook}, {"caption2", 130, 10, 210, 40, kFont},
        {"button3", 240, 0, 340, 50, kLook}, {"caption3", 250, 10, 330, 40, kFont}},
       2},
      {"a panel over the row: its plate and title stay over every button",
       {{"button1", 0, 0, 100, 50, kLook}, {"caption1", 10, 10, 90, 40, kFont},
        {"panel", 0, 0, 400, 300, kLook}, {"title", 20, 20, 200, 60, kFont}},
       4},
      {"a quad of plain colour joins the latest draw, whatever its texture",
       {{"button1", 0, 0, 100, 50, kLook}, {"caption1", 10, 10, 90, 40, kFont},
        {"dim", 0, 0, 400, 300, 0}, {"button2", 120, 0, 220, 50, kLook}},
       3},
      {"a plain draw takes the texture of the first textured quad to join it",
       {{"dim", 0, 0, 400, 300, 0}, {"coin", 10, 10, 40, 40, kCoin}, {"amount", 50, 10, 90, 40, kFont}},
       2},
      {"quads that only touch do not hold each other back",
       {{"left", 0, 0, 100, 50, kLook}, {"between", 100, 0, 200, 50, kFont}, {"right", 200, 0, 300, 50, kLook}},
       2},
      {"a coin between two counters stays over the plate under it",
       {{"plate", 0, 0, 200, 60, kLook}, {"coin", 10, 5, 60, 55, kCoin}, {"text", 70, 5, 190, 55, kFont},
        {"plate2", 0, 100, 200, 160, kLook}, {"coin2", 10, 105, 60, 155, kCoin}},
       3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Drawn d = group(c.quads);
    EXPECT_EQ(d.order.size(), c.quads.size());
    EXPECT_EQ(d.batches.size(), c.draws);
    expect_overlaps_in_order(c.quads, d);
    // Counted in vertices: each batch must start where the one before ended, leaving no gap or
    // overlap, and together they cover six per quad.
    std::size_t next = 0;
    for (const UiBatch& b : d.batches) {
      EXPECT_EQ(b.first, next) << "the batches do not follow each other";
      next += b.count;
    }
    EXPECT_EQ(next, c.quads.size() * 6);
  }
}

TEST(UiBatches, ADrawWithAFillUsesTheFillProgramAndAFreshFrameStartsEmpty) {
  UiBatches b;
  UiVertex v{};
  const UiVertex six[6] = {v, v, v, v, v, v};
  b.add(six, {0, 0}, {10, 10}, kLook, false);
  b.add(six, {20, 0}, {30, 10}, kFont, false);
  // Its box is clear of the kFont quad, so it can go back past it, and one filling quad is enough
  // to mark the whole draw.
  b.add(six, {40, 0}, {50, 10}, kLook, true);  // a gauge's fill, back in the first draw
  std::vector<UiVertex> vertices;
  std::vector<UiBatch> batches;
  b.flatten(vertices, batches);
  ASSERT_EQ(batches.size(), 2u);
  EXPECT_TRUE(batches[0].fills);
  EXPECT_FALSE(batches[1].fills);

  b.clear();
  // A different texture from the earlier first draw, so a draw left over from before clear would
  // show. The output vectors are reused too, so flatten must replace their contents, not append.
  b.add(six, {0, 0}, {10, 10}, kFont, false);
  b.flatten(vertices, batches);
  ASSERT_EQ(batches.size(), 1u);
  EXPECT_EQ(batches[0].texture, kFont);
  EXPECT_FALSE(batches[0].fills) << "the last frame's fill stayed";
  EXPECT_EQ(vertices.size(), 6u);
}

}  // namespace
