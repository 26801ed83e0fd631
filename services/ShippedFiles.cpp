/*
 * Builds paths to shipped files, reads text files whole, and turns a fetched picture into a
 * sprite. A PictureLoad starts its request when constructed; its user waits for done() and then
 * calls apply, which checks the fetch, the decoding and the target in that order.
 */
#include "services/ShippedFiles.h"

#include "core/PrefKeys.h"
#include "platform/engine/file_read.h"

namespace loadspot {

std::string ShippedFiles::path(std::string_view file_name) {
  engine::Runtime& rt = engine::runtime();
  // With the prefix "demo/", "UserContent.txt" is sought at "/demo/UserContent.txt" under the
  // assets folder; with "demo" it would be "/demoUserContent.txt".
  return rt.shipped_assets_path().string() + "/" + rt.prefs().get_text(PrefKeys::GameId) +
         std::string(file_name);
}

std::optional<std::string> ShippedFiles::read(const std::string& path, std::string& error) {
  std::string text;
  if (const int problem = engine::read_regular_file(path, max_text_size, text); problem != 0) {
    error = "cannot read " + path + ": " + engine::read_problem(problem, max_text_size);
    return std::nullopt;
  }
  return text;
}

// The request uses url_ because the parameter has been moved from; url_ must therefore stay
// declared before request_.
PictureLoad::PictureLoad(std::string url)
    : url_(std::move(url)),
      texture_(std::make_shared<engine::Texture>(512, 512, engine::TextureFormat::dxt1, false)),
      request_(engine::WebRequest::get(url_)) {}

bool PictureLoad::apply(engine::Object* target, std::shared_ptr<const engine::Sprite>* keep) {
  if (!request_->error().empty()) {
    engine::log().info("filenotfound" + request_->error());
    failed_ = true;
    return false;
  }
  std::string why;
  if (!texture_->load_image(request_->data(), why)) {
    // A damaged picture: the target keeps what it shows.
    engine::log().warning("picture " + url_ + ": " + why + "; the picture stays as it was");
    failed_ = true;
    return false;
  }
  // A missing target or image returns false without setting failed_, so failed() tells only of a
  // bad fetch or picture.
  if (!target) return false;
  auto* image = target->get_component<engine::Image>();
  if (!image) return false;
  image->set_enabled(true);
  auto sprite = engine::Sprite::create(
      texture_,
      {0.0f, 0.0f, static_cast<float>(texture_->width()), static_cast<float>(texture_->height())},
      {0.5f, 0.5f}, 128.0f);
  image->set_picture(sprite);
  // Assigned only on success, so a sprite kept from an earlier load survives a failure.
  if (keep) *keep = sprite;
  return true;
}

}  // namespace loadspot
