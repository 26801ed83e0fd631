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
  const int w = picture.width, h = picture.height;
  if (w <= 0 || h <= 0 || w > kSide || h > kSide) return std::nullopt;

  const int atlas_w = kColumns * kCell, atlas_h = kRows * kCell;
  if (!texture_) {
    gl::GenTextures(1, &texture_);
    gl::BindTexture(GL_TEXTURE_2D, texture_);
    std::vector<unsigned char> clear(static_cast<std::size_t>(atlas_w) * atlas_h * 4, 0);
    gl::PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    gl::TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, atlas_w, atlas_h, 0, GL_RGBA, GL_UNSIGNED_BYTE, clear.data());
    // Cells and gutters are whole pixels down to the second smaller level (a gutter of 4: 1).
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 2);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  }
  // The cell: the picture in the middle, each gutter pixel a copy of the nearest edge pixel.
  const int cw = w + 2 * kGutter, ch = h + 2 * kGutter;
  std::vector<unsigned char> cell(static_cast<std::size_t>(cw) * ch * 4);
  for (int y = 0; y < ch; ++y)
    for (int x = 0; x < cw; ++x) {
      const int sx = std::clamp(x - kGutter, 0, w - 1), sy = std::clamp(y - kGutter, 0, h - 1);
      const unsigned char* from = &picture.rgba[(static_cast<std::size_t>(sy) * w + sx) * 4];
      std::copy(from, from + 4, &cell[(static_cast<std::size_t>(y) * cw + x) * 4]);
    }
  const int cx = (used_ % kColumns) * kCell, cy = (used_ / kColumns) * kCell;
  ++used_;
  gl::BindTexture(GL_TEXTURE_2D, texture_);
  gl::PixelStorei(GL_UNPACK_ALIGNMENT, 1);
  gl::TexSubImage2D(GL_TEXTURE_2D, 0, cx, cy, cw, ch, GL_RGBA, GL_UNSIGNED_BYTE, cell.data());
  gl::GenerateMipmap(GL_TEXTURE_2D);
  Look look;
  look.texture = texture_;
  look.width = w;
  look.height = h;
  look.uv0 = {static_cast<float>(cx + kGutter) / atlas_w, static_cast<float>(cy + kGutter) / atlas_h};
  look.uv1 = {static_cast<float>(cx + kGutter + w) / atlas_w, static_cast<float>(cy + kGutter + h) / atlas_h};
  return look;
}

void LookAtlas::release() {
  // The context's textures are gone with it: the looks are placed again in the next one.
  if (texture_) gl::DeleteTextures(1, &texture_);
  texture_ = 0;
  used_ = 0;
  looks_.clear();
}

}  // namespace desktop
