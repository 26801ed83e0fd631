/*
 * Turns a TrueType font into glyph pictures packed in one greyscale atlas, and measures text with
 * them. Loading takes the first candidate file that passes the checks and resets the atlas and
 * glyph cache. After that, each character and pixel size is rasterised on first request, by
 * measuring as much as by drawing, and then served from the cache. The CPU copy of the atlas is
 * uploaded when the texture is asked for and something has changed, so request a frame's glyphs
 * before its texture. When the atlas runs out of room it is emptied at the next frame start, not
 * in mid-frame.
 */
#include "platform/desktop/font.h"

// The rasteriser is compiled in here, private to this file, so that the fuzzing build
// instruments it with the rest; every font is checked (font_check.h) before it reads one. As
// Debian's build of the library, its internal checks are off: the check refuses what they catch.
#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_assert(x) ((void)0)
#include <stb_truetype.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>

#include "platform/desktop/assets.h"
#include "platform/desktop/font_check.h"
#include "platform/engine/file_read.h"

namespace desktop {

namespace {
constexpr int atlas_size = 1024;
// No UI font comes near this (DejaVu Sans is 0.7 MiB).
constexpr std::size_t font_file_limit = std::size_t{32} << 20;
// Drawing a glyph flattens its curves into about three points a pixel of their length: a glyph
// that would need more than this is drawn blank.
constexpr double most_flattened_points = 1 << 20;

// Lists font files in order of preference: the named UI font, then every .ttf under each root's
// fonts folder, then the system's DejaVu fonts. Paths need not exist, since load() skips missing
// ones.
std::vector<std::filesystem::path> candidates() {
  std::vector<std::filesystem::path> out;
  if (auto ui = Assets::instance().find("fonts", "ui.ttf")) out.push_back(*ui);
  std::error_code ec;
  for (const auto& root : Assets::instance().roots()) {
    std::filesystem::path dir = root / "fonts";
    if (!std::filesystem::is_directory(dir, ec)) continue;
    std::vector<std::filesystem::path> found;
    for (const auto& e : std::filesystem::directory_iterator(dir, ec))
      if (e.path().extension() == ".ttf") found.push_back(e.path());
    // Directory iteration has no defined order; sorting makes the same folder yield the same font
    // each time.
    std::sort(found.begin(), found.end());
    out.insert(out.end(), found.begin(), found.end());
  }
  for (const char* f : {"/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
                        "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"})
    out.emplace_back(f);
  return out;
}
}  // namespace

struct Font::Info {
  stbtt_fontinfo font;
};

Font::Font() : info_(std::make_unique<Info>()) {}
// Defined here because unique_ptr can delete Info only where its type is complete.
Font::~Font() = default;

bool Font::load(std::string& error) {
  refused_.clear();
  for (const auto& file : candidates()) {
    std::string bytes;
    const int read = engine::read_regular_file(file, font_file_limit, bytes);
    // A missing file is no news; any other read failure is recorded in refused_ and the search
    // goes on.
    if (read == ENOENT) continue;
    std::string problem = read != 0 ? engine::read_problem(read, font_file_limit) : std::string();
    if (problem.empty()) problem = use(std::vector<unsigned char>(bytes.begin(), bytes.end()));
    if (problem.empty()) {
      // Set after use(), which clears file_.
      file_ = file;
      return true;
    }
    refused_.push_back("the font " + file.string() + " is not used: " + problem);
  }
  error = "no UI font: install Debian's fonts-dejavu-core or put a .ttf file in " +
          Assets::instance().describe("fonts");
  return false;
}

// Replaces the current font with these bytes; returns "" or the reason for refusal. The old font
// and its glyphs are dropped first, so a refusal leaves no font data behind.
std::string Font::use(std::vector<unsigned char> bytes) {
  data_.clear();
  file_.clear();
  glyphs_.clear();
  if (bytes.empty()) return "it is empty";
  if (std::string problem = font_problem(bytes.data(), bytes.size()); !problem.empty()) return problem;
  const int offset = stbtt_GetFontOffsetForIndex(bytes.data(), 0);
  if (offset < 0) return "it holds no font";
  // stb_truetype keeps a pointer into the bytes instead of copying them, so data_ must own them
  // before stbtt_InitFont and stay unchanged while the font is in use.
  data_ = std::move(bytes);
  if (!stbtt_InitFont(&info_->font, data_.data(), offset)) {
    data_.clear();
    return "it is not a TrueType font stb_truetype reads";
  }
  atlas_.assign(static_cast<std::size_t>(atlas_size) * atlas_size, 0);
  // Packing starts at 1, leaving an empty border pixel along the top and left edges.
  shelf_x_ = shelf_y_ = 1;
  shelf_h_ = 0;
  dirty_ = true;
  full_ = false;
  return {};
}

float Font::ascent(int pixels) const {
  int a = 0, d = 0, gap = 0;
  stbtt_GetFontVMetrics(&info_->font, &a, &d, &gap);
  return static_cast<float>(a) * stbtt_ScaleForPixelHeight(&info_->font, static_cast<float>(pixels));
}

float Font::line_height(int pixels) const {
  int a = 0, d = 0, gap = 0;
  stbtt_GetFontVMetrics(&info_->font, &a, &d, &gap);
  // The descent is negative below the baseline, hence the subtraction. With ascent 1900, descent
  // -500 and gap 0, 24 pixels gives a scale of 0.01 and a line of 24.
  return static_cast<float>(a - d + gap) *
         stbtt_ScaleForPixelHeight(&info_->font, static_cast<float>(pixels));
}

int Font::glyph_index(uint32_t codepoint) const {
  if (codepoint > 0x10FFFF) return 0;
  const int index = stbtt_FindGlyphIndex(&info_->font, static_cast<int>(codepoint));
  // A character map may name glyphs the font does not have (or, read as a signed number, none at
  // all): they are missing ones.
  return index < 0 || index >= info_->font.numGlyphs ? 0 : index;
}

float Font::kerning(uint32_t left, uint32_t right, int pixels) const {
  int k = stbtt_GetGlyphKernAdvance(&info_->font, glyph_index(left), glyph_index(right));
  return static_cast<float>(k) * stbtt_ScaleForPixelHeight(&info_->font, static_cast<float>(pixels));
}

// The returned reference points into the cache, which new_frame() and use() clear, so don't keep
// it across either.
const Glyph& Font::glyph(uint32_t codepoint, int pixels) {
  // Size in the high 32 bits, codepoint in the low 32: the same character at two sizes is two
  // entries.
  uint64_t key = (static_cast<uint64_t>(pixels) << 32) | codepoint;
  auto it = glyphs_.find(key);
  if (it != glyphs_.end()) return it->second;
  Glyph g;
  if (pixels <= 0 || pixels > max_pixels) return glyphs_[key] = g;
  const int index = glyph_index(codepoint);
  // Missing characters borrow the question mark's entry. Excluding '?' itself ends the recursion:
  // a font without one draws its glyph 0.
  if (index == 0 && codepoint != '?') return glyphs_[key] = glyph('?', pixels);
  float scale = stbtt_ScaleForPixelHeight(&info_->font, static_cast<float>(pixels));
  int advance = 0, bearing = 0;
  stbtt_GetGlyphHMetrics(&info_->font, index, &advance, &bearing);
  g.advance = static_cast<float>(advance) * scale;
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  stbtt_GetGlyphBitmapBox(&info_->font, index, scale, scale, &x0, &y0, &x1, &y1);
  int w = x1 - x0, h = y1 - y0;
  // An empty box (a space) or one too big for the atlas keeps its advance but is not drawn.
  if (w > 0 && h > 0 && w < atlas_size - 2 && h < atlas_size - 2) {
    // Glyphs fill rows from left to right, one pixel apart so that linear filtering does not pick
    // up a neighbour. At x 1000 a 30-pixel glyph would need 1031 of 1024, so a new row starts
    // below the tallest glyph of this one.
    if (shelf_x_ + w + 1 > atlas_size) {
      shelf_x_ = 1;
      shelf_y_ += shelf_h_ + 1;
      shelf_h_ = 0;
    }
    // Nothing already placed is moved, so texture coordinates handed out earlier this frame stay
    // valid. This glyph is cached blank, with its advance, until new_frame() clears it.
    if (shelf_y_ + h + 1 > atlas_size) {
      full_ = true;  // drawn from the next frame on, once the atlas has started again
      return glyphs_[key] = g;
    }
    // A refused outline leaves the shelf position alone, so the next glyph takes the same spot.
    if (!draw_glyph(index, scale, x0, y0, w, h)) return glyphs_[key] = g;
    g.x0 = static_cast<float>(x0);
    g.y0 = static_cast<float>(y0);
    g.x1 = static_cast<float>(x1);
    g.y1 = static_cast<float>(y1);
    g.u0 = static_cast<float>(shelf_x_) / atlas_size;
    g.v0 = static_cast<float>(shelf_y_) / atlas_size;
    g.u1 = static_cast<float>(shelf_x_ + w) / atlas_size;
    g.v1 = static_cast<float>(shelf_y_ + h) / atlas_size;
    g.drawn = true;
    shelf_x_ += w + 1;
    shelf_h_ = std::max(shelf_h_, h);
    dirty_ = true;
  }
  return glyphs_[key] = g;
}

// Rasterises one outline at the current shelf position, where the caller has made sure w by h
// pixels fit. Returns false, with the atlas untouched, if the outline fails the limits.
bool Font::draw_glyph(int index, float scale, int x0, int y0, int w, int h) {
  stbtt_vertex* vertices = nullptr;
  const int count = stbtt_GetGlyphShape(&info_->font, index, &vertices);
  // The outline must lie in its box (two pixels of slack), and its curves must flatten into a
  // bounded number of points: the box comes from the file, the points too.
  bool fits = true;
  double points = 0;
  float px = 0, py = 0;
  auto inside = [&](float x, float y) {
    return x >= static_cast<float>(x0 - 2) && x <= static_cast<float>(x0 + w + 2) &&
           y >= static_cast<float>(y0 - 2) && y <= static_cast<float>(y0 + h + 2);
  };
  for (int k = 0; k < count && fits; ++k) {
    const stbtt_vertex& v = vertices[k];
    // Font y grows upwards and bitmap y downwards, hence the minus signs.
    const float x = static_cast<float>(v.x) * scale, y = -static_cast<float>(v.y) * scale;
    const float cx = static_cast<float>(v.cx) * scale, cy = -static_cast<float>(v.cy) * scale;
    fits = inside(x, y) && (v.type != STBTT_vcurve || inside(cx, cy));
    // The legs through the control point are at least as long as the curve. From (0,0) by (3,4) to
    // (6,8) they are 5 + 5, counted as 31 points.
    if (v.type == STBTT_vcurve) points += 3.0 * (std::hypot(cx - px, cy - py) + std::hypot(x - cx, y - cy)) + 1.0;
    else points += 1.0;
    px = x;
    py = y;
  }
  if (fits && points <= most_flattened_points && count > 0) {
    stbtt__bitmap bitmap;
    bitmap.w = w;
    bitmap.h = h;
    bitmap.stride = atlas_size;
    // The bitmap is a window into the atlas: with the atlas width as stride, rows land in place
    // without a copy.
    bitmap.pixels = atlas_.data() + shelf_y_ * atlas_size + shelf_x_;
    stbtt_Rasterize(&bitmap, 0.35f, vertices, count, scale, scale, 0.0f, 0.0f, x0, y0, 1, nullptr);
  }
  stbtt_FreeShape(&info_->font, vertices);
  return fits && points <= most_flattened_points;
}

float Font::width(std::string_view text, int pixels) {
  float w = 0.0f;
  uint32_t prev = 0;
  for (std::size_t k = 0; k < text.size();) {
    uint32_t cp = next_codepoint(text, k);
    // Zero means no previous character, so the first one gets no kerning.
    if (prev) w += kerning(prev, cp, pixels);
    w += glyph(cp, pixels).advance;
    prev = cp;
  }
  return w;
}

// Needs a current OpenGL context. Creates the texture on first use or after release(), and uploads
// the whole atlas when it has changed.
GLuint Font::texture() {
  if (!texture_) {
    gl::GenTextures(1, &texture_);
    gl::BindTexture(GL_TEXTURE_2D, texture_);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    dirty_ = true;
  }
  if (dirty_) {
    gl::BindTexture(GL_TEXTURE_2D, texture_);
    gl::PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    gl::TexImage2D(GL_TEXTURE_2D, 0, GL_R8, atlas_size, atlas_size, 0, GL_RED, GL_UNSIGNED_BYTE,
                   atlas_.data());
    dirty_ = false;
  }
  return texture_;
}

// Call between frames: it invalidates the texture coordinates and references given out before.
void Font::new_frame() {
  if (!full_) return;
  full_ = false;
  glyphs_.clear();
  std::fill(atlas_.begin(), atlas_.end(), 0);
  shelf_x_ = shelf_y_ = 1;
  shelf_h_ = 0;
  dirty_ = true;
}

// Drops the texture but keeps the atlas and cached glyphs; dirty_ makes the next texture() upload
// them again.
void Font::release() {
  if (texture_) gl::DeleteTextures(1, &texture_);
  texture_ = 0;
  dirty_ = true;
}

// Decodes the UTF-8 character at k, which must be below s.size(), and moves k past it. Malformed
// or cut-off input gives 0xFFFD and advances one byte, so a loop over the text always ends.
uint32_t next_codepoint(std::string_view s, std::size_t& k) {
  auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
  unsigned char c = byte(k);
  int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
  if (extra < 0 || k + static_cast<std::size_t>(extra) >= s.size() + (extra == 0 ? 1 : 0)) {
    ++k;
    return 0xFFFD;
  }
  if (extra == 0) {
    ++k;
    return c;
  }
  // Keeps the lead byte's payload bits. For E2 82 AC, extra is 2 and the mask 0x0F: 0x2, then
  // 0x82, then 0x20AC.
  uint32_t cp = c & (0x3F >> extra);
  for (int i = 1; i <= extra; ++i) {
    unsigned char n = byte(k + static_cast<std::size_t>(i));
    if ((n & 0xC0) != 0x80) {
      ++k;
      return 0xFFFD;
    }
    cp = (cp << 6) | (n & 0x3F);
  }
  k += static_cast<std::size_t>(extra) + 1;
  return cp;
}

}  // namespace desktop
