#pragma once
// The number of vehicles delivered in the current transport level. Class-wide: it lives as long
// as the game process and keeps its value across scene loads.

#include <cstdint>

#include "platform/engine/reflection.h"

namespace loadspot {

class StaticVariable {
  ENGINE_STATIC_CLASS(StaticVariable)
 public:
  static inline int32_t count = 0;
};

}  // namespace loadspot
