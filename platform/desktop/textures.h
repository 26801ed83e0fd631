#pragma once
// Textures from assets/textures, decoded with stb_image and kept for the life of the context.
// A missing or broken file is reported once (naming the file and who asked) and drawn as plain
// colour; one still on its way (see Assets::on_its_way) is drawn plain until it has arrived.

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
  // The same, with `who` made only when the texture is first asked for (no strings built for
  // one already loaded: the renderers ask every frame).
  template <typename Who>
  Texture find(std::string_view name, bool repeat, Who&& who) {
    auto& loaded = repeat ? repeat_ : clamp_;
    auto it = loaded.find(name);
    if (it != loaded.end()) return it->second;
    if (still_waiting(name)) return {};
    return get(name, repeat, who());
  }
  // A texture made at run time (a fetched picture), uploaded again when its pixels change.
  Texture get(const engine::Texture& texture);
  // How many run-time textures have been uploaded: a new one may reuse a freed texture name, so
  // the UI counts a new upload as a change of what it shows.
  uint64_t uploads() const { return uploads_; }
  void release();

 private:
  // Whether `name` was on its way when last asked for and nothing has arrived since.
  bool still_waiting(std::string_view name) const;
  std::map<std::string, uint64_t, std::less<>> waiting_;  // name -> arrivals when asked

  std::map<std::string, Texture, std::less<>> repeat_, clamp_;
  std::map<uint64_t, Texture> runtime_;  // by revision
  uint64_t uploads_ = 0;
  GLuint white_ = 0;
};

}  // namespace desktop
