#pragma once
// The level's safety net: a vehicle of the level that falls below the ground (off an edge, or
// through it) is put back, standing still, on the place where it first stood in the level (its
// start pad), facing the way it faced there. Each vehicle's start is taken the first frame it
// is seen active, so a transport level's second vehicle keeps its own pad.

#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/engine/engine.h"

namespace loadspot {

class OutOfBounds : public engine::Component {
  ENGINE_COMPONENT(OutOfBounds)
 public:
  std::vector<engine::ObjectRef> vehicles;  // the vehicles watched
  float floor = -3.0f;                       // a vehicle below this height has fallen

  void on_frame() override;

  // How many times a vehicle was put back (for tests and the log).
  int put_back = 0;

 private:
  struct Start {
    bool seen = false;
    glm::vec3 at{0.0f};
    glm::quat turn{1.0f, 0.0f, 0.0f, 0.0f};
  };
  std::vector<Start> starts_;
};

}  // namespace loadspot
