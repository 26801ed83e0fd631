#pragma once
// The shop buttons of the menu: rate this game (its store page), the publisher's other games,
// and six of them one by one (StoreLinks). Each opens its address when a network is reachable and
// does nothing at all offline. Two components, both named by scenes: `Shop`, and its twin `shop`
// with a rating page of its own. The first `shop` made in a run keeps its object across scene
// loads and says so in the log; later ones live and die with their scene. (One file pair for the
// two: names that differ only in case would lose one on a case-insensitive file system.)

#include "frontend/StoreLinks.h"

namespace loadspot {

class Shop : public StoreLinks {
  ENGINE_COMPONENT(Shop)
 public:
  Shop() : StoreLinks(Shop_rateus, Shop_moregames) {}
};

class shop : public StoreLinks {
  ENGINE_COMPONENT(shop)
 public:
  // Set once the first shop component has been kept across loads; lasts for the process.
  static bool created;

  shop() : StoreLinks(shop_rateus, shop_moregames) {}

  void on_create() override;
};

}  // namespace loadspot
