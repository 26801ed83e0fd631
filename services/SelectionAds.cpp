/*
 * Asks for the interstitial before the banner, looking up the facade anew for each; if the first
 * lookup fails, the banner is not tried either.
 */
#include "services/SelectionAds.h"

#include "services/AdPlacement.h"

namespace loadspot {

void SelectionAds::on_enable() {
  if (!AdPlacement::online()) return;
  auto* f = AdPlacement::facade(*this, "ShowInterstitialAd");
  if (!f) return;
  f->ShowInterstitialAd(placeholderName);
  f = AdPlacement::facade(*this, "Banner");
  if (!f) return;
  f->Banner(placeholderName);
}

ENGINE_REGISTER_COMPONENT(SelectionAds, t) {
  t.field("placeholderName", &SelectionAds::placeholderName);
}

}  // namespace loadspot
