/*
 * Packs small pictures into the cells of one texture and hands out where each one lies. find
 * answers from its map and calls place for a new name; place decodes the file, halves it if asked,
 * adds the gutter and uploads it to the next free cell. Cells are handed out in order and are
 * freed only all together, by release.
 */
#include "platform/desktop/look_atlas.h"

#include <algorithm>
#include <vector>

#include "platform/desktop/assets.h"
#include "platform/engine/file_read.h"
#include "platform/engine/texture.h"

namespace desktop {

std::optional<LookAtlas::Look> LookAtlas::find(std::string_view name) {
  auto it = looks_.find(name);
  if (it != looks_.end()) return it->second;
  // A refusal is remembered as well, so a picture that does not fit is not read and decoded again
  // until release empties the map.
  std::optional<Look> look = place(name);
  looks_.emplace(std::string(name), look);
  return look;
}

std::optional<LookAtlas::Look> LookAtlas::place(std::string_view name) {
  if (used_ >= kColumns * kRows) return std::nullopt;
  auto file = Assets::instance().find("textures", name, {".png"});
  if (!file) return std::nullopt;
  std::string bytes, why;
  engine::DecodedPicture picture;
  if (engine::read_regular_file(*file, engine::max_picture_file_size, bytes) != 0) return std::nullopt;
  if (!engine::decode_picture({reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()}, picture,
                              why))
    return std::nullopt;
  const int full_w = picture.width, full_h = picture.height;
  if (full_w <= 0 || full_h <= 0 || full_w > kSide || full_h > kSide) return std::nullopt;
  // Halving takes whole 2 x 2 blocks, so an odd side would leave a row or column over.
  if (half_ && (full_w % 2 != 0 || full_h % 2 != 0)) return std::nullopt;
  if (half_) {
    // Each pixel the average of four, alpha-weighted so that clear pixels lend no colour.
    const int hw = full_w / 2, hh = full_h / 2;
    std::vector<unsigned char> small(static_cast<std::size_t>(hw) * hh * 4);
    for (int y = 0; y < hh; ++y)
      for (int x = 0; x < hw; ++x) {
        int rgb[3] = {0, 0, 0}, alpha = 0;
        for (int k = 0; k < 4; ++k) {
          // k runs over the block: k / 2 picks the row and k % 2 the column.
          const unsigned char* p =
              &picture.rgba[(static_cast<std::size_t>(2 * y + k / 2) * full_w + 2 * x + k % 2) * 4];
          for (int c = 0; c < 3; ++c) rgb[c] += p[c] * p[3];
          alpha += p[3];
        }
        unsigned char* q = &small[(static_cast<std::size_t>(y) * hw + x) * 4];
        // One opaque red pixel among three clear ones stays full red, (65025 + 127) / 255 = 255,
        // with alpha (255 + 2) / 4 = 64. A wholly clear block becomes clear white, which also
        // avoids dividing by zero.
        for (int c = 0; c < 3; ++c) q[c] = static_cast<unsigned char>(alpha ? (rgb[c] + alpha / 2) / alpha : 255);
        q[3] = static_cast<unsigned char>((alpha + 2) / 4);
      }
    picture.rgba.swap(small);
    picture.width = hw;
    picture.height = hh;
  }
  const int w = picture.width, h = picture.height;

  const int atlas_w = kColumns * kCell, atlas_h = kRows * kCell;
  if (!texture_) {
    gl::GenTextures(1, &texture_);
    gl::BindTexture(GL_TEXTURE_2D, texture_);
    std::vector<unsigned char> clear(static_cast<std::size_t>(atlas_w) * atlas_h * 4, 0);
    gl::PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    gl::TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, atlas_w, atlas_h, 0, GL_RGBA, GL_UNSIGNED_BYTE, clear.data());
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  }
  // The cell: the picture in the middle, each gutter pixel a copy of the nearest edge pixel.
  const int cw = w + 2 * kGutter, ch = h + 2 * kGutter;
  std::vector<unsigned char> cell(static_cast<std::size_t>(cw) * ch * 4);
  for (int y = 0; y < ch; ++y)
    for (int x = 0; x < cw; ++x) {
      // For a picture 10 wide, cell columns 0 to 2 all read column 0, and 11 to 13 all read column
      // 9.
      const int sx = std::clamp(x - kGutter, 0, w - 1), sy = std::clamp(y - kGutter, 0, h - 1);
      const unsigned char* from = &picture.rgba[(static_cast<std::size_t>(sy) * w + sx) * 4];
      std::copy(from, from + 4, &cell[(static_cast<std::size_t>(y) * cw + x) * 4]);
    }
  // Cells fill row by row: with four columns, cell 5 is column 1 of row 1, at pixel (132, 132).
  const int cx = (used_ % kColumns) * kCell, cy = (used_ / kColumns) * kCell;
  // Counted only now, so a picture refused above uses up no cell.
  ++used_;
  gl::BindTexture(GL_TEXTURE_2D, texture_);
  gl::PixelStorei(GL_UNPACK_ALIGNMENT, 1);
  gl::TexSubImage2D(GL_TEXTURE_2D, 0, cx, cy, cw, ch, GL_RGBA, GL_UNSIGNED_BYTE, cell.data());
  Look look;
  look.texture = texture_;
  look.width = full_w;  // the corners' size on screen follows the picture's own
  look.height = full_h;
  // The corners leave the gutter out: a cell at x = 132 has its picture begin at 134 of the
  // atlas's 528 pixels.
  look.uv0 = {static_cast<float>(cx + kGutter) / atlas_w, static_cast<float>(cy + kGutter) / atlas_h};
  look.uv1 = {static_cast<float>(cx + kGutter + w) / atlas_w, static_cast<float>(cy + kGutter + h) / atlas_h};
  return look;
}

// A change deletes the texture, so each Look handed out before it is stale and must be asked for
// again.
void LookAtlas::set_half(bool half) {
  if (half == half_) return;
  release();
  half_ = half;
}

void LookAtlas::release() {
  // The context's textures are gone with it: the looks are placed again in the next one.
  if (texture_) gl::DeleteTextures(1, &texture_);
  // Zero makes the next place create a new texture; the cell count and the map must be reset with
  // it, as both describe the old one.
  texture_ = 0;
  used_ = 0;
  looks_.clear();
}

}  // namespace desktop
