/*
 * Clones the referenced object once as the scene starts, or leaves the scene unchanged after a
 * warning when the reference is empty.
 */
#include "props/instenciat.h"

namespace loadspot {

void instenciat::on_start() {
  const engine::Object* piece = env.get();
  if (!piece) {
    warn("env is not set; nothing spawned");
    return;
  }
  engine::runtime().scenes().clone(*piece, object().position(), object().rotation());
}

ENGINE_REGISTER_COMPONENT(instenciat, t) { t.field("env", &instenciat::env); }

}  // namespace loadspot
