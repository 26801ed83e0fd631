/*
 * Turns the build's store settings into strings at run time; the list of other games is built anew
 * on each call, and no state is kept.
 */
#include "services/StoreLinks.h"

// The build sets these (see the top CMakeLists.txt); the values below are for a build without.
#ifndef LOADSPOT_STORE_GAME_PAGE
#define LOADSPOT_STORE_GAME_PAGE "market://details?id=com.loadspot.game"
#endif
#ifndef LOADSPOT_PROMO_1_TITLE
// The guard tests the title alone, so a build that sets a title must set its address too.
#define LOADSPOT_PROMO_1_TITLE "Tow Truck Rescue"
#define LOADSPOT_PROMO_1_ADDRESS "market://details?id=com.loadspot.towtruck"
#endif
#ifndef LOADSPOT_PROMO_2_TITLE
#define LOADSPOT_PROMO_2_TITLE "Harbour Crane"
#define LOADSPOT_PROMO_2_ADDRESS "market://details?id=com.loadspot.harbourcrane"
#endif
#ifndef LOADSPOT_PROMO_3_TITLE
#define LOADSPOT_PROMO_3_TITLE "City Bus Driver"
#define LOADSPOT_PROMO_3_ADDRESS "market://details?id=com.loadspot.citybus"
#endif

namespace loadspot {

std::string StoreLinks::GamePage() { return LOADSPOT_STORE_GAME_PAGE; }

std::vector<StoreLinks::Game> StoreLinks::CrossPromotion() {
  std::vector<Game> games;
  // By value, since initializer-list elements are const and could not be moved from. An empty
  // title or address drops that game; the others keep their order.
  for (Game g : {Game{LOADSPOT_PROMO_1_TITLE, LOADSPOT_PROMO_1_ADDRESS},
                 Game{LOADSPOT_PROMO_2_TITLE, LOADSPOT_PROMO_2_ADDRESS},
                 Game{LOADSPOT_PROMO_3_TITLE, LOADSPOT_PROMO_3_ADDRESS}})
    if (!g.title.empty() && !g.address.empty()) games.push_back(std::move(g));
  return games;
}

}  // namespace loadspot
