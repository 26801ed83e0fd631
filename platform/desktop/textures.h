#pragma once
// Textures from assets/textures, decoded with stb_image and kept for the life of the context.
// A missing or broken file is reported once (naming the file and who asked) and drawn as plain
// colour.

#include <map>
#include <string>
#include <string_view>

#include "platform/desktop/gl.h"
#include "platform/engine/texture.h"

namespace desktop {

struct Texture {
  GLuint id = 0;
  int width = 0, height = 0;
  explicit operator bool() const { return id != 0; }
};

class TextureCache {
 public:
  // A 1x1 white texture: what plain colours are drawn with.
  GLuint white();
  // The texture `name` (".png" may be left out); `repeat` for materials, clamped for sprites.
  // `who` names the asker for the message when the file is missing ("object /Hud/Icon: Image").
  Texture get(std::string_view name, bool repeat, const std::string& who);
  // A texture made at run time (a fetched picture), uploaded again when its pixels change.
  Texture get(const engine::Texture& texture);
  void release();

 private:
  std::map<std::string, Texture, std::less<>> loaded_;
  std::map<uint64_t, Texture> runtime_;  // by revision
  GLuint white_ = 0;
};

}  // namespace desktop
