/*
 * Each enabling asks for the banner anew; offline or without a facade the request is dropped, not
 * retried.
 */
#include "services/BackToMainAd.h"

#include "services/AdPlacement.h"

namespace loadspot {

void BackToMainAd::on_enable() {
  if (!AdPlacement::online()) return;
  if (auto* f = AdPlacement::facade(*this, "Banner")) f->Banner(ads::PlaceholderName::MainMenu);
}

ENGINE_REGISTER_COMPONENT(BackToMainAd, t) { (void)t; }

}  // namespace loadspot
