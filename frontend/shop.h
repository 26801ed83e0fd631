#pragma once
// The twin of Shop with the rating page of its own. The first shop component made in a run keeps
// its object across scene loads and says so in the log; later ones live and die with their scene.

#include <string_view>

#include "platform/engine/engine.h"

namespace loadspot {

class shop : public engine::Component {
  ENGINE_COMPONENT(shop)
 public:
  // Set once the first shop component has been kept across loads; lasts for the process.
  static bool created;

  void on_create() override;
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
