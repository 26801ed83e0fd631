/*
 * Builds the list of house ads anew on each call. The four mode ads come first and share one store
 * page; the promoted games follow in the order of the promos table, each joined by its handler to
 * an entry of StoreLinks::Games that supplies the name and address.
 */
#include "services/HouseAds.h"

#include "frontend/StoreLinks.h"

namespace loadspot {

std::vector<ads::HouseAd> HouseAds::Catalogue() {
  // The game's own store page and the publisher's other games are the shop's store settings.
  const std::string page(StoreLinks::Shop_rateus);
  auto mode = [&](const char* id, const char* headline, const char* line, const char* picture,
                  glm::vec4 colour) {
    return ads::HouseAd{id, headline, line, "PLAY NOW", page, picture, colour};
  };
  std::vector<ads::HouseAd> ads = {
      mode("mode-cartransfer", "Car Transfer", "Every car onto the truck", "ads/cartransfer.png",
           {0.16f, 0.38f, 0.72f, 1.0f}),
      mode("mode-biketransport", "Bike Transport", "Bikes and cars up the ramp",
           "ads/biketransport.png", {0.80f, 0.36f, 0.10f, 1.0f}),
      mode("mode-parking", "Parking", "50 levels, one parking bay", "ads/parking.png",
           {0.14f, 0.55f, 0.34f, 1.0f}),
      mode("mode-bikeparking", "Bike Parking", "Keep the rider up, park the bike",
           "ads/bikeparking.png", {0.50f, 0.22f, 0.62f, 1.0f}),
  };
  // The promoted games that have an ad picture of their own.
  struct Promo {
    const char* handler;
    const char* picture;
    glm::vec4 colour;
  };
  const Promo promos[] = {{"towtruck", "ads/promo1.png", {0.72f, 0.18f, 0.16f, 1.0f}},
                          {"craneyard", "ads/promo2.png", {0.10f, 0.45f, 0.60f, 1.0f}},
                          {"citybus", "ads/promo3.png", {0.85f, 0.62f, 0.08f, 1.0f}}};
  int k = 0;
  for (const Promo& promo : promos) {
    // Counted before the lookup, so the number follows the table position and not the ads added:
    // if "craneyard" has no address, the ids are "promo-1" and "promo-3".
    ++k;
    for (const StoreLinks::Game& game : StoreLinks::Games) {
      // A game without an address is left out, as its ad would have no page to open. The loop goes
      // on after a match, so handlers must be unique for the ids to be unique.
      if (game.handler != promo.handler || game.address.empty()) continue;
      ads.push_back({"promo-" + std::to_string(k), std::string(game.name),
                     "From the makers of Loadspot", "GET IT", std::string(game.address),
                     promo.picture, promo.colour});
    }
  }
  return ads;
}

}  // namespace loadspot
