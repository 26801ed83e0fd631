/*
 * Registers a component that exposes no fields or operations.
 */
#include "frontend/audiosouce.h"

namespace loadspot {

ENGINE_REGISTER_COMPONENT(audiosouce, t) { (void)t; }

}  // namespace loadspot
