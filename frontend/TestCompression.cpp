/*
 * Registers a component that exposes no fields or operations.
 */
#include "frontend/TestCompression.h"

namespace loadspot {

ENGINE_REGISTER_COMPONENT(TestCompression, t) { (void)t; }

}  // namespace loadspot
