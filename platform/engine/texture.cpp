#include "platform/engine/texture.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstring>

#include <stb_image.h>

namespace engine {

namespace {

uint64_t next_revision() {
  static std::atomic<uint64_t> counter{0};
  return ++counter;
}

bool is_png(std::span<const unsigned char> b) {
  static const unsigned char sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  return b.size() >= 8 && std::memcmp(b.data(), sig, 8) == 0;
}

bool is_jpeg(std::span<const unsigned char> b) {
  return b.size() >= 3 && b[0] == 0xff && b[1] == 0xd8 && b[2] == 0xff;
}

// Every chunk of a PNG holds no more data than the file has left. stb_image grows its buffer to a
// chunk's stated length before reading it, so one length field could ask for gigabytes.
bool png_chunks_fit(std::span<const unsigned char> b) {
  std::size_t at = 8;
  while (at + 8 <= b.size()) {
    const std::size_t length = (std::size_t{b[at]} << 24) | (std::size_t{b[at + 1]} << 16) |
                               (std::size_t{b[at + 2]} << 8) | std::size_t{b[at + 3]};
    if (length > b.size() - at - 8) return false;
    if (std::memcmp(&b[at + 4], "IEND", 4) == 0) return true;
    at += 8 + length + 4;  // length, type, data, check sum
  }
  return true;  // what is left is too short for a chunk: stb_image finds no end and says so
}

bool within_bounds(int w, int h) {
  return w > 0 && h > 0 && w <= max_picture_side && h <= max_picture_side &&
         static_cast<long long>(w) * h <= max_picture_pixels;
}

}  // namespace

Texture::Texture(int width, int height, TextureFormat format, bool mipmaps)
    : width_(std::max(width, 1)),
      height_(std::max(height, 1)),
      format_(format),
      mipmaps_(mipmaps),
      pixels_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4, 0),
      revision_(next_revision()) {
  for (std::size_t k = 3; k < pixels_.size(); k += 4) pixels_[k] = 255;
}

bool decode_picture(std::span<const unsigned char> bytes, DecodedPicture& picture,
                    std::string& error) {
  if (!is_png(bytes) && !is_jpeg(bytes)) {
    error = "not a PNG or JPEG picture";
    return false;
  }
  if (bytes.size() > static_cast<std::size_t>(INT_MAX)) {
    error = "picture too large";
    return false;
  }
  if (is_png(bytes) && !png_chunks_fit(bytes)) {
    error = "picture cannot be decoded (a PNG chunk runs past the end of the file)";
    return false;
  }
  const int size = static_cast<int>(bytes.size());
  int w = 0, h = 0, channels = 0;
  // The size first, from the header alone.
  if (!stbi_info_from_memory(bytes.data(), size, &w, &h, &channels)) {
    const char* why = stbi_failure_reason();
    error = std::string("picture cannot be decoded (") + (why ? why : "unknown reason") + ")";
    return false;
  }
  if (!within_bounds(w, h)) {
    error = "picture of " + std::to_string(w) + " x " + std::to_string(h) +
            " pixels, more than the " + std::to_string(max_picture_side) + " a side and " +
            std::to_string(max_picture_pixels) + " in all that are read";
    return false;
  }
  unsigned char* decoded = stbi_load_from_memory(bytes.data(), size, &w, &h, &channels, 4);
  if (!decoded) {
    const char* why = stbi_failure_reason();
    error = std::string("picture cannot be decoded (") + (why ? why : "unknown reason") + ")";
    return false;
  }
  if (!within_bounds(w, h)) {  // a header read twice differently
    stbi_image_free(decoded);
    error = "picture cannot be decoded (its size changed while read)";
    return false;
  }
  picture.width = w;
  picture.height = h;
  picture.rgba.assign(decoded, decoded + static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
  stbi_image_free(decoded);
  return true;
}

bool Texture::load_image(std::span<const unsigned char> bytes, std::string& error) {
  DecodedPicture picture;
  if (!decode_picture(bytes, picture, error)) return false;
  width_ = picture.width;
  height_ = picture.height;
  pixels_ = std::move(picture.rgba);
  revision_ = next_revision();
  return true;
}

std::shared_ptr<Sprite> Sprite::create(std::shared_ptr<const Texture> texture, glm::vec4 rect,
                                       glm::vec2 pivot, float pixels_per_unit) {
  auto s = std::make_shared<Sprite>();
  if (texture) {
    const float w = static_cast<float>(texture->width()), h = static_cast<float>(texture->height());
    rect.x = std::clamp(rect.x, 0.0f, w);
    rect.y = std::clamp(rect.y, 0.0f, h);
    rect.z = std::clamp(rect.z, 0.0f, w - rect.x);
    rect.w = std::clamp(rect.w, 0.0f, h - rect.y);
  }
  s->texture = std::move(texture);
  s->rect = rect;
  s->pivot = pivot;
  s->pixels_per_unit = pixels_per_unit > 0.0f ? pixels_per_unit : 100.0f;
  return s;
}

}  // namespace engine
