#pragma once
// Starts a routine of a Typing text when its scene starts: the goal of a level types itself in
// as the level begins.

#include <string>

#include "frontend/Typing.h"
#include "platform/engine/engine.h"

namespace loadspot {

class TypeOnStart : public engine::Component {
  ENGINE_COMPONENT(TypeOnStart)
 public:
  engine::Handle<Typing> typing;
  std::string routine = "TypeIn";  // or "TypeOff"

  void on_start() override;
};

}  // namespace loadspot
