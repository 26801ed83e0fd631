#pragma once
// A component that scenes may carry and that does nothing: its start and frame steps are empty.

#include "platform/engine/engine.h"

namespace loadspot {

class ControlsUIManager : public engine::Component {
  ENGINE_COMPONENT(ControlsUIManager)
};

}  // namespace loadspot
