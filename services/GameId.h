#pragma once
// The per-game prefix of the shipped files: stored under "GameId" when the first scene is
// created, before any reader of those files starts.

#include <string>

#include "platform/engine/engine.h"

namespace loadspot {

class GameId : public engine::Component {
  ENGINE_COMPONENT(GameId)
 public:
  std::string gameid;

  void on_create() override;
};

}  // namespace loadspot
