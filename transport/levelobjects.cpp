/*
 * Keeps the most recently created component in a static handle, through which both planks are
 * reached.
 */
#include "transport/levelobjects.h"

namespace loadspot {

void levelobjects::on_create() { instance = this; }

ENGINE_REGISTER_COMPONENT(levelobjects, t) {
  t.field("plank1", &levelobjects::plank1)
      .field("plank2", &levelobjects::plank2)
      .static_field("instance", &levelobjects::instance);
}

}  // namespace loadspot
