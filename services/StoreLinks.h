#pragma once
// Store addresses the house ads open: the game's own store page and the publisher's other games.
// Build settings (CMake cache values, in one place in the top CMakeLists.txt):
//   LOADSPOT_STORE_GAME_PAGE                        this game's page
//   LOADSPOT_PROMO_1_TITLE / LOADSPOT_PROMO_1_ADDRESS, _2_, _3_   the other games

#include <string>
#include <vector>

namespace loadspot {

struct StoreLinks {
  struct Game {
    std::string title;
    std::string address;
  };
  static std::string GamePage();
  // The publisher's other games with both a title and an address set.
  static std::vector<Game> CrossPromotion();
};

}  // namespace loadspot
