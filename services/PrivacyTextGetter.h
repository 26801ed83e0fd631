#pragma once
// Reads and deciphers the shipped privacy text into the class-wide `privacy_Content` when a
// control bound to `onloadprivacycontent` is used, and loads the splash picture into
// `G_loadingsplash`.

#include <memory>
#include <string>

#include "platform/engine/engine.h"

namespace loadspot {

class PrivacyTextGetter : public engine::Component {
  ENGINE_COMPONENT(PrivacyTextGetter)
 public:
  engine::ObjectRef G_loadingsplash;
  static std::string privacy_Content;

  void onloadprivacycontent();
  engine::Routine loadingsplash_Image();

 private:
  std::string filePath;
  std::string imagePath;
  std::shared_ptr<const engine::Sprite> tempaddsprite;
};

}  // namespace loadspot
