#pragma once
// The house ads the game gives the ad SDK at start-up: one for each of the game's four modes
// (they open the game's own store page) and one for each of the publisher's other games (their
// store pages). Pictures are drawn by tools/assets/ads/make_ad_pictures.py into assets/textures/ads.

#include <vector>

#include "platform/ads/mediation.h"

namespace loadspot {

struct HouseAds {
  static std::vector<ads::HouseAd> Catalogue();
};

}  // namespace loadspot
