/*
 * A player entry shows a picture at once and queues the call that hides them later.
 */
#include "props/rampjump.h"

namespace loadspot {

void rampjump::on_trigger_enter(engine::Collider& other) {
  if (!other.object().compare_tag("Player")) return;
  if (Girl.empty()) {
    warn("no pictures in Girl; nothing shown");
    return;
  }
  // The upper bound must stay outside the range: three pictures give index 0, 1 or 2.
  checkgirl = engine::runtime().random().range(0, static_cast<int>(Girl.size()));
  if (engine::Object* g = Girl[static_cast<std::size_t>(checkgirl)].get()) g->set_active(true);
  invoke(&rampjump::imgfalse, ShowSeconds);
}

void rampjump::imgfalse() {
  // Covers the whole list because checkgirl may have changed since the entry that asked for this
  // hiding.
  for (engine::ObjectRef& g : Girl)
    if (engine::Object* o = g.get()) o->set_active(false);
}

ENGINE_REGISTER_COMPONENT(rampjump, t) {
  t.field("Girl", &rampjump::Girl)
      .field("checkgirl", &rampjump::checkgirl)
      .op("imgfalse", &rampjump::imgfalse);
}

}  // namespace loadspot
