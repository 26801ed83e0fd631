#pragma once
// The UI font: a TrueType file rasterised with stb_truetype into a glyph atlas on demand, one
// glyph per code point and pixel size. Looked up in assets/fonts (ui.ttf, or the first .ttf
// there), then DejaVu Sans from Debian's fonts-dejavu-core.

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/desktop/gl.h"

namespace desktop {

struct Glyph {
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // pixels from the pen position on the baseline, y down
  float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
  float advance = 0;
  bool drawn = false;  // has a bitmap (spaces have none)
};

class Font {
 public:
  Font();
  ~Font();
  // Finds and reads the font; false with `error` when there is none. A font file that cannot be
  // read, or fails its check, is passed over for the next one; refused() says which and why.
  bool load(std::string& error);
  const std::vector<std::string>& refused() const { return refused_; }
  // Takes the bytes of a font file; what is wrong with it (the font is then not loaded), or an
  // empty text.
  std::string use(std::vector<unsigned char> bytes);
  // Glyphs are drawn up to this many pixels high.
  static constexpr int max_pixels = 512;
  bool loaded() const { return !data_.empty(); }
  const std::filesystem::path& file() const { return file_; }

  const Glyph& glyph(uint32_t codepoint, int pixels);
  float kerning(uint32_t left, uint32_t right, int pixels) const;
  float ascent(int pixels) const;
  float line_height(int pixels) const;
  // Width in pixels of one line of UTF-8 text.
  float width(std::string_view text, int pixels);

  // The atlas texture, with every glyph asked for so far uploaded.
  GLuint texture();
  // Called between frames: starts the atlas again when it filled up.
  void new_frame();
  void release();

 private:
  int glyph_index(uint32_t codepoint) const;
  bool draw_glyph(int index, float scale, int x0, int y0, int w, int h);

  struct Info;
  std::unique_ptr<Info> info_;
  std::vector<std::string> refused_;
  std::vector<unsigned char> data_;
  std::filesystem::path file_;
  std::map<uint64_t, Glyph> glyphs_;
  std::vector<unsigned char> atlas_;
  int shelf_x_ = 1, shelf_y_ = 1, shelf_h_ = 0;
  bool dirty_ = true, full_ = false;
  GLuint texture_ = 0;
};

// Decodes one code point of UTF-8 at `k`, moving `k` past it (U+FFFD for broken bytes).
uint32_t next_codepoint(std::string_view text, std::size_t& k);

}  // namespace desktop
