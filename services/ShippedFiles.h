#pragma once
// Where the files shipped with the game are found: the shipped-assets folder, then "/", then the
// per-game prefix stored under "GameId", then the file name. The prefix goes in unchanged, so a
// prefix meant as a folder ends in "/". Pictures are fetched from "file:///" + path; the privacy
// text is read straight from the path.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "platform/engine/engine.h"

namespace loadspot {

class ShippedFiles {
 public:
  static constexpr const char* UserSplash = "UserSplash.jpg";
  static constexpr const char* ConsentS1 = "ConsentS1.jpg";
  static constexpr const char* ConsentS2 = "ConsentS2.jpg";
  static constexpr const char* UserContent = "UserContent.txt";

  static std::string path(std::string_view file_name);
  static std::string url(std::string_view file_name) { return "file:///" + path(file_name); }

  // The largest text read: the shipped notice is a few kilobytes.
  static constexpr std::size_t max_text_size = 1 << 20;

  // The whole file, or nothing with `error` naming it and saying why (also for anything but a
  // regular file, or one larger than max_text_size).
  static std::optional<std::string> read(const std::string& path, std::string& error);
};

// Loading a fetched picture into an object's image, shared by the consent and privacy
// components: a 512 x 512 texture (DXT1, no mipmaps) is prepared, the file fetched across
// frames, and on success the picture becomes a sprite of the whole texture (pivot at its centre,
// 128 pixels a unit) on the target's enabled image.
class PictureLoad {
 public:
  explicit PictureLoad(std::string url);
  bool done() const { return request_->done(); }
  // After done(): logs "filenotfound" with the error text, or loads the picture into `target`.
  // True when `target` now shows it (false also when the target has no image).
  bool apply(engine::Object* target, std::shared_ptr<const engine::Sprite>* keep = nullptr);
  bool failed() const { return failed_; }

 private:
  std::string url_;
  std::shared_ptr<engine::Texture> texture_;
  std::shared_ptr<engine::WebRequest> request_;
  bool failed_ = false;
};

}  // namespace loadspot
