/*
 * Registers the marker type and its static handle, without any behaviour.
 */
#include "props/parkcomponent.h"

namespace loadspot {

ENGINE_REGISTER_COMPONENT(parkcomponent, t) {
  t.static_field("instance", &parkcomponent::instance);
}

}  // namespace loadspot
