#include "props/Coin.h"

#include "core/Haptics.h"
#include "core/StoredCounter.h"

namespace loadspot {

engine::Collider* Coin::trigger() const {
  for (engine::Collider* c : object().get_components<engine::Collider>())
    if (c->shape() == engine::Collider::Shape::box) return c;
  return nullptr;
}

void Coin::on_trigger_enter(engine::Collider& other) {
  if (!other.object().compare_tag("Player")) return;
  // A vehicle with several colliders can reach the coin with more than one of them in the same
  // physics step: the coin pays once, when its own trigger is still on.
  engine::Collider* own = trigger();
  if (own && !own->enabled()) return;
  add_to_stored("TotalCoins", Value);
  Haptics::buzz();
  start_routine("spriteDisable");
}

engine::Routine Coin::spriteDisable() {
  if (engine::Object* s = sprite.get()) s->set_active(true);
  if (auto* r = object().get_component<engine::MeshRenderer>()) r->set_enabled(false);
  if (engine::Collider* c = trigger()) c->set_enabled(false);
  for (std::size_t k = 0; k < object().child_count(); ++k)
    if (engine::Object* c = object().child(k)) c->set_active(false);
  co_await engine::wait_seconds(SpriteSeconds);
  if (engine::Object* s = sprite.get()) s->set_active(false);
}

void Coin::register_ops(engine::TypeBuilder<Coin>& t) {
  t.field("sprite", &Coin::sprite).routine("spriteDisable", &Coin::spriteDisable);
}

ENGINE_REGISTER_COMPONENT(Coin, t) { Coin::register_ops(t); }

}  // namespace loadspot
