#pragma once
// The transporter's two loading planks in "CarTransfer"; the hand-over swaps them.

#include "platform/engine/engine.h"

namespace loadspot {

class levelobjects : public engine::Component {
  ENGINE_COMPONENT(levelobjects)
 public:
  engine::ObjectRef plank1;
  engine::ObjectRef plank2;
  static inline engine::Handle<levelobjects> instance;

  void on_create() override;
};

}  // namespace loadspot
