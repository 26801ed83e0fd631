/*
 * Opens store pages through StoreLinks and keeps one shop object alive across scene loads. The
 * class-wide flag `created` is shared by all shop components, so just the first to run on_create
 * has its object kept and logged.
 */
#include "frontend/shop.h"

#include "frontend/StoreLinks.h"

namespace loadspot {

bool shop::created = false;

void shop::on_create() {
  // Later components leave here before the keep call, so loading the scene again does not pile up
  // kept objects.
  if (created) return;
  engine::runtime().scenes().keep_across_loads(object());
  created = true;
  engine::log().info("Awake: " + object().printed());
}

void shop::rateus() { StoreLinks::open(StoreLinks::shop_rateus); }
void shop::moregames() { StoreLinks::open(StoreLinks::shop_moregames); }
// The game buttons pass a key that game_address turns into the address, while the two above use
// fixed entries.
void shop::towtruck() { StoreLinks::open(StoreLinks::game_address("towtruck")); }
void shop::citybus() { StoreLinks::open(StoreLinks::game_address("citybus")); }
void shop::cargoferry() { StoreLinks::open(StoreLinks::game_address("cargoferry")); }
void shop::firebrigade() { StoreLinks::open(StoreLinks::game_address("firebrigade")); }
void shop::tractorfarm() { StoreLinks::open(StoreLinks::game_address("tractorfarm")); }
void shop::craneyard() { StoreLinks::open(StoreLinks::game_address("craneyard")); }

ENGINE_REGISTER_COMPONENT(shop, t) {
  t.static_field("created", &shop::created)
      .op("rateus", &shop::rateus)
      .op("moregames", &shop::moregames)
      .op("towtruck", &shop::towtruck)
      .op("citybus", &shop::citybus)
      .op("cargoferry", &shop::cargoferry)
      .op("firebrigade", &shop::firebrigade)
      .op("tractorfarm", &shop::tractorfarm)
      .op("craneyard", &shop::craneyard);
}

}  // namespace loadspot
