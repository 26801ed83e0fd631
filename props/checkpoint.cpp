#include "props/checkpoint.h"

namespace loadspot {

void checkpoint::on_trigger_enter(engine::Collider& /*other*/) {
  // Two colliders entering in the same physics step: the first one passes the checkpoint.
  if (!object().active_in_scene()) return;
  if (engine::AudioSource* s = CheckPointSound.get()) s->play();
  object().set_active(false);
}

ENGINE_REGISTER_COMPONENT(checkpoint, t) {
  t.field("CheckPointSound", &checkpoint::CheckPointSound);
}

}  // namespace loadspot
