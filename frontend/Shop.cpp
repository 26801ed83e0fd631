#include "frontend/Shop.h"

#include "frontend/StoreLinks.h"

namespace loadspot {

void Shop::rateus() { StoreLinks::open(StoreLinks::Shop_rateus); }
void Shop::moregames() { StoreLinks::open(StoreLinks::Shop_moregames); }
void Shop::towtruck() { StoreLinks::open(StoreLinks::game_address("towtruck")); }
void Shop::citybus() { StoreLinks::open(StoreLinks::game_address("citybus")); }
void Shop::cargoferry() { StoreLinks::open(StoreLinks::game_address("cargoferry")); }
void Shop::firebrigade() { StoreLinks::open(StoreLinks::game_address("firebrigade")); }
void Shop::tractorfarm() { StoreLinks::open(StoreLinks::game_address("tractorfarm")); }
void Shop::craneyard() { StoreLinks::open(StoreLinks::game_address("craneyard")); }

ENGINE_REGISTER_COMPONENT(Shop, t) {
  t.op("rateus", &Shop::rateus)
      .op("moregames", &Shop::moregames)
      .op("towtruck", &Shop::towtruck)
      .op("citybus", &Shop::citybus)
      .op("cargoferry", &Shop::cargoferry)
      .op("firebrigade", &Shop::firebrigade)
      .op("tractorfarm", &Shop::tractorfarm)
      .op("craneyard", &Shop::craneyard);
}

}  // namespace loadspot
