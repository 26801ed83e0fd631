/*
 * Finds a usable TrueType font, measures text with it and packs rasterised glyphs into one square
 * greyscale atlas, held in memory and copied to an OpenGL texture. load() must succeed before any
 * measuring or drawing. glyph() fills the atlas in shelves and marks it dirty, texture() uploads
 * it when dirty, and new_frame() empties it once it has filled up. width() goes through glyph() as
 * well, so measuring can also add to the atlas.
 */
#include "platform/desktop/font.h"

#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>

#include "platform/desktop/assets.h"

namespace desktop {

namespace {
constexpr int atlas_size = 1024;

// The order is the preference: ui.ttf, then each root's .ttf files sorted by name, since directory
// order is unspecified, then the system fonts.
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
Font::~Font() = default;

bool Font::load(std::string& error) {
  for (const auto& file : candidates()) {
    std::ifstream in(file, std::ios::binary);
    if (!in) continue;
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)),
                                     std::istreambuf_iterator<char>());
    if (bytes.empty()) continue;
    int offset = stbtt_GetFontOffsetForIndex(bytes.data(), 0);
    if (offset < 0) continue;
    // The font info keeps a pointer into these bytes, so they move into the member first and must
    // stay unchanged while the font is in use. On failure they are cleared so that loaded() says
    // false.
    data_ = std::move(bytes);
    if (!stbtt_InitFont(&info_->font, data_.data(), offset)) {
      data_.clear();
      continue;
    }
    file_ = file;
    atlas_.assign(static_cast<std::size_t>(atlas_size) * atlas_size, 0);
    return true;
  }
  error = "no UI font: install Debian's fonts-dejavu-core or put a .ttf file in " +
          Assets::instance().describe("fonts");
  return false;
}

float Font::ascent(int pixels) const {
  int a = 0, d = 0, gap = 0;
  stbtt_GetFontVMetrics(&info_->font, &a, &d, &gap);
  return static_cast<float>(a) * stbtt_ScaleForPixelHeight(&info_->font, static_cast<float>(pixels));
}

float Font::line_height(int pixels) const {
  int a = 0, d = 0, gap = 0;
  stbtt_GetFontVMetrics(&info_->font, &a, &d, &gap);
  // The descent is normally negative, so subtracting it adds: 1900, -500 and gap 0 make 2400 font
  // units, which at 24 pixels scale by 24/2400 to 24.
  return static_cast<float>(a - d + gap) *
         stbtt_ScaleForPixelHeight(&info_->font, static_cast<float>(pixels));
}

float Font::kerning(uint32_t left, uint32_t right, int pixels) const {
  int k = stbtt_GetCodepointKernAdvance(&info_->font, static_cast<int>(left), static_cast<int>(right));
  return static_cast<float>(k) * stbtt_ScaleForPixelHeight(&info_->font, static_cast<float>(pixels));
}

// The returned reference points into glyphs_. It survives later insertions, as map nodes do not
// move, but not the clear() in new_frame().
const Glyph& Font::glyph(uint32_t codepoint, int pixels) {
  uint64_t key = (static_cast<uint64_t>(pixels) << 32) | codepoint;
  auto it = glyphs_.find(key);
  if (it != glyphs_.end()) return it->second;
  Glyph g;
  int index = stbtt_FindGlyphIndex(&info_->font, static_cast<int>(codepoint));
  // A code point the font lacks is stored as a copy of the '?' glyph under its own key. '?' itself
  // is exempt, or the call would recurse without end.
  if (index == 0 && codepoint != '?') return glyphs_[key] = glyph('?', pixels);
  float scale = stbtt_ScaleForPixelHeight(&info_->font, static_cast<float>(pixels));
  int advance = 0, bearing = 0;
  stbtt_GetGlyphHMetrics(&info_->font, index, &advance, &bearing);
  g.advance = static_cast<float>(advance) * scale;
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  stbtt_GetGlyphBitmapBox(&info_->font, index, scale, scale, &x0, &y0, &x1, &y1);
  int w = x1 - x0, h = y1 - y0;
  // An empty box, or one too large even for an empty atlas, keeps just its advance. Letting the
  // large one through would mark the atlas full again after each restart.
  if (w > 0 && h > 0 && w < atlas_size - 2 && h < atlas_size - 2) {
    // The spare pixel keeps linear filtering from blending neighbours. With shelf_x_ 1010 and w
    // 20, 1031 exceeds 1024, so a new shelf starts below the tallest glyph of this one.
    if (shelf_x_ + w + 1 > atlas_size) {
      shelf_x_ = 1;
      shelf_y_ += shelf_h_ + 1;
      shelf_h_ = 0;
    }
    if (shelf_y_ + h + 1 > atlas_size) {
      full_ = true;  // drawn from the next frame on, once the atlas has started again
      return glyphs_[key] = g;
    }
    stbtt_MakeGlyphBitmap(&info_->font, atlas_.data() + shelf_y_ * atlas_size + shelf_x_, w, h,
                          atlas_size, scale, scale, index);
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

float Font::width(std::string_view text, int pixels) {
  float w = 0.0f;
  uint32_t prev = 0;
  for (std::size_t k = 0; k < text.size();) {
    uint32_t cp = next_codepoint(text, k);
    if (prev) w += kerning(prev, cp, pixels);
    w += glyph(cp, pixels).advance;
    prev = cp;
  }
  return w;
}

GLuint Font::texture() {
  if (!texture_) {
    gl::GenTextures(1, &texture_);
    gl::BindTexture(GL_TEXTURE_2D, texture_);
    // There are no mipmaps, and the default minifying filter would leave the texture incomplete
    // without them.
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

void Font::new_frame() {
  if (!full_) return;
  full_ = false;
  // Cached glyphs hold coordinates of pixels about to be erased, so they must go too.
  glyphs_.clear();
  std::fill(atlas_.begin(), atlas_.end(), 0);
  shelf_x_ = shelf_y_ = 1;
  shelf_h_ = 0;
  dirty_ = true;
}

void Font::release() {
  if (texture_) gl::DeleteTextures(1, &texture_);
  texture_ = 0;
  dirty_ = true;
}

// Needs k < s.size(). The lead byte gives the number of continuation bytes: C3 A9 has one, and 03
// shifted left six bits, joined with 29, gives E9. A broken or cut-off sequence moves k by one
// byte, so a caller's loop still advances.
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
