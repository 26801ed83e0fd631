#pragma once
// The shop buttons of the menu: rate this game, the publisher's other games, and six of them one
// by one. Each opens its store address (frontend/StoreLinks.h) when a network is reachable and
// does nothing at all offline.

#include <string_view>

#include "platform/engine/engine.h"

namespace loadspot {

class Shop : public engine::Component {
  ENGINE_COMPONENT(Shop)
 public:

  void rateus();
  void moregames();
  // The publisher's other games (StoreLinks::Games).
  void towtruck();
  void citybus();
  void cargoferry();
  void firebrigade();
  void tractorfarm();
  void craneyard();
};

}  // namespace loadspot
