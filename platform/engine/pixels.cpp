/*
 * Reads textures into CPU memory and looks up single colours in them. texture_pixels() turns a
 * name into a file path, decodes that file on first use and keeps the result in a map, and
 * PixelImage::pixel() then reads from the image it returned.
 */
#include "platform/engine/pixels.h"

#include <filesystem>
#include <map>
#include <memory>

#include "platform/engine/file_read.h"
#include "platform/engine/log.h"
#include "platform/engine/runtime.h"
#include "platform/engine/texture.h"

namespace engine {

namespace {

std::map<std::string, std::unique_ptr<PixelImage>, std::less<>>& cache() {
  static std::map<std::string, std::unique_ptr<PixelImage>, std::less<>> decoded;
  return decoded;
}

// C++ remainders take the sign of v, so a negative one is lifted by n: wrap(-1, 4) gives -1 + 4 =
// 3.
int wrap(int v, int n) {
  int m = v % n;
  return m < 0 ? m + n : m;
}

}  // namespace

glm::vec4 PixelImage::pixel(int x, int y) const {
  if (width <= 0 || height <= 0) return glm::vec4(0.0f);
  const int column = wrap(x, width);
  // Rows are stored top first, so y is flipped: with height 4, y = 0 reads row 3.
  const int row_from_top = height - 1 - wrap(y, height);
  const uint8_t* p = &rgba[(static_cast<std::size_t>(row_from_top) * width + column) * 4];
  return glm::vec4(p[0], p[1], p[2], p[3]) / 255.0f;
}

const PixelImage* texture_pixels(std::string_view name) {
  std::filesystem::path file =
      runtime().scenes().data_root() / "assets" / "textures" / std::string(name);
  if (!file.has_extension()) file += ".png";
  auto it = cache().find(file.string());
  if (it != cache().end()) return it->second.get();
  std::unique_ptr<PixelImage> image;
  std::string bytes, why;
  DecodedPicture picture;
  if (const int problem = read_regular_file(file, max_picture_file_size, bytes); problem != 0) {
    why = read_problem(problem, max_picture_file_size);
  } else if (decode_picture({reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()},
                            picture, why)) {
    image = std::make_unique<PixelImage>();
    image->width = picture.width;
    image->height = picture.height;
    image->rgba = std::move(picture.rgba);
  }
  if (!image)
    log().warning(std::string(Log::engine_prefix) + "texture " + file.string() +
                  " cannot be read (" + why + ")");
  const PixelImage* result = image.get();
  // A failed picture is stored as null, so later calls neither read the file nor log again.
  cache().emplace(file.string(), std::move(image));
  return result;
}

}  // namespace engine
