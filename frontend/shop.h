#pragma once
// The twin of Shop with a rating page of its own (StoreLinks). The first shop component made in a
// run keeps its object across scene loads and says so in the log; later ones live and die with
// their scene.

#include "frontend/StoreLinks.h"

namespace loadspot {

class shop : public StoreLinks {
  ENGINE_COMPONENT(shop)
 public:
  // Set once the first shop component has been kept across loads; lasts for the process.
  static bool created;

  shop() : StoreLinks(shop_rateus, shop_moregames) {}

  void on_create() override;
};

}  // namespace loadspot
