#pragma once
// The shop buttons of the menu: rate this game (its store page), the publisher's other games,
// and six of them one by one (StoreLinks). Each opens its address when a network is reachable and
// does nothing at all offline.

#include "frontend/StoreLinks.h"

namespace loadspot {

class Shop : public StoreLinks {
  ENGINE_COMPONENT(Shop)
 public:
  Shop() : StoreLinks(Shop_rateus, Shop_moregames) {}
};

}  // namespace loadspot
