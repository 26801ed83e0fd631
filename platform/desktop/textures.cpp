/*
 * Uploads pictures to GL and remembers the result, so that later requests are a map lookup. Named
 * files go through one of two maps, chosen by wrap mode, and failures are stored there too, as an
 * empty texture. A file still on its way is put in `waiting_` instead and tried again after
 * something has arrived. Run-time textures have a map of their own, keyed by revision. The GL
 * textures belong to the cache until release().
 */
#include "platform/desktop/textures.h"

#include "platform/desktop/assets.h"
#include "platform/engine/file_read.h"
#include "platform/engine/texture.h"

namespace desktop {

GLuint TextureCache::white() {
  if (!white_) {
    const unsigned char pixel[4] = {255, 255, 255, 255};
    gl::GenTextures(1, &white_);
    gl::BindTexture(GL_TEXTURE_2D, white_);
    gl::TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  }
  return white_;
}

Texture TextureCache::get(std::string_view name, bool repeat, const std::string& who) {
  // Wrapping is part of the GL texture's state, so a name asked for both ways is uploaded twice.
  auto& loaded = repeat ? repeat_ : clamp_;
  auto it = loaded.find(name);
  if (it != loaded.end()) return it->second;
  Texture t;
  auto file = Assets::instance().find("textures", name, {".png", ".jpg"});
  if (!file && Assets::instance().on_its_way("textures", name)) {
    // Nothing goes into `loaded` here, or the empty texture would be returned even after the file
    // had come.
    waiting_.insert_or_assign(std::string(name), Assets::instance().arrivals());
    return t;
  }
  waiting_.erase(std::string(name));
  if (!file) {
    warn_once(who + ": texture \"" + std::string(name) + "\" not found in " +
              Assets::instance().describe("textures") + "; drawn as plain colour");
  } else {
    std::string bytes, why;
    engine::DecodedPicture picture;
    if (const int problem = engine::read_regular_file(*file, engine::max_picture_file_size, bytes);
        problem != 0) {
      why = engine::read_problem(problem, engine::max_picture_file_size);
    } else {
      engine::decode_picture({reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()},
                             picture, why);
    }
    // An empty `why` is what counts as success, for the reading and the decoding alike.
    if (!why.empty()) {
      warn_once(who + ": texture " + file->string() + " cannot be decoded (" + why +
                "); drawn as plain colour");
    } else {
      gl::GenTextures(1, &t.id);
      gl::BindTexture(GL_TEXTURE_2D, t.id);
      // The rows are packed without padding.
      gl::PixelStorei(GL_UNPACK_ALIGNMENT, 1);
      gl::TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, picture.width, picture.height, 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, picture.rgba.data());
      gl::GenerateMipmap(GL_TEXTURE_2D);
      gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
      gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
      GLint wrap = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
      gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
      gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
      t.width = picture.width;
      t.height = picture.height;
    }
  }
  // A failed load is stored with id 0, so the file is not read again until release().
  loaded.emplace(std::string(name), t);
  return t;
}

bool TextureCache::still_waiting(std::string_view name) const {
  auto it = waiting_.find(name);
  // Asked for when the count was 5, a name waits while it is 5 and is tried again at 6, whichever
  // file came.
  return it != waiting_.end() && it->second == Assets::instance().arrivals();
}

Texture TextureCache::get(const engine::Texture& texture) {
  // A new revision misses here and gets a new upload; the old one stays until the map is emptied.
  auto it = runtime_.find(texture.revision());
  if (it != runtime_.end()) return it->second;
  // Pictures are loaded a few times a run; old uploads are dropped in one go now and then.
  if (runtime_.size() >= 32) {
    // The 33rd revision empties the map first. Textures still in use are uploaded again when next
    // asked for, perhaps under a GL name freed here, so ids must not be kept across frames.
    for (auto& [rev, t] : runtime_) gl::DeleteTextures(1, &t.id);
    runtime_.clear();
  }
  Texture t;
  gl::GenTextures(1, &t.id);
  gl::BindTexture(GL_TEXTURE_2D, t.id);
  gl::PixelStorei(GL_UNPACK_ALIGNMENT, 1);
  gl::TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture.width(), texture.height(), 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, texture.pixels().data());
  if (texture.mipmaps()) {
    gl::GenerateMipmap(GL_TEXTURE_2D);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  } else {
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  }
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  t.width = texture.width();
  t.height = texture.height();
  runtime_.emplace(texture.revision(), t);
  // UiRenderer::finish() compares this count, since equal ids do not prove equal pictures.
  ++uploads_;
  return t;
}

void TextureCache::release() {
  // Entries of failed loads have id 0 and own nothing. `uploads_` keeps its value, so a count
  // noted earlier still differs after the next upload.
  for (auto& [rev, t] : runtime_)
    if (t.id) gl::DeleteTextures(1, &t.id);
  runtime_.clear();
  for (auto* loaded : {&repeat_, &clamp_}) {
    for (auto& [name, t] : *loaded)
      if (t.id) gl::DeleteTextures(1, &t.id);
    loaded->clear();
  }
  waiting_.clear();
  if (white_) gl::DeleteTextures(1, &white_);
  white_ = 0;
}

}  // namespace desktop
