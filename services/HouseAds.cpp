#include "services/HouseAds.h"

#include "core/Modes.h"
#include "core/StoreAddresses.h"

namespace loadspot {

std::vector<ads::HouseAd> HouseAds::Catalogue() {
  // The game's own store page and the publisher's other games are the store settings.
  const std::string page(StoreAddresses::Shop_rateus);
  std::vector<ads::HouseAd> ads;
  for (const ModeInfo& m : modes)
    ads.push_back({m.ad.id, m.ad.headline, m.ad.line, "PLAY NOW", page, m.ad.picture,
                   glm::vec4(m.ad.colour.r, m.ad.colour.g, m.ad.colour.b, 1.0)});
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
    ++k;
    for (const StoreAddresses::Game& game : StoreAddresses::Games) {
      if (game.handler != promo.handler || game.address.empty()) continue;
      ads.push_back({"promo-" + std::to_string(k), std::string(game.name),
                     "From the makers of Loadspot", "GET IT", std::string(game.address),
                     promo.picture, promo.colour});
    }
  }
  return ads;
}

}  // namespace loadspot
