#include "services/HouseAds.h"

#include "services/StoreLinks.h"

namespace loadspot {

std::vector<ads::HouseAd> HouseAds::Catalogue() {
  const std::string page = StoreLinks::GamePage();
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
  const char* pictures[] = {"ads/promo1.png", "ads/promo2.png", "ads/promo3.png"};
  const glm::vec4 colours[] = {
      {0.72f, 0.18f, 0.16f, 1.0f}, {0.10f, 0.45f, 0.60f, 1.0f}, {0.85f, 0.62f, 0.08f, 1.0f}};
  int k = 0;
  for (const auto& game : StoreLinks::CrossPromotion()) {
    if (k >= 3) break;
    ads.push_back({"promo-" + std::to_string(k + 1), game.title, "From the makers of Loadspot",
                   "GET IT", game.address, pictures[k], colours[k]});
    ++k;
  }
  return ads;
}

}  // namespace loadspot
