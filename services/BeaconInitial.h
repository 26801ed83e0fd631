#pragma once
// Prepares the analytics SDK when it starts and reports the outcome to the log. The report is
// written on whatever thread the SDK completes its check on.

#include "platform/engine/engine.h"

namespace loadspot {

class BeaconInitial : public engine::Component {
  ENGINE_COMPONENT(BeaconInitial)
 public:
  void on_start() override;
};

}  // namespace loadspot
