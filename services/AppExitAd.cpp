/*
 * Opening and closing the panel trade the standard banner for the medium rectangle and back, each
 * hiding one slot before asking for the other.
 */
#include "services/AppExitAd.h"

#include "services/AdPlacement.h"

namespace loadspot {

void AppExitAd::on_enable() {
  if (!AdPlacement::online()) return;
  auto* f = AdPlacement::facade(*this, "HideBanner");
  if (!f) return;
  f->HideBanner();
  // The facade is fetched again for each step, so the error line names the step that found none
  // and the rest are skipped.
  f = AdPlacement::facade(*this, "ShowInterstitialAd");
  if (!f) return;
  f->ShowInterstitialAd(ads::PlaceholderName::AppExit);
  f = AdPlacement::facade(*this, "MediumRectangleBanner");
  if (!f) return;
  f->MediumRectangleBanner(ads::PlaceholderName::AppExit);
}

void AppExitAd::on_disable() {
  if (!AdPlacement::online()) return;
  auto* f = AdPlacement::facade(*this, "HideMediumBanner");
  if (!f) return;
  f->HideMediumBanner();
  f = AdPlacement::facade(*this, "Banner");
  if (!f) return;
  f->Banner(ads::PlaceholderName::Gameplay);
}

ENGINE_REGISTER_COMPONENT(AppExitAd, t) { (void)t; }

}  // namespace loadspot
