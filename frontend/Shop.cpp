/*
 * Registers both shop components and keeps the first `shop` object alive across scene loads.
 */
#include "frontend/Shop.h"

namespace loadspot {

ENGINE_REGISTER_COMPONENT(Shop, t) { t.base<StoreLinks>(); }

bool shop::created = false;

void shop::on_create() {
  // A later `shop` returns here, unkept and unlogged.
  if (created) return;
  engine::runtime().scenes().keep_across_loads(object());
  created = true;
  engine::log().info("Awake: " + object().printed());
}

ENGINE_REGISTER_COMPONENT(shop, t) { t.base<StoreLinks>().static_field("created", &shop::created); }

}  // namespace loadspot
