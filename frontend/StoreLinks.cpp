/*
 * Turns each button handler into one call of open, with an address that is either given at
 * construction (rating and more games) or looked up in the Games table. The handlers drop the
 * result of open, so they do not tell the player when a press leads nowhere.
 */
#include "frontend/StoreLinks.h"

namespace loadspot {

bool StoreLinks::open(std::string_view address) {
  engine::Device& device = engine::runtime().device();
  if (device.reachability() == engine::Reachability::none) return false;
  return device.open_address(address);
}

// Exact, case-sensitive match; an unknown handler gives an empty view. The strings passed by the
// handlers below must therefore match the table's spelling.
std::string_view StoreLinks::game_address(std::string_view handler) {
  for (const Game& g : Games)
    if (g.handler == handler) return g.address;
  return {};
}

void StoreLinks::rateus() { open(rate_); }
void StoreLinks::moregames() { open(more_games_); }
void StoreLinks::towtruck() { open(game_address("towtruck")); }
void StoreLinks::citybus() { open(game_address("citybus")); }
void StoreLinks::cargoferry() { open(game_address("cargoferry")); }
void StoreLinks::firebrigade() { open(game_address("firebrigade")); }
void StoreLinks::tractorfarm() { open(game_address("tractorfarm")); }
void StoreLinks::craneyard() { open(game_address("craneyard")); }

ENGINE_REGISTER_COMPONENT(StoreLinks, t) {
  t.op("rateus", &StoreLinks::rateus)
      .op("moregames", &StoreLinks::moregames)
      .op("towtruck", &StoreLinks::towtruck)
      .op("citybus", &StoreLinks::citybus)
      .op("cargoferry", &StoreLinks::cargoferry)
      .op("firebrigade", &StoreLinks::firebrigade)
      .op("tractorfarm", &StoreLinks::tractorfarm)
      .op("craneyard", &StoreLinks::craneyard);
}

}  // namespace loadspot
