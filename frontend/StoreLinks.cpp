#include "frontend/StoreLinks.h"

#include "platform/engine/engine.h"

namespace loadspot {

bool StoreLinks::open(std::string_view address) {
  engine::Device& device = engine::runtime().device();
  if (device.reachability() == engine::Reachability::none) return false;
  return device.open_address(address);
}

std::string_view StoreLinks::game_address(std::string_view handler) {
  for (const Game& g : Games)
    if (g.handler == handler) return g.address;
  return {};
}

}  // namespace loadspot
