/*
 * Calls the ad facade as a panel opens and closes. The facade is looked up anew, under the name of
 * the operation, before each call; on opening, a failed lookup ends the sequence, so the ads after
 * it are skipped too.
 */
#include "services/PanelAd.h"

#include "services/AdPlacement.h"

namespace loadspot {

void PanelAd::on_enable() {
  if (!AdPlacement::online()) return;
  auto* f = AdPlacement::facade(*this, "HideBanner");
  if (!f) return;
  f->HideBanner();
  f = AdPlacement::facade(*this, "MediumRectangleBanner");
  if (!f) return;
  f->MediumRectangleBanner(placeholderName);
  f = AdPlacement::facade(*this, "ShowInterstitialAd");
  if (!f) return;
  f->ShowInterstitialAd(placeholderName);
}

void PanelAd::on_disable() {
  if (!AdPlacement::online()) return;
  if (auto* f = AdPlacement::facade(*this, "HideMediumBanner")) f->HideMediumBanner();
}

ENGINE_REGISTER_COMPONENT(PanelAd, t) { t.field("placeholderName", &PanelAd::placeholderName); }

}  // namespace loadspot
