#pragma once
// Says in a text field whether the player has consented ("ConsentAd"), kept up to date each
// frame, so that the menu's privacy panel shows what its agree and withdraw buttons did.

#include <string>

#include "platform/engine/engine.h"

namespace loadspot {

class ConsentStatusText : public engine::Component {
  ENGINE_COMPONENT(ConsentStatusText)
 public:
  engine::Handle<engine::Text> Target;
  std::string Given = "You have agreed to this notice.";
  std::string NotGiven = "You have not agreed: the game asks again at its next start.";

  void on_start() override { show(); }
  void on_frame() override { show(); }

 private:
  void show();
};

}  // namespace loadspot
