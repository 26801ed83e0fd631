#pragma once
// Texture pixels on the CPU, for components that read the colour at a point of a picture (a
// colour picker). Pictures are the files under <data root>/assets/textures, decoded once.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec4.hpp>

namespace engine {

struct PixelImage {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;  // top row first, as in the file

  // The colour at column x and row y counted from the bottom row (texture coordinates), both
  // wrapped round the picture (a texture repeats).
  glm::vec4 pixel(int x, int y) const;
};

// The picture "NAME" (assets/textures/NAME, ".png" added when the name has no extension), or
// nullptr when it is missing or cannot be decoded (said once in the log, naming the file).
const PixelImage* texture_pixels(std::string_view name);

}  // namespace engine
