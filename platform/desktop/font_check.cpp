/*
 * Walks the tables of a TrueType file in the order they depend on one another and stops at the
 * first problem, which comes back as a text; an empty text means no problem was found.
 * font_problem picks the font's start, the directory check turns table records into spans, and the
 * metrics check sets the glyph count and offset format that the outline checks rely on. Each step
 * must come after the one whose values it reads, since the reader tests no bounds itself. Outlines
 * come last and recurse through composite glyphs, sharing per-glyph results in Font.
 */
#include "platform/desktop/font_check.h"

#include <cstdint>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <vector>

namespace desktop {

namespace {

using u64 = std::uint64_t;

// A table: where it starts and ends in the file (end is past its last byte).
struct Span {
  // Positions from the start of the file, in 64 bits so that sums of 32-bit offsets and lengths
  // from the file cannot wrap.
  u64 begin = 0, end = 0;
  // An empty table at a non-zero offset still counts as found, so its reader refuses it as cut
  // short instead of treating it as absent. This works because check_directory refuses offset 0.
  bool found() const { return end > begin || begin != 0; }
  // Compares the length with what is left rather than adding it to the position, so no sum can
  // overflow; the tests on the position come first, which keeps the subtraction from wrapping.
  // With end 100, position 96 holds 4 bytes but not 5, and position 100 holds 0.
  bool holds(u64 at, u64 bytes) const { return at >= begin && at <= end && bytes <= end - at; }
};

// Reads big-endian numbers at absolute file positions. Nothing here checks a bound: each caller
// must first have shown that the bytes exist, usually with Span::holds. The data is borrowed and
// must outlive the reader.
class Reader {
 public:
  Reader(const unsigned char* data, std::size_t size) : data_(data), size_(size) {}
  std::size_t size() const { return size_; }
  unsigned u16(u64 at) const { return static_cast<unsigned>(data_[at] << 8 | data_[at + 1]); }
  // The cast turns the upper half of the range negative: 0xFFFE reads as -2.
  int s16(u64 at) const { return static_cast<std::int16_t>(u16(at)); }
  std::uint32_t u32(u64 at) const {
    // Widened before the shift, because a top byte of 128 or more shifted by 24 would overflow an
    // int.
    return static_cast<std::uint32_t>(data_[at]) << 24 | static_cast<std::uint32_t>(data_[at + 1]) << 16 |
           static_cast<std::uint32_t>(data_[at + 2]) << 8 | data_[at + 3];
  }
  unsigned char byte(u64 at) const { return data_[at]; }
  bool tag(u64 at, const char* t) const { return std::memcmp(data_ + at, t, 4) == 0; }

 private:
  const unsigned char* data_;
  std::size_t size_;
};

// What one run of the check has learned, passed by reference from step to step. The name is also
// that of desktop::Font in font.h, so including that header here would make a plain Font
// ambiguous.
struct Font {
  Reader r;
  Span cmap, head, hhea, hmtx, loca, glyf, maxp, kern, gpos;
  // Set by check_metrics. Glyphs from long_metrics on have no width of their own, only a 2-byte
  // side bearing.
  unsigned glyphs = 0, long_metrics = 0;
  bool long_offsets = false;
  // Per glyph: 0 unchecked, 1 being checked (its parts are followed), 2 good.
  std::vector<unsigned char> state;
  std::vector<int> points;  // outline points each good glyph makes, its parts' included
  // Levels of parts below each good glyph: 0 for a simple or empty one, otherwise one more than
  // its deepest part.
  std::vector<int> depth;
  std::vector<double> reach;  // the largest |x| or |y| of its points, its parts' included

