#pragma once
// Textures and sprites made at run time: a picture fetched or read by the game (PNG or JPEG,
// decoded with stb_image) becomes a texture, and a sprite shows a rectangle of a texture in an
// Image. The engine keeps the pixels (RGBA, 8 bits a channel, rows from the top); a renderer
// uploads them and uploads again when revision() changes.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

namespace engine {

// A decoded picture: RGBA, 8 bits a channel, rows from the top.
struct DecodedPicture {
  int width = 0, height = 0;
  std::vector<unsigned char> rgba;
};

// The largest picture decoded: a side of max_picture_side pixels, max_picture_pixels in all
// (64 MiB of RGBA). A header asking for more is refused before anything is allocated, so a
// damaged or hostile file cannot make the game hold gigabytes.
constexpr int max_picture_side = 8192;
constexpr long long max_picture_pixels = 4096LL * 4096LL;
// The largest picture file read from the disk.
constexpr std::size_t max_picture_file_size = 64u << 20;

// Decodes a PNG or JPEG picture. On failure `error` says why ("not a PNG or JPEG picture",
// "picture of 100000 x 100000 pixels, more than ...", "picture cannot be decoded (...)").
bool decode_picture(std::span<const unsigned char> bytes, DecodedPicture& picture,
                    std::string& error);

// The storage a texture was asked for. Pictures are kept decoded whatever the format; the
// format says what a device with compressed-texture support would hold.
enum class TextureFormat { rgba32, dxt1 };

class Texture {
 public:
  Texture(int width, int height, TextureFormat format, bool mipmaps);

  int width() const { return width_; }
  int height() const { return height_; }
  TextureFormat format() const { return format_; }
  bool mipmaps() const { return mipmaps_; }
  // width() x height() x 4 bytes; a fresh texture is opaque black.
  const std::vector<unsigned char>& pixels() const { return pixels_; }
  // A number that is different for every texture and every load into it.
  uint64_t revision() const { return revision_; }

  // Decodes a PNG or JPEG picture (decode_picture); the texture takes the picture's size. On
  // failure the texture stays as it was and `error` says why.
  bool load_image(std::span<const unsigned char> bytes, std::string& error);

 private:
  int width_, height_;
  TextureFormat format_;
  bool mipmaps_;
  std::vector<unsigned char> pixels_;
  uint64_t revision_;
};

// A rectangle of a texture drawn as one picture.
struct Sprite {
  std::shared_ptr<const Texture> texture;
  glm::vec4 rect{0.0f};  // x, y, width, height in texture pixels, from the bottom left
  glm::vec2 pivot{0.5f, 0.5f};
  float pixels_per_unit = 100.0f;

  // The rectangle is held inside the texture.
  static std::shared_ptr<Sprite> create(std::shared_ptr<const Texture> texture, glm::vec4 rect,
                                        glm::vec2 pivot, float pixels_per_unit);
};

}  // namespace engine
