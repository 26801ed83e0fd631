/*
 * The placement is a registered field, so each object can carry its own; a request that fails a
 * check is dropped.
 */
#include "services/BannerAd.h"

#include "services/AdPlacement.h"

namespace loadspot {

void BannerAd::on_enable() {
  if (!AdPlacement::online()) return;
  if (auto* f = AdPlacement::facade(*this, "Banner")) f->Banner(placeholderName);
}

ENGINE_REGISTER_COMPONENT(BannerAd, t) { t.field("placeholderName", &BannerAd::placeholderName); }

}  // namespace loadspot
