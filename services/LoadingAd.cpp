/*
 * Makes the marker component known to the engine without exposing any fields.
 */
#include "services/LoadingAd.h"

namespace loadspot {

ENGINE_REGISTER_COMPONENT(LoadingAd, t) { (void)t; }

}  // namespace loadspot
