#pragma once
// Paints a player vehicle's body with the paint chosen in the garage (or taken with its colour
// picker, PaintChooser) and the skin put on there (its finish, Garage): the body's first
// material is replaced by a copy in that colour and finish when the level starts, so the other
// vehicles that share the material keep theirs. Without a stored paint or skin nothing changes.

#include "platform/engine/engine.h"

namespace loadspot {

class PlayerPaint : public engine::Component {
  ENGINE_COMPONENT(PlayerPaint)
 public:
  engine::Handle<engine::MeshRenderer> body;

  void on_create() override;
};

}  // namespace loadspot
