/*
 * Registers the component with no fields or operations; the cast marks t as deliberately unused.
 */
#include "frontend/ControlsUIManager.h"

namespace loadspot {

ENGINE_REGISTER_COMPONENT(ControlsUIManager, t) { (void)t; }

}  // namespace loadspot
