#include "platform/engine/texture.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstdlib>
#include <cstring>

// The decoder is compiled in here, for PNG and JPEG only and private to this file: no other
// format's code is reachable from a picture file, and the fuzzing build instruments it with the
// rest of the engine. The size bound is checked here, from the header, with a clearer message.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
// As Debian's build of the library: its internal checks are off (a damaged Huffman code trips
// one of them, and is then refused as "bad huffman code").
#define STBI_ASSERT(x) ((void)0)
// Its memory zeroed: version 2.27 decoded a damaged JPEG in one call and refused the same bytes
// in the next, as it reads memory it has not written.
#define STBI_MALLOC(size) std::calloc(1, size)
#define STBI_REALLOC(p, size) std::realloc(p, size)
#define STBI_FREE(p) std::free(p)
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

// Every segment of a JPEG fits in the file, and every Huffman table holds at most 256 codes.
// stb_image 2.27 builds a table before counting its codes, and writes one byte per code into a
// 257-byte array: a table claiming more writes past it (reading zeros past the end of a file
// cut short does not stop it). Empty when the file passes, else what is wrong.
std::string jpeg_segments_problem(std::span<const unsigned char> b) {
  std::size_t at = 2;  // after the start marker
  while (at + 1 < b.size()) {
    if (b[at] != 0xff) {  // coded picture data between markers
      ++at;
      continue;
    }
    const unsigned char marker = b[at + 1];
    if (marker == 0xff) {  // fill byte
      ++at;
      continue;
    }
    if (marker == 0x00 || marker == 0x01 || (marker >= 0xd0 && marker <= 0xd7)) {  // stuffed, restart
      at += 2;
      continue;
    }
    if (marker == 0xd9) return {};  // the end
    if (at + 4 > b.size()) return "a JPEG segment runs past the end of the file";
    const std::size_t length = (std::size_t{b[at + 2]} << 8) | b[at + 3];
    if (length < 2 || length > b.size() - at - 2) return "a JPEG segment runs past the end of the file";
    if (marker == 0xc4) {  // Huffman tables
      std::size_t p = at + 4;
      const std::size_t end = at + 2 + length;
      while (p < end) {
        if (end - p < 17) return "a JPEG Huffman table is cut short";
        std::size_t codes = 0;
        for (std::size_t k = 1; k <= 16; ++k) codes += b[p + k];
        if (codes > 256) return "a JPEG Huffman table holds more than 256 codes";
        p += 17 + codes;
      }
    }
    at += 2 + length;
  }
  return {};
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
  if (is_jpeg(bytes)) {
    if (const std::string problem = jpeg_segments_problem(bytes); !problem.empty()) {
      error = "picture cannot be decoded (" + problem + ")";
      return false;
    }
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
