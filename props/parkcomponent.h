#pragma once
// A marker that level layouts may carry; it does nothing. Its class-wide `instance` is never
// set.

#include "platform/engine/engine.h"

namespace loadspot {

class parkcomponent : public engine::Component {
  ENGINE_COMPONENT(parkcomponent)
 public:
  static inline engine::Handle<parkcomponent> instance;
};

}  // namespace loadspot
