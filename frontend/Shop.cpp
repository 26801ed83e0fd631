/*
 * Registers Shop as a component on the basis of StoreLinks.
 */
#include "frontend/Shop.h"

namespace loadspot {

ENGINE_REGISTER_COMPONENT(Shop, t) { t.base<StoreLinks>(); }

}  // namespace loadspot
