#pragma once
// Paints a player vehicle's body with the paint chosen in the shop (PaintChooser): the body's
// first material is replaced by a copy in that colour when the level starts, so the other
// vehicles that share the material keep theirs. Without a stored paint nothing changes.

#include "platform/engine/engine.h"

namespace loadspot {

class PlayerPaint : public engine::Component {
  ENGINE_COMPONENT(PlayerPaint)
 public:
  engine::Handle<engine::MeshRenderer> body;

  void on_create() override;
};

}  // namespace loadspot