  // Offset within the glyf table, not the file. The short format stores half the offset, so a
  // stored 150 means byte 300. The index may equal the glyph count, as the location table has one
  // extra entry that ends the last glyph.
  u64 glyph_offset(unsigned index) const {
    return long_offsets ? r.u32(loca.begin + 4 * u64{index}) : 2 * u64{r.u16(loca.begin + 2 * u64{index})};
  }
};

std::string check_directory(Font& f, u64 start) {
  const Reader& r = f.r;
  // The start of a collection's font comes from the file, so it is compared with the size before
  // the subtraction, which would otherwise wrap.
  if (start > r.size() || r.size() - start < 12) return "its table directory is cut short";
  const unsigned tables = r.u16(start + 4);
  if (12 + 16 * u64{tables} > r.size() - start) return "its table directory ends past the file's end";
  struct Named {
    const char* tag;
    Span* span;
  };
  // The order matters: the tests below use index 5 for the outlines and treat the first seven as
  // required. The last two, both for kerning, may be missing.
  const Named named[] = {{"cmap", &f.cmap}, {"head", &f.head}, {"hhea", &f.hhea},
                         {"hmtx", &f.hmtx}, {"loca", &f.loca}, {"glyf", &f.glyf},
                         {"maxp", &f.maxp}, {"kern", &f.kern}, {"GPOS", &f.gpos}};
  bool seen[std::size(named)] = {};
  for (unsigned k = 0; k < tables; ++k) {
    const u64 record = start + 12 + 16 * u64{k};
    const u64 offset = r.u32(record + 8), length = r.u32(record + 12);
    for (std::size_t n = 0; n < std::size(named); ++n) {
      // The first table of a name is the one read.
      if (seen[n] || !r.tag(record, named[n].tag)) continue;
      seen[n] = true;
      // Offsets count from the start of the file even inside a collection, so the font's start is
      // not added. Refusing offset 0 lets a zero begin stand for a missing table.
      if (offset == 0 || offset > r.size() || length > r.size() - offset)
        return std::string("its table \"") + named[n].tag + "\" ends past the file's end";
      *named[n].span = Span{offset, offset + length};
    }
  }
  // Tested ahead of the other required tables so that a font with another kind of outlines, such
  // as an OpenType one tagged OTTO, gets this clearer message.
  if (!seen[5]) return "it has no TrueType outlines (no \"glyf\" table)";
  for (std::size_t n = 0; n < 7; ++n)
    if (!seen[n]) return std::string("it has no \"") + named[n].tag + "\" table";
  return {};
}

// Checks the fixed-size tables and fills in the glyph count, the offset format and the number of
// full width records. The format must be set before the location loop, because glyph_offset
// depends on it.
std::string check_metrics(Font& f) {
  const Reader& r = f.r;
  if (f.head.end - f.head.begin < 54) return "its \"head\" table is cut short";
  const unsigned format = r.u16(f.head.begin + 50);
  if (format > 1) return "its glyph locations have an unknown format";
  f.long_offsets = format == 1;
  if (f.maxp.end - f.maxp.begin < 6) return "its \"maxp\" table is cut short";
  f.glyphs = r.u16(f.maxp.begin + 4);
  if (f.glyphs == 0) return "it has no glyphs";
  if (f.hhea.end - f.hhea.begin < 36) return "its \"hhea\" table is cut short";
  // The text's pixel size is divided by the font's height.
  if (r.s16(f.hhea.begin + 4) - r.s16(f.hhea.begin + 6) <= 0) return "its height is not positive";
  f.long_metrics = r.u16(f.hhea.begin + 34);
  if (f.long_metrics == 0) return "it has no glyph widths";
  // A full record takes 4 bytes and each remaining glyph 2: 100 glyphs with 40 full records need 4
  // * 40 + 2 * 60 = 280 bytes. The condition keeps the unsigned difference from wrapping when
  // there are more records than glyphs.
  const u64 widths = 4 * u64{f.long_metrics} +
                     (f.glyphs > f.long_metrics ? 2 * u64{f.glyphs - f.long_metrics} : 0);
  if (widths > f.hmtx.end - f.hmtx.begin) return "its glyph widths (\"hmtx\") end past their table";
  const u64 entry = f.long_offsets ? 4 : 2;
  if (entry * (u64{f.glyphs} + 1) > f.loca.end - f.loca.begin)
    return "its glyph locations (\"loca\") end past their table";
  u64 before = 0;
  // Runs one past the last glyph to include the closing entry. Offsets that never decrease and
  // stay within the table let check_glyph subtract a glyph's start from its end without wrapping.
  for (unsigned g = 0; g <= f.glyphs; ++g) {
    const u64 at = f.glyph_offset(g);
    if (at < before || at > f.glyf.end - f.glyf.begin)
      return "glyph " + std::to_string(g) + " lies outside the \"glyf\" table";
    before = at;
  }
  return {};
}

// The points of a glyph made of contours, read as stb_truetype reads them: every byte within
// [at, end).
std::string check_simple(const Font& f, unsigned g, u64 at, u64 end, int contours, int& points,
                         double& reach) {
  const Reader& r = f.r;
  // The 10-byte glyph header, one 2-byte end index per contour and the 2-byte instruction length
  // must all fit before any of them is read.
  if (10 + 2 * u64(contours) + 2 > end - at) return "glyph " + std::to_string(g) + " is cut short";
  int last = -1;
  std::vector<int> ends(static_cast<std::size_t>(contours));
  for (int c = 0; c < contours; ++c) {
    const int e = static_cast<int>(r.u16(at + 10 + 2 * u64(c)));
    // Each contour ends after the one before: the rasteriser's room is counted on it.
    if (e <= last) return "glyph " + std::to_string(g) + " has its contours out of order";
    ends[static_cast<std::size_t>(c)] = last = e;
  }
  // The last contour's end index gives the number of points: ends of 3 and 7 mean 8 points.
  const int n = last + 1;
  u64 p = at + 10 + 2 * u64(contours);
  p += 2 + r.u16(p);  // past the instructions
  if (p > end) return "glyph " + std::to_string(g) + " is cut short";
  std::vector<unsigned char> flags(static_cast<std::size_t>(n));
  unsigned char flag = 0, repeat = 0;
  // Expands the flags to one per point. Bit 8 says a repeat count follows, so a flag with a count
  // of 3 covers four points; a count running past the last point is simply cut off by the loop.
  for (int i = 0; i < n; ++i) {
    if (repeat == 0) {
      if (p >= end) return "glyph " + std::to_string(g) + " is cut short";
      flag = r.byte(p++);
      if (flag & 8) {
        if (p >= end) return "glyph " + std::to_string(g) + " is cut short";
        repeat = r.byte(p++);
      }
    } else {
      --repeat;
    }
    flags[static_cast<std::size_t>(i)] = flag;
  }
  reach = 0;
  for (const unsigned char one : {2, 4}) {  // x, then y
    // Gives bit 16 for x and bit 32 for y. With a one-byte step this bit means positive; without
    // one it means the coordinate is unchanged and takes no bytes.
    const unsigned char same = static_cast<unsigned char>(one << 3);
    std::int32_t value = 0;
    for (int i = 0; i < n; ++i) {
      const unsigned char fl = flags[static_cast<std::size_t>(i)];
      const u64 bytes = (fl & one) ? 1 : (fl & same) ? 0 : 2;
      if (bytes > end - p) return "glyph " + std::to_string(g) + " is cut short";
      // Coordinates are steps from the previous point, so they add up. A single byte of 5 moves by
      // +5 with the second bit set and by -5 without it.
      if (bytes == 1) value += (fl & same) ? r.byte(p) : -static_cast<int>(r.byte(p));
      else if (bytes == 2) value += static_cast<std::int16_t>(r.u16(p));
      // Kept as 16 bits, as the rasteriser keeps it.
      value = static_cast<std::int16_t>(static_cast<std::uint16_t>(value & 0xFFFF));
      reach = std::max(reach, std::abs(static_cast<double>(value)));
      p += bytes;
    }
  }
  // A contour that starts off the curve is closed on its next point: it needs one.
  int first = 0;
  for (const int e : ends) {
    if (e == first && !(flags[static_cast<std::size_t>(first)] & 1))
      return "glyph " + std::to_string(g) + " has a contour of one point off the curve";
    first = e + 1;
  }
  // Two extra per contour leave room for the points added when it is closed, so one contour of 4
  // points counts as 6.
  points = n + 2 * contours;
  return {};
}

// Declared ahead because it and check_parts call each other.
std::string check_glyph(Font& f, unsigned g, int level);

// A glyph made of other glyphs, each moved or scaled.
std::string check_parts(Font& f, unsigned g, u64 at, u64 end, int level, int& points, double& reach) {
  const Reader& r = f.r;
  const std::string name = "glyph " + std::to_string(g);
  // The outermost glyph is at level 0 and each part one level further down. Only composite glyphs
  // are stopped here, so a simple outline may still sit at the deepest level.
  if (level >= font_deepest_parts) return name + " nests its parts too deep";
  u64 p = at + 10;
  int parts = 0;
  points = 0;
  for (bool more = true; more;) {
    if (4 > end - p) return name + " is cut short";
    const unsigned flags = r.u16(p), part = r.u16(p + 2);
    p += 4;
    // Parts placed by matching points are not read.
    if (!(flags & 2)) return name + " places a part on a point, which is not read";
    // The move takes 4 bytes as words or 2 as signed bytes, followed by one scale (2), two scales
    // (4) or a full matrix (8). A word move with one scale therefore needs 6. The tests run in the
    // same order wherever the record is read.
    u64 bytes = (flags & 1) ? 4 : 2;
    if (flags & 8) bytes += 2;
    else if (flags & 64) bytes += 4;
    else if (flags & 128) bytes += 8;
    if (bytes > end - p) return name + " is cut short";
    // Its move and its 2x2 matrix, as the rasteriser reads them.
    double dx = 0, dy = 0, m[4] = {1, 0, 0, 1};
    if (flags & 1) {
      dx = r.s16(p), dy = r.s16(p + 2);
      p += 4;
    } else {
      dx = static_cast<signed char>(r.byte(p)), dy = static_cast<signed char>(r.byte(p + 1));
      p += 2;
    }
    if (flags & 8) {
      // Scales are fixed point with 14 fraction bits: 16384 is 1.0 and 8192 is 0.5.
      m[0] = m[3] = r.s16(p) / 16384.0;
    } else if (flags & 64) {
      m[0] = r.s16(p) / 16384.0, m[3] = r.s16(p + 2) / 16384.0;
    } else if (flags & 128) {
      for (int k = 0; k < 4; ++k) m[k] = r.s16(p + 2 * u64(k)) / 16384.0;
    }
    // The move has already been stepped over, so only the bytes of the scale remain.
    p += bytes - ((flags & 1) ? 4 : 2);
    more = (flags & 32) != 0;
    if (++parts > 256) return name + " has too many parts";
    if (part >= f.glyphs) continue;  // read as no outline
    // State 1 marks a glyph further up this same recursion, so meeting it again is a cycle that
    // would never end.
    if (f.state[part] == 1) return name + " is made of itself";
    // Must run before the part's reach and points are read, since it is what fills them in.
    if (std::string problem = check_glyph(f, part, level + 1); !problem.empty()) return problem;
    // Its points, moved and scaled, are kept as 16-bit numbers again.
    const double R = f.reach[part];
    // An upper bound from the part's largest coordinate, not the exact extent. The move is
    // multiplied by the scale as well: a reach of 1000 at scale 0.5 moved by 200 gives 0.5 * (500
    // + 200) = 350.
    const double sx = std::sqrt(m[0] * m[0] + m[1] * m[1]), sy = std::sqrt(m[2] * m[2] + m[3] * m[3]);
    const double x = sx * (std::abs(m[0]) * R + std::abs(m[2]) * R + std::abs(dx));
    const double y = sy * (std::abs(m[1]) * R + std::abs(m[3]) * R + std::abs(dy));
    if (std::max(x, y) > 32767.0) return name + " moves a part out of the coordinates' range";
    reach = std::max(reach, std::max(x, y));
    points += f.points[part];
    if (points > font_most_outline_points) return name + " has too many points";
  }
  return {};
}

// Checks one glyph and everything it is made of, and stores the result so that a part shared by
// many glyphs is walked once. An empty glyph, or one with zero contours, passes with no points.
std::string check_glyph(Font& f, unsigned g, int level) {
  if (f.state[g] == 2) {
    // Checked at a shallower place: its parts may now sit too deep.
    if (level + f.depth[g] > font_deepest_parts) return "glyph " + std::to_string(g) + " nests its parts too deep";
    return {};
  }
  const u64 at = f.glyf.begin + f.glyph_offset(g), end = f.glyf.begin + f.glyph_offset(g + 1);
  int points = 0, depth = 0;
  double reach = 0;
  if (at != end) {
    if (end - at < 10) return "glyph " + std::to_string(g) + " is cut short";
    const int contours = f.r.s16(at);
    // Set before the parts are followed, so that they can recognise this glyph as unfinished. A
    // failure leaves it at 1, which does no harm because the first problem ends the whole check.
    f.state[g] = 1;
    std::string problem;
    if (contours > 0) {
      problem = check_simple(f, g, at, end, contours, points, reach);
    } else if (contours < 0) {
      problem = check_parts(f, g, at, end, level, points, reach);
      depth = 1;
      // The deepest of its parts.
      for (u64 p = at + 10; problem.empty();) {
        const unsigned flags = f.r.u16(p), part = f.r.u16(p + 2);
        if (part < f.glyphs) depth = std::max(depth, 1 + f.depth[part]);
        p += 4 + ((flags & 1) ? 4 : 2) + ((flags & 8) ? 2 : (flags & 64) ? 4 : (flags & 128) ? 8 : 0);
        if (!(flags & 32)) break;
      }
    }
    if (!problem.empty()) return problem;
    if (points > font_most_outline_points) return "glyph " + std::to_string(g) + " has too many points";
  }
  f.state[g] = 2;
  f.points[g] = points;
  f.depth[g] = depth;
  f.reach[g] = reach;
  return {};
}

// The character map stb_truetype picks: the last Unicode one of the list.
std::string check_character_map(const Font& f) {
  const Reader& r = f.r;
  const Span& cmap = f.cmap;
  if (!cmap.holds(cmap.begin, 4)) return "its character map is cut short";
  const unsigned count = r.u16(cmap.begin + 2);
  if (!cmap.holds(cmap.begin + 4, 8 * u64{count})) return "its character map's list is cut short";
  // Zero can stand for none found, because the table itself never begins at 0. Later matches
  // overwrite earlier ones.
  u64 map = 0;
  for (unsigned k = 0; k < count; ++k) {
    const u64 record = cmap.begin + 4 + 8 * u64{k};
    const unsigned platform = r.u16(record), encoding = r.u16(record + 2);
    if (platform == 0 || (platform == 3 && (encoding == 1 || encoding == 10)))
      map = cmap.begin + r.u32(record + 4);
  }
  if (map == 0) return "it has no Unicode character map";
  if (!cmap.holds(map, 2)) return "its character map lies outside its table";
  const unsigned format = r.u16(map);
  switch (format) {
    case 0:
      if (!cmap.holds(map, 6) || !cmap.holds(map, r.u16(map + 2))) return "its character map is cut short";
      return {};
    case 6:
      if (!cmap.holds(map, 10) || !cmap.holds(map + 10, 2 * u64{r.u16(map + 8)}))
        return "its character map is cut short";
      return {};
    case 12:
    case 13:
      if (!cmap.holds(map, 16) || !cmap.holds(map + 16, 12 * u64{r.u32(map + 12)}))
        return "its character map is cut short";
      return {};
    case 4: {
      if (!cmap.holds(map, 14)) return "its character map is cut short";
      // The file stores twice the number of ranges.
      const unsigned segments = r.u16(map + 6) >> 1;
      if (segments == 0) return "its character map has no ranges";
      // The search runs on the table's own search fields: they must be the ones its range count
      // gives, or it leaves the table.
      unsigned power = 1, log = 0;
      while (power * 2 <= segments) power *= 2, ++log;
      if ((r.u16(map + 8) >> 1) != power || r.u16(map + 10) != log || (r.u16(map + 12) >> 1) != segments - power)
        return "its character map's search fields do not match its ranges";
      // Four arrays of 2 bytes per range, with 2 bytes of padding after the first. With 3 ranges
      // the last codes start at 14, the first codes at 22 and the offsets at 34.
      if (!cmap.holds(map + 14, 2 + 8 * u64{segments})) return "its character map's ranges are cut short";
      for (unsigned s = 0; s < segments; ++s) {
        const unsigned last = r.u16(map + 14 + 2 * u64{s});
        const unsigned first = r.u16(map + 16 + 2 * u64{segments} + 2 * u64{s});
        const u64 offset_at = map + 16 + 6 * u64{segments} + 2 * u64{s};
        const unsigned offset = r.u16(offset_at);
        if (offset == 0 || first > last) continue;
        // The offset counts from its own place in the file. A range from 65 to 90 needs 26 glyph
        // numbers, 52 bytes, from there; an offset of 0 uses no list and was skipped above.
        if (!cmap.holds(offset_at + offset, 2 * (u64{last - first} + 1)))
          return "its character map's glyph list ends past its table";
      }
      return {};
    }
    default:
      return "its character map has format " + std::to_string(format) + ", which is not read";
  }
}

// The largest coverage index a coverage table gives, or -1 when it gives none.
bool coverage_top(const Reader& r, const Span& table, u64 at, long long& top) {
  top = -1;
  if (!table.holds(at, 4)) return false;
  const unsigned format = r.u16(at), count = r.u16(at + 2);
  if (format == 1) {
    if (!table.holds(at + 4, 2 * u64{count})) return false;
    top = static_cast<long long>(count) - 1;
  } else if (format == 2) {
    if (!table.holds(at + 4, 6 * u64{count})) return false;
    for (unsigned k = 0; k < count; ++k) {
      const u64 range = at + 4 + 6 * u64{k};
      const long long first = r.u16(range), last = r.u16(range + 2), index = r.u16(range + 4);
      // A range from glyph 10 to 14 starting at index 3 reaches index 3 + 14 - 10 = 7. Reversed
      // ranges give nothing.
      if (last >= first) top = std::max(top, index + last - first);
    }
  }
  return true;
}

// Format 1 holds one 2-byte class per glyph, format 2 holds 6-byte ranges. For other formats only
// the format number has to fit.
bool class_table(const Reader& r, const Span& table, u64 at) {
  if (!table.holds(at, 2)) return false;
  const unsigned format = r.u16(at);
  if (format == 1) return table.holds(at, 6) && table.holds(at + 6, 2 * u64{r.u16(at + 4)});
  if (format == 2) return table.holds(at, 4) && table.holds(at + 4, 6 * u64{r.u16(at + 2)});
  return true;
}

// Follows offsets from lookup list to lookup to subtable, each relative to the structure holding
// it. Versions and kinds that are not read are passed over, not refused.
std::string check_kerning(const Font& f) {
  const Reader& r = f.r;
  const std::string cut = "its kerning is cut short or points past its table";
  if (f.gpos.found()) {
    // Pair adjustments, the only kind read (and then the "kern" table is not).
    const Span& t = f.gpos;
    if (!t.holds(t.begin, 4)) return cut;
    if (r.u16(t.begin) != 1 || r.u16(t.begin + 2) != 0) return {};
    if (!t.holds(t.begin, 10)) return cut;
    const u64 list = t.begin + r.u16(t.begin + 8);
    if (!t.holds(list, 2) || !t.holds(list + 2, 2 * u64{r.u16(list)})) return cut;
    for (unsigned k = 0, lookups = r.u16(list); k < lookups; ++k) {
      const u64 lookup = list + r.u16(list + 2 + 2 * u64{k});
      if (!t.holds(lookup, 6)) return cut;
      if (r.u16(lookup) != 2) continue;
      const unsigned subtables = r.u16(lookup + 4);
      if (!t.holds(lookup + 6, 2 * u64{subtables})) return cut;
      for (unsigned s = 0; s < subtables; ++s) {
        const u64 table = lookup + r.u16(lookup + 6 + 2 * u64{s});
        if (!t.holds(table, 4)) return cut;
        long long top = -1;
        if (!coverage_top(r, t, table + r.u16(table + 2), top)) return cut;
        if (top < 0) continue;
        const unsigned format = r.u16(table);
        if (format != 1 && format != 2) continue;
        if (!t.holds(table, 8)) return cut;
        // Only pairs with a single advance on the first glyph are read, which fixes the sizes
        // below: 4 bytes per pair in format 1 and 2 bytes per class pair in format 2.
        if (r.u16(table + 4) != 4 || r.u16(table + 6) != 0) continue;
        if (format == 1) {
          if (!t.holds(table, 10)) return cut;
          const unsigned sets = r.u16(table + 8);
          // Every index the coverage gives is looked up before it is compared with the count.
          if (!t.holds(table + 10, 2 * u64(top + 1))) return cut;
          for (long long i = 0; i <= top; ++i) {
            const u64 set = table + r.u16(table + 10 + 2 * u64(i));
            if (!t.holds(set, 2)) return cut;
            if (i < sets && !t.holds(set + 2, 4 * u64{r.u16(set)})) return cut;
          }
        } else {
          if (!t.holds(table, 16)) return cut;
          if (!class_table(r, t, table + r.u16(table + 8)) || !class_table(r, t, table + r.u16(table + 10)))
            return cut;
          // One value for every pair of classes: 10 by 20 classes take 400 bytes after the 16-byte
          // header.
          if (!t.holds(table + 16, 2 * u64{r.u16(table + 12)} * r.u16(table + 14))) return cut;
        }
      }
    }
    return {};
  }
  if (f.kern.found()) {
    const Span& t = f.kern;
    if (!t.holds(t.begin, 4)) return cut;
    if (r.u16(t.begin + 2) < 1) return {};
    if (!t.holds(t.begin, 10)) return cut;
    if (r.u16(t.begin + 8) != 1) return {};
    // The pair count at 10 must be readable before it sizes the list, which starts at 18 with 6
    // bytes a pair: 5 pairs need 30 bytes.
    if (!t.holds(t.begin, 12) || !t.holds(t.begin + 18, 6 * u64{r.u16(t.begin + 10)})) return cut;
  }
  return {};
}

}  // namespace

std::string font_problem(const unsigned char* data, std::size_t size) {
  // Filled by position, so a field added to Font needs its value at the same place here. Building
  // the reader touches no data, which lets the size test follow.
  Font f{Reader(data, size), {}, {}, {}, {}, {}, {}, {}, {}, {}, 0, 0, false, {}, {}, {}, {}};
  if (size < 12) return "it is cut short";
  u64 start = 0;
  if (f.r.tag(0, "ttcf")) {
    // A collection: its first font is read.
    const std::uint32_t version = f.r.u32(4);
    // The size test comes before the read at 12 below, which needs 16 bytes; the 12 already known
    // cover the version and the font count.
    if ((version != 0x00010000 && version != 0x00020000) || size < 16 || f.r.u32(8) == 0)
      return "it is a font collection that cannot be read";
    start = f.r.u32(12);
  } else if (!f.r.tag(0, "true") && !f.r.tag(0, "typ1") && !f.r.tag(0, "OTTO") &&
             std::memcmp(data, "\0\1\0\0", 4) != 0 && std::memcmp(data, "1\0\0\0", 4) != 0) {
    return "it is not a TrueType font";
  }
  if (std::string problem = check_directory(f, start); !problem.empty()) return problem;
  if (std::string problem = check_metrics(f); !problem.empty()) return problem;
  if (std::string problem = check_character_map(f); !problem.empty()) return problem;
  if (std::string problem = check_kerning(f); !problem.empty()) return problem;
  // Sized only now, because the glyph count comes from check_metrics; check_glyph indexes all four
  // without testing.
  f.state.assign(f.glyphs, 0);
  f.points.assign(f.glyphs, 0);
  f.depth.assign(f.glyphs, 0);
  f.reach.assign(f.glyphs, 0.0);
  // Every glyph is checked as an outermost one, whether or not the character map leads to it. One
  // already passed as a part returns at once from its stored result.
  for (unsigned g = 0; g < f.glyphs; ++g)
    if (std::string problem = check_glyph(f, g, 0); !problem.empty()) return problem;
  return {};
}

}  // namespace desktop
