#pragma once
// The best stars of each won level on a parking mode's level list: each level button of
// `Content` (in level order) has a row "Stars" of three star pictures, shown once the level has
// been won, gold up to the level's best (core/LevelRecord) and dim beyond it. Shown afresh each
// time the list opens.

#include <cstdint>

#include "platform/engine/engine.h"

namespace loadspot {

class LevelStars : public engine::Component {
  ENGINE_COMPONENT(LevelStars)
 public:
  // The mode the list belongs to (its number in the mode table).
  int32_t Mode = 0;
  // The object whose children are the level buttons, level 0 first.
  engine::ObjectRef Content;

  void on_enable() override;
  // Shows every button's stars from the store.
  void Refresh();
};

}  // namespace loadspot
