#pragma once
// Spawns one copy of a scenery piece `env` at this object's world position and rotation when
// the scene starts, so that a scene lists a repeated piece once and places it many times. The
// copy is a new root object of the scene and is not referenced afterwards. The piece usually
// waits under an inactive holder; the copy keeps the piece's own active flag.

#include "platform/engine/engine.h"

namespace loadspot {

class instenciat : public engine::Component {
  ENGINE_COMPONENT(instenciat)
 public:
  engine::ObjectRef env;

  void on_start() override;
};

}  // namespace loadspot
